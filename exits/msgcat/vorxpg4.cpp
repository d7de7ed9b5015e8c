// vorxpg4: the markup exit for XPG4 message catalogues. Import segments the
// whole catalogue itself; export restores line continuations and escapes the
// translations. A pass that cannot write its whole output (a full disk)
// leaves none and fails with a box, instead of handing the host a short file.
#include "vorxpg4.h"

#include <cstring>
#include <string>

#include "xpg4_dbcs.h"
#include "xpg4_escape.h"
#include "xpg4_export.h"
#include "xpg4_import.h"
#include "zev/exits/entry_guard.h"
#include "zev/exits/failed_pass.h"
#include "zev/exits/file_pass.h"
#include "zev/exits/first_generation.h"
#include "zev/exits/produced_file.h"
#include "zev/exits/segment_markup.h"

using namespace zev::exits;
using zev::msgcat::EscapeContext;

extern "C" {
// The exported message and title buffers start empty; nothing in this file fills them.
ZEV_EXIT_EXPORT char szErrMsg[kXpg4ErrMsgSize] = {};
ZEV_EXIT_EXPORT char szErrTitle[kXpg4ErrTitleSize] = {};
// Shared by Import, which resets it, and StartXPG4Segment, which numbers the segments it opens
// through it.
ZEV_EXIT_EXPORT uint32_t usSegNum = 0;
}

namespace {

constexpr const char* kTempStem = "\\vorxpg4.tmp";
constexpr PassFailureBox kImportFailed{
    "XPG4 Import", "The message catalogue could not be prepared for translation."};
constexpr PassFailureBox kExportFailed{"XPG4 Export",
                                       "The translated message catalogue could not be exported."};

// Where AddEscapeChars is in the segmented file between two calls.
struct LineContext {
  bool inTranslatable = false;
  std::string segment;
};
// Carries the translatable state and the segment number from one AddEscapeChars call to the next.
// Export clears it, so the first line of a pass never starts inside the last segment of an earlier
// pass.
LineContext gLineContext;

FileResult Import(const char* inputPath, const std::string& outputPath, ZEVHWND progressWindow) {
  // Resetting the counter first makes every import number its segments from the start.
  // ImportCatalogue then advances the counter through the pointer.
  usSegNum = 0;
  return RunFilePass(inputPath != nullptr ? inputPath : "", outputPath,
                     [&](std::FILE* in, std::FILE* out) {
                       return zev::msgcat::ImportCatalogue(in, out, progressWindow, &usSegNum);
                     });
}

FileResult Export(const char* inputPath, const std::string& outputPath) {
  gLineContext = {};
  // The empty path stands in for null both for opening the file and in the call to
  // ExportCatalogue.
  if (inputPath == nullptr) inputPath = "";
  return RunFilePass(inputPath, outputPath, [&](std::FILE* in, std::FILE* out) {
    zev::msgcat::ExportCatalogue(in, out, inputPath);
    return true;
  });
}

// The passes as exported steps: 1 when the whole output was written; 0 when
// the pass failed and left none.
int32_t Step(const FileResult& status) {
  // Turns the pass result into the 1 or 0 that the exported steps return.
  return status ? 1 : 0;
}

}  // namespace

ZEV_EXIT_API int32_t ParseFile(const char* inputPath, const char* outputPath,
                               ZEVHWND progressWindow) {
  return GuardEntry(0, [&] {
    return Step(Import(inputPath, outputPath != nullptr ? outputPath : "", progressWindow));
  });
}

ZEV_EXIT_API int32_t ExportFile(const char* inputPath, const char* outputPath) {
  return GuardEntry(
      0, [&] { return Step(Export(inputPath, outputPath != nullptr ? outputPath : "")); });
}

ZEV_EXIT_API int32_t AddEscapeChars(char* line, const char* segTargetPath, int32_t* quoteOn,
                                    char* quoteChar) {
  return GuardEntry(0, [&]() -> int32_t {
    // Each call builds a new EscapeContext, so its SourceEscapes reads the source file again
    // whenever this line asks it about an unknown escape.
    constexpr std::size_t lineSize = kXpg4LineBuffer;
    if (line == nullptr || quoteOn == nullptr || quoteChar == nullptr) return 0;
    EscapeContext context(segTargetPath != nullptr ? segTargetPath : "");
    context.quote.on = *quoteOn != 0;
    context.quote.ch = *quoteChar;
    context.inTranslatable = gLineContext.inTranslatable;
    context.segment = gLineContext.segment;
    // strnlen keeps the read inside the buffer even when the line has no terminator.
    std::string text(line, strnlen(line, lineSize));
    zev::msgcat::EscapeLine(&text, &context);
    // The escaped text needs room for its terminator as well. A result of 8192 bytes therefore
    // fails. This check comes before any write, so a failed call leaves the line, the quote state
    // and gLineContext as they were.
    if (text.size() >= lineSize) return 0;
    std::memcpy(line, text.c_str(), text.size() + 1);
    *quoteOn = context.quote.on ? 1 : 0;
    *quoteChar = context.quote.ch;
    // The carried state is updated only after a successful copy, so the next call continues from
    // this line.
    gLineContext.inTranslatable = context.inTranslatable;
    gLineContext.segment = context.segment;
    return 1;
  });
}

ZEV_EXIT_API int32_t FindEscapeCharSource(const char* segTargetPath, int32_t segmentNumber,
                                          char c) {
  return GuardEntry(0, [&]() -> int32_t {
    // The number is turned into decimal text because SourceEscapes keys its segments by the digits
    // read from the file. Sixteen bytes hold any int32 value.
    if (segTargetPath == nullptr || segmentNumber < 0) return 0;
    zev::msgcat::SourceEscapes source(segTargetPath);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(segmentNumber));
    return source.Has(digits, c) ? 1 : 0;
  });
}

ZEV_EXIT_API void StartXPG4Segment(std::FILE* out, int32_t kind, int32_t* openKind) {
  if (out == nullptr || openKind == nullptr) return;
  // Any kind other than kTranslatable is written as not translatable.
  StartSegment(out, kind == kTranslatable ? kTranslatable : kNotTranslatable, openKind, &usSegNum);
}

ZEV_EXIT_API void EndXPG4Segment(std::FILE* out, int32_t openKind) {
  if (out == nullptr) return;
  // EndSegment takes a pointer, so a local copy is passed and the caller's value is never changed.
  int kind = openKind;
  EndSegment(out, &kind);
}

ZEV_EXIT_API int32_t IsDBCSSentenceEnd(const char* text, int32_t position) {
  if (text == nullptr || position <= 0) return 0;
  // Reading at most position+1 bytes is enough, because IsDbcsSentenceEnd looks only at the bytes
  // at position-1 and position. A text that ends before position gives 0.
  std::size_t length = strnlen(text, static_cast<std::size_t>(position) + 1);
  return zev::msgcat::IsDbcsSentenceEnd(
             std::string_view(text, length), static_cast<std::size_t>(position),
             zev::msgcat::KeyboardSentenceEnds(), zev::platform::AnsiLeadBytes())
             ? 1
             : 0;
}

ZEV_EXIT_API int32_t DBCSCheckChar(const char* text, int32_t position) {
  if (text == nullptr || position < 0) return 0;
  std::size_t length = strnlen(text, static_cast<std::size_t>(position) + 1);
  // A position equal to the length is allowed: the end of the text counts as a character start
  // when the walk lands there exactly.
  if (static_cast<std::size_t>(position) > length) return 0;
  return zev::msgcat::IsCharStart(std::string_view(text, length),
                                  static_cast<std::size_t>(position),
                                  zev::platform::AnsiLeadBytes())
             ? 1
             : 0;
}

ZEV_EXIT_API int32_t ZEVPRESEG2(const char* markupName, const char* modeText, const char* extraText,
                                const char* sourcePath, char* outputPath, int32_t* noSegmentFlag,
                                ZEVHWND progressWindow, int16_t* cancelFlag) {
  return GuardEntry(0, [&]() -> int32_t {
    // Set to 1 because Import writes the segmented file itself.
    if (noSegmentFlag != nullptr) *noSegmentFlag = 1;
    // Both passes use the same temporary stem, kTempStem.
    return ProduceForHost(kTempStem, outputPath, kImportFailed, [&](const std::string& produced) {
      return Import(sourcePath, produced, progressWindow);
    });
  });
}

ZEV_EXIT_API int32_t ZEVPREUNSEG2(const char* markupName, const char* reserved2,
                                  const char* reserved3, const char* segmentedPath,
                                  char* outputPath, intptr_t reserved6, int32_t* doneFlag,
                                  int16_t* cancelFlag) {
  return GuardEntry(0, [&]() -> int32_t {
    // Cleared before the export runs.
    if (doneFlag != nullptr) *doneFlag = 0;
    return ProduceForHost(kTempStem, outputPath, kExportFailed, [&](const std::string& produced) {
      return Export(segmentedPath, produced);
    });
  });
}

ZEV_NOTHING_TO_DO(ZEVPOSTSEG2)
ZEV_NOTHING_TO_DO(ZEVPOSTUNSEG2)

ZEV_FIRST_GENERATION(ZEVPRESEG)
ZEV_FIRST_GENERATION(ZEVPOSTSEG)
ZEV_FIRST_GENERATION(ZEVPREUNSEG)
ZEV_FIRST_GENERATION(ZEVPOSTUNSEG)
