// The entry points of the UIM markup exit.
#include <cstring>
#include <optional>
#include <string>

#include "export_rewrite.h"
#include "preparation.h"
#include "segment_check.h"
#include "uim_text.h"
#include "zev/exits/code_page_conversion.h"
#include "zev/exits/document_path.h"
#include "zev/exits/entry_guard.h"
#include "zev/exits/error_box.h"
#include "zev/exits/first_generation.h"
#include "zev/exits/produced_file.h"
#include "zev/platform/file_ops.h"

extern "C" {
// Set while the host fills segments in its automatic analysis: no checks then.
ZEV_EXIT_EXPORT int32_t bTMAnalysis = 0;
// Makes the panel preview write its trace lines.
ZEV_EXIT_EXPORT int32_t bDebug = 0;
}

using namespace zev;

namespace {

constexpr char kProducedStem[] = "vornxuim.tmp";
constexpr char kConvertedStem[] = "vornxui2.tmp";

bool Contains(const char* text, const char* word) {
  return text != nullptr && std::strstr(text, word) != nullptr;
}

int32_t PrepareForHost(const char* modeText, const char* sourcePath, char* outputPath,
                       int32_t* noSegmentFlag, ZEVHWND progressWindow) {
  exits::StoreOutputPath(outputPath, "");
  std::optional<exits::WorkFile> produced = exits::NewWorkFile(kProducedStem);
  std::optional<exits::WorkFile> converted = exits::NewWorkFile(kConvertedStem);
  if (sourcePath == nullptr) sourcePath = "";

  int direction = 0;
  if ((modeText != nullptr && modeText[0] != '\0') || Contains(sourcePath, "$$ITMS$"))
    direction = exits::kImportSource;
  else if (Contains(sourcePath, "$$ITMT$"))
    direction = exits::kImportTarget;

  std::string input = sourcePath;
  if (direction != 0) {
    if (!converted ||
        !exits::ConvertCodePage(sourcePath, converted->path(), direction, exits::kCommentStyleUim))
      return 0;
    input = converted->path();
  }
  // The preparation's own failure (a missing input, a full disk) leaves an
  // empty or short produced file; the host is not told, as it never was.
  if (produced) {
    uim::PrepareSourceFile(input, produced->path(), progressWindow);
    exits::StoreOutputPath(outputPath, produced->Keep());
  }
  if (noSegmentFlag != nullptr) *noSegmentFlag = 0;
  return 1;
}

int32_t ExportForPlatform(const char* exportPath) {
  if (exportPath == nullptr) return 0;
  std::optional<exits::WorkFile> rewritten = exits::NewWorkFile(kProducedStem);
  if (!rewritten) return 0;
  {
    exits::StdioFile in(exportPath, "rb");
    if (!in) return 0;
    exits::StdioFile out(rewritten->path(), "wb");
    if (!out) return 0;
    bool ok = uim::RewriteForExport(in.get(), out.get());
    if (!out.Close() || !ok) return 0;
  }
  int direction = exits::ExportDirectionOf(exportPath);
  if (direction == 0 ||
      !exits::ConvertCodePage(rewritten->path(), exportPath, direction, exits::kCommentStyleUim)) {
    exits::ShowErrorBox("Conversion Failed", "Code page conversion failed.  Export is terminated.");
    return 0;
  }
  return 1;
}

}  // namespace

ZEV_EXIT_API int32_t ZEVPRESEG2(const char* markupName, const char* modeText, const char* extraText,
                                const char* sourcePath, char* outputPath, int32_t* noSegmentFlag,
                                ZEVHWND progressWindow, int16_t* cancelFlag) {
  return exits::GuardEntry(1, [&] {
    return PrepareForHost(modeText, sourcePath, outputPath, noSegmentFlag, progressWindow);
  });
}

ZEV_EXIT_API int32_t ZEVPOSTSEG2(const char*, const char*, const char*, const char*, const char*,
                                 intptr_t, ZEVHWND, int16_t*) {
  bTMAnalysis = 1;
  return 1;
}

ZEV_EXIT_API int32_t ZEVPOSTTM2(const char*, const char*, const char*, const char*, const char*,
                                intptr_t, intptr_t, intptr_t, intptr_t, ZEVHWND, intptr_t) {
  bTMAnalysis = 0;
  return 1;
}

ZEV_NOTHING_TO_DO(ZEVPREUNSEG2)

ZEV_EXIT_API int32_t ZEVPOSTUNSEG2(const char*, const char*, const char*, const char* exportPath,
                                   intptr_t, int16_t*) {
  return exits::GuardEntry(0, [&] { return ExportForPlatform(exportPath); });
}

ZEV_EXIT_API int32_t ZEVCHECKSEG(const char* sourceSegment, const char*, const char* targetText,
                                 intptr_t, int32_t checkFlag) {
  if (bTMAnalysis != 0 || checkFlag == 0) return 1;
  return exits::GuardEntry(1, [&] { return uim::CheckTranslation(sourceSegment, targetText); });
}

ZEV_ALL_FIRST_GENERATION_FORMS
