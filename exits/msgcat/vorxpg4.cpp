// vorxpg4: the markup exit for XPG4 message catalogues. Import segments the
// whole catalogue itself; export restores line continuations and escapes the
// translations. Neither fails towards the host: both always return 1.
#include "vorxpg4.h"

#include <cstring>
#include <string>

#include "xpg4_dbcs.h"
#include "xpg4_escape.h"
#include "xpg4_export.h"
#include "xpg4_import.h"
#include "zev/exits/entry_guard.h"
#include "zev/exits/first_generation.h"
#include "zev/exits/produced_file.h"
#include "zev/exits/segment_markup.h"

using namespace zev::exits;
using zev::msgcat::EscapeContext;

extern "C" {
ZEV_EXIT_EXPORT char szErrMsg[kXpg4ErrMsgSize] = {};
ZEV_EXIT_EXPORT char szErrTitle[kXpg4ErrTitleSize] = {};
ZEV_EXIT_EXPORT uint32_t usSegNum = 0;
}

namespace {

constexpr const char* kTempStem = "\\vorxpg4.tmp";

// Where AddEscapeChars is in the segmented file between two calls.
struct LineContext {
  bool inTranslatable = false;
  std::string segment;
};
LineContext gLineContext;

}  // namespace

ZEV_EXIT_API int32_t ParseFile(const char* inputPath, const char* outputPath,
                               ZEVHWND progressWindow) {
  return GuardEntry(0, [&]() -> int32_t {
    usSegNum = 0;
    if (inputPath == nullptr || outputPath == nullptr) return 0;
    StdioFile in(inputPath, "rb");
    if (!in) return 0;
    StdioFile out(outputPath, "wb");
    if (!out) return 0;
    zev::msgcat::ImportCatalogue(in.get(), out.get(), progressWindow, &usSegNum);
    return 0;
  });
}

ZEV_EXIT_API int32_t ExportFile(const char* inputPath, const char* outputPath) {
  return GuardEntry(0, [&]() -> int32_t {
    if (inputPath == nullptr || outputPath == nullptr) return 0;
    gLineContext = {};
    StdioFile in(inputPath, "rb");
    if (!in) return 0;
    StdioFile out(outputPath, "wb");
    if (!out) return 0;
    zev::msgcat::ExportCatalogue(in.get(), out.get(), inputPath);
    return 0;
  });
}

ZEV_EXIT_API int32_t AddEscapeChars(char* line, const char* segTargetPath, int32_t* quoteOn,
                                    char* quoteChar) {
  return GuardEntry(0, [&]() -> int32_t {
    constexpr std::size_t lineSize = kXpg4LineBuffer;
    if (line == nullptr || quoteOn == nullptr || quoteChar == nullptr) return 0;
    EscapeContext context(segTargetPath != nullptr ? segTargetPath : "");
    context.quote.on = *quoteOn != 0;
    context.quote.ch = *quoteChar;
    context.inTranslatable = gLineContext.inTranslatable;
    context.segment = gLineContext.segment;
    std::string text(line, strnlen(line, lineSize));
    zev::msgcat::EscapeLine(&text, &context);
    if (text.size() >= lineSize) return 0;
    std::memcpy(line, text.c_str(), text.size() + 1);
    *quoteOn = context.quote.on ? 1 : 0;
    *quoteChar = context.quote.ch;
    gLineContext.inTranslatable = context.inTranslatable;
    gLineContext.segment = context.segment;
    return 1;
  });
}

ZEV_EXIT_API int32_t FindEscapeCharSource(const char* segTargetPath, int32_t segmentNumber,
                                          char c) {
  return GuardEntry(0, [&]() -> int32_t {
    if (segTargetPath == nullptr || segmentNumber < 0) return 0;
    zev::msgcat::SourceEscapes source(segTargetPath);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(segmentNumber));
    return source.Has(digits, c) ? 1 : 0;
  });
}

ZEV_EXIT_API void StartXPG4Segment(std::FILE* out, int32_t kind, int32_t* openKind) {
  if (out == nullptr || openKind == nullptr) return;
  StartSegment(out, kind == kTranslatable ? kTranslatable : kNotTranslatable, openKind, &usSegNum);
}

ZEV_EXIT_API void EndXPG4Segment(std::FILE* out, int32_t openKind) {
  if (out == nullptr) return;
  int kind = openKind;
  EndSegment(out, &kind);
}

ZEV_EXIT_API int32_t IsDBCSSentenceEnd(const char* text, int32_t position) {
  if (text == nullptr || position <= 0) return 0;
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
  return GuardEntry(1, [&]() -> int32_t {
    std::optional<std::string> produced = NewProducedFile(kTempStem);
    StoreOutputPath(outputPath, produced ? *produced : std::string());
    if (noSegmentFlag != nullptr) *noSegmentFlag = 1;
    if (produced) ParseFile(sourcePath, produced->c_str(), progressWindow);
    return 1;
  });
}

ZEV_EXIT_API int32_t ZEVPREUNSEG2(const char* markupName, const char* reserved2,
                                  const char* reserved3, const char* segmentedPath,
                                  char* outputPath, intptr_t reserved6, int32_t* doneFlag,
                                  int16_t* cancelFlag) {
  return GuardEntry(1, [&]() -> int32_t {
    std::optional<std::string> produced = NewProducedFile(kTempStem);
    StoreOutputPath(outputPath, produced ? *produced : std::string());
    if (doneFlag != nullptr) *doneFlag = 0;
    if (produced) ExportFile(segmentedPath, produced->c_str());
    return 1;
  });
}

ZEV_NOTHING_TO_DO(ZEVPOSTSEG2)
ZEV_NOTHING_TO_DO(ZEVPOSTUNSEG2)

ZEV_FIRST_GENERATION(ZEVPRESEG)
ZEV_FIRST_GENERATION(ZEVPOSTSEG)
ZEV_FIRST_GENERATION(ZEVPREUNSEG)
ZEV_FIRST_GENERATION(ZEVPOSTUNSEG)
