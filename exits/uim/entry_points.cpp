// The entry points of the UIM markup exit.
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "export_rewrite.h"
#include "panel_preview.h"
#include "preparation.h"
#include "segment_check.h"
#include "zev/exits/code_page_conversion.h"
#include "zev/exits/entry_guard.h"
#include "zev/exits/error_box.h"
#include "zev/exits/failed_pass.h"
#include "zev/exits/file_pass.h"
#include "zev/exits/first_generation.h"
#include "zev/exits/produced_file.h"
#include "zev/platform/temp_file.h"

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
constexpr exits::PassFailureBox kImportFailed{
    "UIM Import", "The UIM source could not be prepared for translation."};
constexpr exits::PassFailureBox kExportFailed{
    "UIM Export", "The exported UIM file could not be rewritten; it is left as the host wrote it."};

bool Contains(const char* text, const char* word) {
  return text != nullptr && std::strstr(text, word) != nullptr;
}

int32_t PrepareForHost(const char* modeText, const char* sourcePath, char* outputPath,
                       int32_t* noSegmentFlag, ZEVHWND progressWindow) {
  exits::StoreOutputPath(outputPath, "");
  if (sourcePath == nullptr) sourcePath = "";

  int direction = 0;
  if ((modeText != nullptr && modeText[0] != '\0') || Contains(sourcePath, "$$ITMS$"))
    direction = exits::kImportSource;
  else if (Contains(sourcePath, "$$ITMT$"))
    direction = exits::kImportTarget;

  std::string input = sourcePath;
  std::optional<exits::WorkFile> converted;
  if (direction != 0) {
    converted = exits::NewWorkFile(kConvertedStem);
    if (!converted) {
      int code = errno;  // before anything else can change it
      exits::ShowPassFailure(
          kImportFailed,
          platform::FileResult::Failure(code, "creating a file in", platform::TempDirectory()));
      return 0;
    }
    // The conversion explains its own failures.
    if (!exits::ConvertCodePage(sourcePath, converted->path(), direction, exits::kCommentStyleUim))
      return 0;
    input = converted->path();
  }
  if (noSegmentFlag != nullptr) *noSegmentFlag = 0;
  return exits::ProduceForHost(kProducedStem, outputPath, kImportFailed,
                               [&](const std::string& produced) {
                                 return uim::PrepareSourceFile(input, produced, progressWindow);
                               });
}

int32_t ExportForPlatform(const char* exportPath) {
  return exits::RewriteAndConvertExport(exportPath, kProducedStem, kExportFailed,
                                        uim::RewriteForExport, exits::kCommentStyleUim);
}

}  // namespace

ZEV_EXIT_API int32_t ZEVPRESEG2(const char* markupName, const char* modeText, const char* extraText,
                                const char* sourcePath, char* outputPath, int32_t* noSegmentFlag,
                                ZEVHWND progressWindow, int16_t* cancelFlag) {
  return exits::GuardEntry(0, [&] {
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

ZEV_EXIT_API int32_t ZEVSHOW(ZEVHDOC documentHandle, ZEVHVIEW viewHandle) {
  return exits::GuardEntry(0,
                           [&] { return uim::ShowPanel(documentHandle, viewHandle, bDebug != 0); });
}

ZEV_EXIT_API int32_t ZEVTOCGOTO(ZEVHDOC documentHandle, ZEVHTOC tocHandle) {
  return exits::GuardEntry(0, [&] { return uim::AddTableOfContents(documentHandle, tocHandle); });
}

ZEV_ALL_FIRST_GENERATION_FORMS
