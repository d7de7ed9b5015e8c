// A small markup exit built from the shared exit services alone. It proves
// that the services compose into a working exit: import writes every line as
// a not-translatable segment with progress, export rewrites the file in place
// in upper case. It records the arguments it received so that tests can
// compare the first-generation entry points with their "2" forms.
#include <cctype>
#include <cstring>
#include <string>

#include "zev/exits/entry_guard.h"
#include "zev/exits/first_generation.h"
#include "zev/exits/produced_file.h"
#include "zev/exits/progress.h"
#include "zev/exits/segment_markup.h"

using namespace zev::exits;

extern "C" {
// The arguments of the last call, in order, as pointer-sized values.
ZEV_EXIT_EXPORT intptr_t zevtest_last_args[11] = {};
ZEV_EXIT_EXPORT int32_t zevtest_last_count = 0;
}

namespace {

template <typename... Args>
void Record(Args... args) {
  intptr_t values[] = {(intptr_t)(args)...};
  zevtest_last_count = static_cast<int32_t>(sizeof...(args));
  for (std::size_t i = 0; i < sizeof...(args); ++i) zevtest_last_args[i] = values[i];
}

}  // namespace

ZEV_EXIT_API int32_t ZEVPRESEG2(const char* markupName, const char* modeText, const char* extraText,
                                const char* sourcePath, char* outputPath, int32_t* noSegmentFlag,
                                ZEVHWND progressWindow, int16_t* cancelFlag) {
  Record(markupName, modeText, extraText, sourcePath, outputPath, noSegmentFlag, progressWindow,
         cancelFlag);
  return GuardEntry(0, [&]() -> int32_t {
    StdioFile in(sourcePath, "rb");
    if (!in) return 0;
    std::optional<std::string> produced = NewProducedFile("\\zevtest.tmp");
    if (!produced) return 0;
    StdioFile out(*produced, "wb");
    if (!out) return 0;
    ProgressReporter progress(progressWindow, in.get());
    progress.Begin();
    SegmentWriter writer{out.get()};
    char line[4096];
    while (std::fgets(line, sizeof line, in.get()) != nullptr) {
      writer.Start(kNotTranslatable);
      std::fputs(line, out.get());
      progress.Advance(std::strlen(line));
    }
    writer.End();
    progress.End();
    if (!out.Close()) return 0;
    StoreOutputPath(outputPath, *produced);
    *noSegmentFlag = 1;
    return 1;
  });
}

ZEV_EXIT_API int32_t ZEVPOSTSEG2(const char* markupName, const char* modeText,
                                 const char* extraText, const char* segSourcePath,
                                 const char* segTargetPath, intptr_t reserved6,
                                 ZEVHWND progressWindow, int16_t* cancelFlag) {
  Record(markupName, modeText, extraText, segSourcePath, segTargetPath, reserved6, progressWindow,
         cancelFlag);
  return 1;
}

ZEV_EXIT_API int32_t ZEVPOSTTM2(const char* reserved1, const char* modeText, const char* reserved3,
                                const char* reserved4, const char* segTargetPath,
                                intptr_t reserved6, intptr_t reserved7, intptr_t reserved8,
                                intptr_t reserved9, ZEVHWND progressWindow, intptr_t reserved11) {
  Record(reserved1, modeText, reserved3, reserved4, segTargetPath, reserved6, reserved7, reserved8,
         reserved9, progressWindow, reserved11);
  return 1;
}

ZEV_EXIT_API int32_t ZEVPREUNSEG2(const char* markupName, const char* reserved2,
                                  const char* reserved3, const char* segmentedPath,
                                  char* outputPath, intptr_t reserved6, int32_t* doneFlag,
                                  int16_t* cancelFlag) {
  Record(markupName, reserved2, reserved3, segmentedPath, outputPath, reserved6, doneFlag,
         cancelFlag);
  if (doneFlag != nullptr) *doneFlag = 0;
  return 1;
}

ZEV_EXIT_API int32_t ZEVPOSTUNSEG2(const char* reserved1, const char* reserved2,
                                   const char* reserved3, const char* exportPath,
                                   intptr_t reserved5, int16_t* cancelFlag) {
  Record(reserved1, reserved2, reserved3, exportPath, reserved5, cancelFlag);
  return GuardEntry(0, [&]() -> int32_t {
    bool ok = RewriteInPlace(exportPath, [](std::FILE* in, std::FILE* out) {
      int c;
      while ((c = std::fgetc(in)) != EOF) std::fputc(std::toupper(c), out);
      return !std::ferror(in);
    });
    return ok ? 1 : 0;
  });
}

ZEV_FIRST_GENERATION(ZEVPRESEG)
ZEV_FIRST_GENERATION(ZEVPOSTSEG)
ZEV_FIRST_GENERATION(ZEVPOSTTM)
ZEV_FIRST_GENERATION(ZEVPREUNSEG)
ZEV_FIRST_GENERATION(ZEVPOSTUNSEG)
