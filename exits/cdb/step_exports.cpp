// The exported steps, over the same code the entry points run.
#include "cdb_steps.h"

#include "cdb_tags.h"
#include "columns80.h"
#include "hex_codec.h"
#include "post_export.h"
#include "pre_parse.h"
#include "zev/exits/entry_guard.h"

using zev::exits::GuardEntry;

namespace {

// A null path becomes the empty string.
std::string PathOf(const char* path) {
  return path != nullptr ? path : "";
}

// 1 when the step wrote all of its output; 0 when it failed and left none.
int32_t Step(const zev::platform::FileResult& status) {
  // A FileResult tests true on success.
  return status ? 1 : 0;
}

}  // namespace

ZEV_EXIT_API int32_t PreParse(const char* binaryPath, const char* outputPath,
                              ZEVHWND progressWindow) {
  return GuardEntry(0, [&] {
    return Step(zev::cdb::PreParseFile(PathOf(binaryPath), PathOf(outputPath), progressWindow));
  });
}

ZEV_EXIT_API int32_t Split80(const char* inputPath, const char* outputPath) {
  return GuardEntry(
      0, [&] { return Step(zev::cdb::Split80File(PathOf(inputPath), PathOf(outputPath))); });
}

ZEV_EXIT_API int32_t Join80(const char* inputPath, const char* outputPath) {
  return GuardEntry(
      0, [&] { return Step(zev::cdb::Join80File(PathOf(inputPath), PathOf(outputPath))); });
}

ZEV_EXIT_API int32_t PostExport(const char* exportedPath, const char* workPath) {
  return GuardEntry(0, [&] {
    // Only kDone gives 1, so kRefused and kFailed both return 0.
    return zev::cdb::PostExportFile(PathOf(exportedPath), PathOf(workPath)).result ==
                   zev::cdb::ExportOutcome::kDone
               ? 1
               : 0;
  });
}

ZEV_EXIT_API int32_t StartSegment(std::FILE* file, int32_t newKind, int32_t* currentKind) {
  if (file == nullptr || currentKind == nullptr) return 0;
  // The caller's kind is copied into an int for StartKind and copied back afterwards, so the
  // caller keeps track of the current kind between calls.
  int current = *currentKind;
  bool ok = zev::cdb::StartKind(file, newKind, &current);
  *currentKind = current;
  return ok ? 1 : 0;
}

ZEV_EXIT_API int32_t WriteBinaryToHex(const unsigned char* bytes, uint16_t* count,
                                      uint32_t* bytesDone, std::FILE* file) {
  // A null buffer is accepted only with a zero count.
  if (count == nullptr || file == nullptr || (bytes == nullptr && *count != 0)) return 0;
  bool ok = zev::cdb::WriteHex(bytes, *count, file);
  // bytesDone grows by the count even when the write failed. Setting *count to 0 marks the buffer
  // as used up.
  if (bytesDone != nullptr) *bytesDone += *count;
  *count = 0;
  return ok ? 1 : 0;
}

ZEV_EXIT_API int32_t WriteHexToBinary(const char* hex, uint16_t* length, std::FILE* file) {
  if (length == nullptr || file == nullptr || (hex == nullptr && *length != 0)) return 0;
  zev::cdb::CountingOutput out(file);
  zev::cdb::HexDecoder decoder(&out);
  // Each call decodes one run, so an odd length drops the last character. For example, "ABC"
  // writes only the byte 0xAB.
  if (*length != 0) decoder.Put(std::string_view(hex, *length));
  decoder.End();
  *length = 0;
  return out.ok() ? 1 : 0;
}

ZEV_EXIT_API int32_t WriteText(const unsigned char* bytes, uint16_t* count, std::FILE* file) {
  if (count == nullptr || file == nullptr || (bytes == nullptr && *count != 0)) return 0;
  // A zero count succeeds without writing anything.
  bool ok = *count == 0 || std::fwrite(bytes, 1, *count, file) == *count;
  *count = 0;
  return ok ? 1 : 0;
}
