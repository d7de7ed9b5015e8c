// The entry points of the DDS markup exit.
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "export_passes.h"
#include "preparation.h"
#include "record_preview.h"
#include "segment_check.h"
#include "segmented_cleanup.h"
#include "zev/exits/code_page_conversion.h"
#include "zev/exits/entry_guard.h"
#include "zev/exits/error_box.h"
#include "zev/exits/failed_pass.h"
#include "zev/exits/file_pass.h"
#include "zev/exits/first_generation.h"
#include "zev/exits/line_reader.h"
#include "zev/exits/pass_output.h"
#include "zev/exits/produced_file.h"
#include "zev/exits/yuan_sign.h"
#include "zev/platform/temp_file.h"

extern "C" {
// Set while the host fills segments in its automatic analysis: no checks then.
ZEV_EXIT_EXPORT int32_t bTMAnalysis = 0;
}

using namespace zev;

namespace {

// Name stems for the work files: the produced file handed to the host, the converted copy, and the
// copy with yuan signs restored.
constexpr char kProducedStem[] = "vornxdds.tmp";
constexpr char kConvertedStem[] = "vornxdd2.tmp";
constexpr char kYuanStem[] = "vornxdds.chs";
// The language that DocumentHasLanguage must find for the source before the yuan passes run.
constexpr char kSimplifiedChinese[] = "Chinese(simpl.)";
// Each box pairs a title with the text shown when that pass fails.
constexpr exits::PassFailureBox kImportFailed{
    "DDS Import", "The DDS source could not be prepared for translation."};
constexpr exits::PassFailureBox kSegmentedFailed{
    "DDS Import", "The segmented DDS files could not be cleaned; they are left as they were."};
constexpr exits::PassFailureBox kMarkFailed{
    "DDS Export", "The translated DDS source could not be made ready for export."};
constexpr exits::PassFailureBox kExportFailed{
    "DDS Export",
    "The exported DDS source could not be rewritten; it is left as the host wrote it."};

// A null text contains nothing.
bool Contains(const char* text, const char* word) {
  return text != nullptr && std::strstr(text, word) != nullptr;
}

bool Empty(const char* text) {
  return text == nullptr || text[0] == '\0';
}

void ShowNoWorkFile(const exits::PassFailureBox& box) {
  // errno is read first, because building the failure or finding the temp directory may change it.
  int code = errno;  // before anything else can change it
  exits::ShowPassFailure(
      box, platform::FileResult::Failure(code, "creating a file in", platform::TempDirectory()));
}

// Copies `from` into `to` with every "&YUAN." as the byte 0x80; the number
// of replacements, or nothing on a file error.
std::optional<std::size_t> ReplaceYuanEntities(const std::string& from, const std::string& to) {
  std::size_t count = 0;
  // Copies line by line, adding up the replacements in `count`. The pass fails if the input had a
  // read error or any write failed.
  platform::FileResult status = exits::RunFilePass(from, to, [&](std::FILE* in, std::FILE* out) {
    exits::LineReader lines(in);
    exits::PassOutput output(out);
    std::string line;
    while (lines.Next(&line)) {
      count += exits::RestoreYuanSign(&line);
      output.Write(line);
    }
    // Flush comes before the check of failed(), so an error writing the last buffered bytes is
    // also seen.
    output.Flush();
    return !std::ferror(in) && !output.failed();
  });
  if (!status) return std::nullopt;
  return count;
}

// Rewrites the produced file in place, writing "&yuan." for each yuan byte outside a double-byte
// character.
platform::FileResult WriteYuanPlaceholders(const std::string& path) {
  return exits::RewriteInPlace(path, [](std::FILE* in, std::FILE* out) {
    const platform::LeadByteTable& lead = platform::AnsiLeadBytes();
    exits::LineReader lines(in);
    exits::PassOutput output(out);
    std::string line;
    while (lines.Next(&line)) {
      exits::WriteYuanPlaceholders(&line, lead);
      output.Write(line);
    }
    output.Flush();
    return !std::ferror(in) && !output.failed();
  });
}

int32_t PrepareForHost(const char* modeText, const char* sourcePath, char* outputPath,
                       int32_t* noSegmentFlag, ZEVHWND progressWindow) {
  // The output path is cleared before any step, so every early return with 0 leaves the host no
  // path.
  exits::StoreOutputPath(outputPath, "");
  if (noSegmentFlag != nullptr) *noSegmentFlag = 1;
  if (sourcePath == nullptr) sourcePath = "";

  // A nonempty mode text or "$$ITMS$" in the path means an import of a source, and "$$ITMT$" means
  // a target. Otherwise the direction stays 0 and no conversion is done.
  int direction = 0;
  if (!Empty(modeText) || Contains(sourcePath, "$$ITMS$"))
    direction = exits::kImportSource;
  else if (Contains(sourcePath, "$$ITMT$"))
    direction = exits::kImportTarget;

  std::string input = sourcePath;
  std::optional<exits::WorkFile> converted;
  if (direction != 0) {
    converted = exits::NewWorkFile(kConvertedStem);
    if (!converted) {
      ShowNoWorkFile(kImportFailed);
      return 0;
    }
    // The conversion explains its own failures.
    if (!exits::ConvertCodePage(sourcePath, converted->path(), direction, exits::kCommentStyleDds))
      return 0;
    input = converted->path();
  }

  // Simplified Chinese: "&YUAN." is the yuan sign while the source is read.
  std::optional<exits::WorkFile> yuan;
  // The language is looked up for the original source path, not for the converted copy.
  if (exits::DocumentHasLanguage(sourcePath, kSimplifiedChinese)) {
    yuan = exits::NewWorkFile(kYuanStem);
    if (!yuan) {
      ShowNoWorkFile(kImportFailed);
      return 0;
    }
    std::optional<std::size_t> replaced = ReplaceYuanEntities(input, yuan->path());
    if (!replaced) {
      exits::ShowPassFailure(kImportFailed, platform::FileResult::Failure(0, "reading", input));
      return 0;
    }
    // When no entity was replaced, the yuan copy is dropped; its absence also skips the
    // placeholder pass further down.
    if (*replaced > 0)
      input = yuan->path();
    else
      yuan.reset();
  }

  std::optional<exits::WorkFile> produced = exits::NewWorkFile(kProducedStem);
  if (!produced) {
    ShowNoWorkFile(kImportFailed);
    return 0;
  }
  dds::PrepareRefusal refusal;
  platform::FileResult status =
      dds::PrepareDdsFile(input, produced->path(), &refusal, progressWindow);
  // A refusal is shown and returned before the file status is looked at, so it wins over any file
  // error.
  if (refusal.status != dds::PrepareStatus::Prepared) {
    dds::ShowRefusal(refusal);
    return 0;
  }
  // Placeholders are written only when preparation succeeded and the yuan copy was used.
  if (status && yuan) status = WriteYuanPlaceholders(produced->path());
  if (!status) return exits::EndPass(status, kImportFailed);
  // The produced path from Keep goes into the host's buffer, and 1 reports success.
  exits::StoreOutputPath(outputPath, produced->Keep());
  return 1;
}

int32_t CleanAfterSegmentation(const char* modeText, const char* segSourcePath,
                               const char* segTargetPath, ZEVHWND progressWindow) {
  // The segmented source is cleaned only when there is no mode text and its path holds "$$ITMT$$".
  // A null path never matches.
  bool cleanSource = Empty(modeText) && Contains(segSourcePath, "$$ITMT$$");
  platform::FileResult status = dds::CleanSegmentedFiles(
      segSourcePath != nullptr ? segSourcePath : "", segTargetPath != nullptr ? segTargetPath : "",
      cleanSource, progressWindow);
  return exits::EndPass(status, kSegmentedFailed);
}

// ProduceForHost makes the produced file and fills it by running MarkTextEnds over the segmented
// file. doneFlag is set to 0 whatever the result.
int32_t MarkForExport(const char* segmentedPath, char* outputPath, int32_t* doneFlag) {
  std::string input = segmentedPath != nullptr ? segmentedPath : "";
  int32_t result = exits::ProduceForHost(
      kProducedStem, outputPath, kMarkFailed, [&](const std::string& produced) {
        return exits::RunFilePass(input, produced, dds::MarkTextEnds);
      });
  if (doneFlag != nullptr) *doneFlag = 0;
  return result;
}

// The exported file is rewritten through RebuildStatements and converted with the DDS comment
// style.
int32_t ExportForPlatform(const char* exportPath) {
  return exits::RewriteAndConvertExport(exportPath, kProducedStem, kExportFailed,
                                        dds::RebuildStatements, exits::kCommentStyleDds);
}

}  // namespace

// markupName, extraText and cancelFlag are not used; the work runs inside GuardEntry with 0 as its
// first argument.
ZEV_EXIT_API int32_t ZEVPRESEG2(const char* markupName, const char* modeText, const char* extraText,
                                const char* sourcePath, char* outputPath, int32_t* noSegmentFlag,
                                ZEVHWND progressWindow, int16_t* cancelFlag) {
  return exits::GuardEntry(0, [&] {
    return PrepareForHost(modeText, sourcePath, outputPath, noSegmentFlag, progressWindow);
  });
}

ZEV_EXIT_API int32_t ZEVPOSTSEG2(const char*, const char* modeText, const char*,
                                 const char* segSourcePath, const char* segTargetPath, intptr_t,
                                 ZEVHWND progressWindow, int16_t*) {
  // Stays 1 until ZEVPOSTTM2 sets it back to 0; while it is 1, ZEVCHECKSEG returns 1 without
  // checking.
  bTMAnalysis = 1;
  return exits::GuardEntry(0, [&] {
    return CleanAfterSegmentation(modeText, segSourcePath, segTargetPath, progressWindow);
  });
}

ZEV_EXIT_API int32_t ZEVPOSTTM2(const char*, const char* modeText, const char*, const char*,
                                const char* segTargetPath, intptr_t, intptr_t, intptr_t, intptr_t,
                                ZEVHWND progressWindow, intptr_t) {
  bTMAnalysis = 0;
  // A null source path makes cleanSource false, so only the target file is cleaned.
  return exits::GuardEntry(
      0, [&] { return CleanAfterSegmentation(modeText, nullptr, segTargetPath, progressWindow); });
}

ZEV_EXIT_API int32_t ZEVPREUNSEG2(const char*, const char*, const char*, const char* segmentedPath,
                                  char* outputPath, intptr_t, int32_t* doneFlag, int16_t*) {
  return exits::GuardEntry(0, [&] { return MarkForExport(segmentedPath, outputPath, doneFlag); });
}

ZEV_EXIT_API int32_t ZEVPOSTUNSEG2(const char*, const char*, const char*, const char* exportPath,
                                   intptr_t, int16_t*) {
  return exits::GuardEntry(0, [&] { return ExportForPlatform(exportPath); });
}

ZEV_EXIT_API int32_t ZEVCHECKSEG(const char* sourceSegment, const char*, const char* targetText,
                                 intptr_t, int32_t checkFlag) {
  // During analysis, or when checkFlag is 0, the segment passes unchecked; GuardEntry gets 1 here
  // instead of 0.
  if (bTMAnalysis != 0 || checkFlag == 0) return 1;
  return exits::GuardEntry(1, [&] { return dds::CheckTranslation(sourceSegment, targetText); });
}

ZEV_EXIT_API int32_t ZEVSHOW(ZEVHDOC documentHandle, ZEVHVIEW viewHandle) {
  return exits::GuardEntry(0, [&] { return dds::ShowRecord(documentHandle, viewHandle); });
}

ZEV_EXIT_API int32_t ZEVTOCGOTO(ZEVHDOC documentHandle, ZEVHTOC tocHandle) {
  return exits::GuardEntry(0, [&] { return dds::AddRecordContents(documentHandle, tocHandle); });
}

ZEV_ALL_FIRST_GENERATION_FORMS
