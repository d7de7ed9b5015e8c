// vorvamsg: the markup exit for key-line message files. The host segments
// them itself; the exit only takes the indentation of continuation lines away
// at import and puts it back at export. Both always return 1.
#include <optional>
#include <string>

#include "vamsg_lines.h"
#include "zev/exits/entry_guard.h"
#include "zev/exits/first_generation.h"
#include "zev/exits/produced_file.h"

using namespace zev::exits;

ZEV_EXIT_API int32_t ZEVPRESEG2(const char* markupName, const char* modeText, const char* extraText,
                                const char* sourcePath, char* outputPath, int32_t* noSegmentFlag,
                                ZEVHWND progressWindow, int16_t* cancelFlag) {
  return GuardEntry(1, [&]() -> int32_t {
    std::optional<std::string> produced = NewProducedFile("\\vorvamsg.tmp");
    StoreOutputPath(outputPath, produced ? *produced : std::string());
    if (produced && sourcePath != nullptr) {
      StdioFile in(sourcePath, "rb");
      StdioFile out(*produced, "wb");
      if (in && out) zev::msgcat::ImportKeyLines(in.get(), out.get(), progressWindow);
    }
    if (noSegmentFlag != nullptr) *noSegmentFlag = 0;
    return 1;
  });
}

ZEV_EXIT_API int32_t ZEVPOSTUNSEG2(const char* reserved1, const char* reserved2,
                                   const char* reserved3, const char* exportPath,
                                   intptr_t reserved5, int16_t* cancelFlag) {
  return GuardEntry(1, [&]() -> int32_t {
    if (exportPath != nullptr) RewriteInPlace(exportPath, zev::msgcat::ExportKeyLines);
    return 1;
  });
}

ZEV_NOTHING_TO_DO(ZEVPOSTSEG2)
ZEV_NOTHING_TO_DO(ZEVPOSTTM2)
ZEV_NOTHING_TO_DO(ZEVPREUNSEG2)

ZEV_ALL_FIRST_GENERATION_FORMS
