// A small markup exit built from the shared exit services alone. It proves
// that the services compose into a working exit: import writes every line as
// a not-translatable segment with progress, export rewrites the file in place
// in upper case. It records the arguments it received so that tests can
// compare the first-generation entry points with their "2" forms.
//
// For the workbench's tests it also plays an exit that leaves segmentation to
// the host (markup name "ZEVTESTHOST": the source is handed on unchanged),
// checks translations (a text holding "REFUSE" is refused with a box), shows
// the current segment, lists the translatable segments as a table of
// contents, and fails on request: ZEVPRESEG2 on a source holding
// "FAIL-IMPORT", ZEVPOSTUNSEG2 on an export holding "FAIL-EXPORT"; and, as
// some exits do when their preparation fails, ZEVPRESEG2 on a source holding
// "EMPTY-IMPORT" produces an empty file and still returns 1.
#include <cctype>
#include <cstring>
#include <string>

#include "zev/exits/entry_guard.h"
#include "zev/exits/error_box.h"
#include "zev/exits/file_pass.h"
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
    bool hostSegments = markupName != nullptr && std::strcmp(markupName, "ZEVTESTHOST") == 0;
    SegmentWriter writer{out.get()};
    char line[4096];
    bool fail = false, empty = false;
    while (std::fgets(line, sizeof line, in.get()) != nullptr) {
      if (std::strstr(line, "FAIL-IMPORT") != nullptr) fail = true;
      if (std::strstr(line, "EMPTY-IMPORT") != nullptr) empty = true;
      if (!hostSegments) writer.Start(kNotTranslatable);
      std::fputs(line, out.get());
      progress.Advance(std::strlen(line));
    }
    writer.End();
    if (fail) {
      out.Close();
      std::remove(produced->c_str());
      ShowErrorBox("Test Import", "The source asks the import to fail.");
      return 0;
    }
    progress.End();
    if (!out.Close()) return 0;
    if (empty && !StdioFile(*produced, "wb")) return 0;
    StoreOutputPath(outputPath, *produced);
    *noSegmentFlag = hostSegments ? 0 : 1;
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
    bool ok = !!RewriteInPlace(exportPath, [](std::FILE* in, std::FILE* out) {
      std::string text;
      int c;
      while ((c = std::fgetc(in)) != EOF) text += static_cast<char>(std::toupper(c));
      if (text.find("FAIL-EXPORT") != std::string::npos) return false;
      std::fputs(text.c_str(), out);
      return !std::ferror(in);
    });
    return ok ? 1 : 0;
  });
}

ZEV_EXIT_API int32_t ZEVCHECKSEG(const char* sourceSegment, const char* reserved2,
                                 const char* targetText, intptr_t reserved4, int32_t checkFlag) {
  Record(sourceSegment, reserved2, targetText, reserved4, checkFlag);
  if (checkFlag == 0 || targetText == nullptr) return 1;
  if (std::strstr(targetText, "REFUSE") == nullptr) return 1;
  ShowErrorBox("Test Check", "The translation holds the word REFUSE.");
  return 0;
}

ZEV_EXIT_API int32_t ZEVSHOW(ZEVHDOC documentHandle, ZEVHVIEW viewHandle) {
  Record(documentHandle, viewHandle);
  char text[4096];
  uint16_t number = 0, length = sizeof text;
  if (ZEVGETCURSEG(documentHandle, &number, text, &length) != ZEV_API_OK) return 0;
  std::string title = "Test segment: " + std::to_string(number);
  const char* texts[3] = {text, nullptr, nullptr};
  ZEVTEXTPANEL(viewHandle, texts, ZEV_PANEL_MESSAGE, 15, title.c_str(), 3);
  return 1;
}

// Every segment whose text starts with a colon is an entry.
ZEV_EXIT_API int32_t ZEVTOCGOTO(ZEVHDOC documentHandle, ZEVHTOC tocHandle) {
  Record(documentHandle, tocHandle);
  char text[4096];
  uint16_t number = 0;
  int32_t count = 0;
  for (;;) {
    uint16_t length = sizeof text;
    if (ZEVGETNEXTSEG(documentHandle, &number, text, &length) != ZEV_API_OK) break;
    if (text[0] != ':') continue;
    std::string entry(text, std::strcspn(text, "\n"));
    if (ZEVADDTOTOC(documentHandle, &number, entry.c_str(), tocHandle) != ZEV_API_OK) break;
    ++count;
  }
  return count;
}

ZEV_ALL_FIRST_GENERATION_FORMS
