// The entry points of the WordPerfect exit. Import turns the document into
// its WP code text, which the host segments; after the segmentation the
// segments are reshaped; before the export the notes go back to their
// places, and the export rebuilds the document from the translated text.
#include <cerrno>
#include <cstring>
#include <string>

#include "wp_document.h"
#include "wp_export.h"
#include "wp_host_file.h"
#include "wp_import.h"
#include "wp_memory_render.h"
#include "wp_segments.h"
#include "wp_unprep.h"
#include "zev/exits/entry_guard.h"
#include "zev/exits/exit_contract.h"
#include "zev/platform/c_buffer.h"
#include "zev/platform/code_page.h"
#include "zev/platform/file_ops.h"
#include "zevwp6.h"

using zev::exits::GuardEntry;

namespace {

// A new file beside `path` for a pass to write, or empty after telling the
// user why there is none.
std::string NewOutputBeside(const std::string& path, const char* extension) {
  std::string produced = zev::wp::NewFileBeside(path, extension);
  if (produced.empty()) {
    std::string directory = zev::platform::DirectoryOf(path);
    const char* inserts[] = {directory.c_str(), std::strerror(errno)};
    UtlError(1004, ZEV_STYLE_MESSAGE, 2, inserts, ZEV_KIND_ERROR);
  }
  return produced;
}

// The flags this exit sets are 16-bit, stored through the host's pointer.
void StoreZero16(std::int32_t* flag) {
  if (flag != nullptr) *reinterpret_cast<std::int16_t*>(flag) = 0;
}

// Why a call of the host's editor documents failed, for the user.
const char* Reason(int code) {
  switch (code) {
    case ZEV_ERROR_FILE_NOT_FOUND:
    case ZEV_ERROR_PATH_NOT_FOUND:
      return "No such file or directory";
    case ZEV_ERROR_ACCESS_DENIED:
      return "Permission denied";
    case ZEV_ERROR_NOT_ENOUGH_MEMORY:
      return "Not enough memory";
    case ZEV_ERROR_INVALID_DATA:
      return "A segment is too long or holds segment markup";
    case ZEV_ERROR_SHARING_VIOLATION:
      return "The file is in use by another program";
    case ZEV_ERROR_DISK_FULL:
      return "No space left on device";
    default:
      return "The host's services failed";
  }
}

// The end of a pass over segmented files: 1, or 0 after telling the user.
std::int32_t EndSegmentPass(int rc, const std::string& path) {
  if (rc == zev::wp::kDone) return 1;
  if (rc != zev::wp::kCancelled) {
    const char* inserts[] = {path.c_str(), Reason(rc)};
    UtlError(1004, ZEV_STYLE_MESSAGE, 2, inserts, ZEV_KIND_ERROR);
  }
  return 0;
}

}  // namespace

ZEV_EXIT_API int32_t ZEVPRESEG2(const char*, const char*, const char*, const char* sourcePath,
                                char* outputPath, int32_t* noSegmentFlag, ZEVHWND progressWindow,
                                int16_t* cancelFlag) {
  return GuardEntry(0, [&]() -> int32_t {
    StoreZero16(noSegmentFlag);
    zev::platform::CopyToBuffer("", outputPath, kZevMaxPath);
    if (sourcePath == nullptr || outputPath == nullptr) return 0;
    std::string produced = NewOutputBeside(sourcePath, "$$$");
    if (produced.empty()) return 0;
    if (zev::wp::ImportDocument(sourcePath, produced, progressWindow, cancelFlag) != zev::wp::kDone)
      return 0;
    zev::platform::CopyToBuffer(produced, outputPath, kZevMaxPath);
    return 1;
  });
}

ZEV_EXIT_API int32_t ZEVPOSTSEG2(const char* markupName, const char* modeText, const char*,
                                 const char* segSourcePath, const char* segTargetPath, intptr_t,
                                 ZEVHWND progressWindow, int16_t* cancelFlag) {
  return GuardEntry(0, [&]() -> int32_t {
    if (markupName == nullptr || segSourcePath == nullptr || segTargetPath == nullptr) return 0;
    int rc = zev::wp::ReshapeSegments(markupName, modeText != nullptr ? modeText : "",
                                      segSourcePath, segTargetPath, progressWindow, cancelFlag);
    return EndSegmentPass(rc, segTargetPath);
  });
}

ZEV_EXIT_API int32_t ZEVPREUNSEG2(const char* markupName, const char*, const char*,
                                  const char* segmentedPath, char* outputPath, intptr_t,
                                  int32_t* doneFlag, int16_t* cancelFlag) {
  return GuardEntry(0, [&]() -> int32_t {
    zev::platform::CopyToBuffer("", outputPath, kZevMaxPath);
    if (markupName == nullptr || segmentedPath == nullptr || outputPath == nullptr) return 0;
    zev::wp::WorkPath produced(NewOutputBeside(segmentedPath, "$_$"));
    if (produced.empty()) return 0;
    int rc = zev::wp::GatherNotes(markupName, segmentedPath, produced.path(), cancelFlag);
    if (EndSegmentPass(rc, produced.path()) == 0) return 0;
    zev::platform::CopyToBuffer(produced.Keep(), outputPath, kZevMaxPath);
    StoreZero16(doneFlag);
    return 1;
  });
}

ZEV_EXIT_API int32_t ZEVPOSTUNSEG2(const char*, const char*, const char*, const char* exportPath,
                                   intptr_t, int16_t* cancelFlag) {
  return GuardEntry(0, [&]() -> int32_t {
    if (exportPath == nullptr) return 0;
    initdbcs();
    return zev::wp::ExportDocument(exportPath, cancelFlag) == zev::wp::kDone ? 1 : 0;
  });
}

ZEV_EXIT_API int32_t ZEVUNPREP2(const char* path, const std::uint8_t* colours,
                                const std::uint8_t* second, ZEVHWND progressWindow, int32_t replace,
                                int32_t removeHidden) {
  return GuardEntry(0, [&]() -> int32_t {
    if (path == nullptr) return 0;
    zev::wp::UnprepOptions options;
    options.colours = colours;
    options.second = second;
    options.replace = replace != 0;
    options.removeHidden = removeHidden != 0;
    return zev::wp::UnprepDocument(path, options, progressWindow) == zev::wp::kDone ? 1 : 0;
  });
}

namespace {

// What WPtoZEV keeps between calls, allocated through the host's services
// so that the caller frees it with UtlAlloc.
struct RenderContext {
  std::int32_t codePage;
};

}  // namespace

ZEV_EXIT_API int32_t WPtoZEV(void** context, const std::uint8_t* codes, char* output,
                             const std::uint8_t* colours, const std::uint8_t* characters) {
  return GuardEntry<int32_t>(zev::wp::kNoMemory, [&]() -> int32_t {
    if (context == nullptr || codes == nullptr || output == nullptr)
      return ZEV_ERROR_INVALID_PARAMETER;
    if (*context == nullptr) {
      if (!UtlAlloc(context, 0, sizeof(RenderContext), ZEV_NOMSG)) return zev::wp::kNoMemory;
      static_cast<RenderContext*>(*context)->codePage = zev::platform::OemCodePage();
    }
    std::string text;
    std::int32_t rc = zev::wp::RenderCodes(codes, static_cast<RenderContext*>(*context)->codePage,
                                           colours, characters, &text);
    std::memcpy(output, text.data(), text.size());
    output[text.size()] = '\0';
    return rc;
  });
}
