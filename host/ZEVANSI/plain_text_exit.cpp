// Our layer in place of the host's plain-text markup exit "ZEVANSI". Plain
// text needs no preparation here: the workbench works in the system's ANSI
// code page, which is the text's own, so import hands the host a copy of the
// file unchanged (the host segments it itself) and export leaves the
// exported file as it is. The CDB exit relies on exactly that: its
// 80-column text comes back in the same form.
#include <string>

#include "zev/exits/entry_guard.h"
#include "zev/exits/failed_pass.h"
#include "zev/exits/first_generation.h"
#include "zev/platform/file_ops.h"

using zev::exits::GuardEntry;

namespace {

constexpr zev::exits::PassFailureBox kImportFailed{
    "Plain Text Import", "The text could not be handed to the workbench."};

}  // namespace

ZEV_EXIT_API int32_t ZEVPRESEG2(const char* markupName, const char* modeText, const char* extraText,
                                const char* sourcePath, char* outputPath, int32_t* noSegmentFlag,
                                ZEVHWND progressWindow, int16_t* cancelFlag) {
  return GuardEntry(0, [&]() -> int32_t {
    if (noSegmentFlag != nullptr) *noSegmentFlag = 0;
    return zev::exits::ProduceForHost(
        "\\zevansi.tmp", outputPath, kImportFailed, [&](const std::string& copy) {
          zev::platform::FileResult why;
          if (zev::platform::CopyFile(sourcePath != nullptr ? sourcePath : "", copy, &why))
            return zev::platform::FileResult::Ok();
          return why;
        });
  });
}

ZEV_EXIT_API int32_t ZEVPOSTUNSEG2(const char* reserved1, const char* reserved2,
                                   const char* reserved3, const char* exportPath,
                                   intptr_t reserved5, int16_t* cancelFlag) {
  return exportPath != nullptr && zev::platform::FileExists(exportPath) ? 1 : 0;
}

ZEV_NOTHING_TO_DO(ZEVPOSTSEG2)
ZEV_NOTHING_TO_DO(ZEVPOSTTM2)
ZEV_NOTHING_TO_DO(ZEVPREUNSEG2)

ZEV_ALL_FIRST_GENERATION_FORMS
