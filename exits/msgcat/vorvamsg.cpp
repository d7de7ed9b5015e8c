// vorvamsg: the markup exit for key-line message files. The host segments
// them itself; the exit only takes the indentation of continuation lines away
// at import and puts it back at export. A pass that cannot write its whole
// output fails with a box and leaves nothing behind.
#include <string>

#include "vamsg_lines.h"
#include "zev/exits/entry_guard.h"
#include "zev/exits/failed_pass.h"
#include "zev/exits/file_pass.h"
#include "zev/exits/first_generation.h"

using namespace zev::exits;

namespace {

constexpr PassFailureBox kImportFailed{"Message File Import",
                                       "The message file could not be prepared for translation."};
constexpr PassFailureBox kExportFailed{
    "Message File Export",
    "The exported message file could not be rewritten; it is left as the host wrote it."};

}  // namespace

ZEV_EXIT_API int32_t ZEVPRESEG2(const char* markupName, const char* modeText, const char* extraText,
                                const char* sourcePath, char* outputPath, int32_t* noSegmentFlag,
                                ZEVHWND progressWindow, int16_t* cancelFlag) {
  return GuardEntry(0, [&]() -> int32_t {
    if (noSegmentFlag != nullptr) *noSegmentFlag = 0;
    return ProduceForHost(
        "\\vorvamsg.tmp", outputPath, kImportFailed, [&](const std::string& produced) {
          return RunFilePass(sourcePath != nullptr ? sourcePath : "", produced,
                             [&](std::FILE* in, std::FILE* out) {
                               zev::msgcat::ImportKeyLines(in, out, progressWindow);
                               return true;
                             });
        });
  });
}

ZEV_EXIT_API int32_t ZEVPOSTUNSEG2(const char* reserved1, const char* reserved2,
                                   const char* reserved3, const char* exportPath,
                                   intptr_t reserved5, int16_t* cancelFlag) {
  return GuardEntry(0, [&]() -> int32_t {
    return EndPass(
        RewriteInPlace(exportPath != nullptr ? exportPath : "", zev::msgcat::ExportKeyLines),
        kExportFailed);
  });
}

ZEV_NOTHING_TO_DO(ZEVPOSTSEG2)
ZEV_NOTHING_TO_DO(ZEVPOSTTM2)
ZEV_NOTHING_TO_DO(ZEVPREUNSEG2)

ZEV_ALL_FIRST_GENERATION_FORMS
