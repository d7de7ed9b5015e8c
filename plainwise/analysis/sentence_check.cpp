// PLWSentence, PLWLoadPLWResultSentence and PLWSentenceFreeBuf: one segment
// checked by the engine, and its findings as a text for a message box.
#include "sentence_check.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine_calls.h"
#include "results_file.h"
#include "segment_conversion.h"
#include "zev/exits/entry_guard.h"
#include "zev/platform/c_buffer.h"

namespace zev::plainwise {
namespace {

// The third field of a summary line ("SUMMARY words clarity").
unsigned ClarityOf(std::string_view line) {
  // Skips the blanks before each field and stops at the third: "SUMMARY 120 87" gives 87. A
  // missing third field, or one not starting with a digit, gives 0.
  std::size_t pos = 0;
  for (int field = 0; field < 3; ++field) {
    pos = line.find_first_not_of(' ', pos);
    if (pos == std::string_view::npos) return 0;
    if (field == 2) break;
    pos = line.find(' ', pos);
    if (pos == std::string_view::npos) return 0;
  }
  unsigned value = 0;
  for (; pos < line.size() && line[pos] >= '0' && line[pos] <= '9'; ++pos)
    value = value * 10 + static_cast<unsigned>(line[pos] - '0');
  return value;
}

// A problem's message with its markers as the message box shows them.
std::string ShownMessage(std::string_view message) {
  std::string text;
  for (std::size_t i = 0; i < message.size(); ++i) {
    // Only "&%1" to "&%4" are markers. "&%1" becomes a colon and two blanks, and the others become
    // two blanks and a line feed, so "Long&%1see" shows as "Long:  see".
    if (message[i] == '&' && i + 2 < message.size() && message[i + 1] == '%' &&
        message[i + 2] >= '1' && message[i + 2] <= '4') {
      text += message[i + 2] == '1' ? ":  " : "  \n";
      i += 2;
      continue;
    }
    text += message[i];
  }
  return text;
}

}  // namespace

std::string SentenceDisplayText(std::string_view result, int* problems) {
  std::string text;
  *problems = 0;
  while (!result.empty()) {
    std::size_t end = result.find('\n');
    std::string_view line = result.substr(0, end);
    result = end == std::string_view::npos ? std::string_view() : result.substr(end + 1);
    // Lines end at line feeds; a carriage return before one is dropped, and blank lines are
    // skipped.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    // A line that does not start with a blank is the summary line; finding lines are indented.
    if (line.front() != ' ') {
      text += "Clarity: " + std::to_string(ClarityOf(line)) + "\r\n";
      continue;
    }
    FindingFields fields = ParseFindingLine(line);
    if (fields.show == 0) continue;
    // The message offset is clamped to the line length, so a short line gives an empty message
    // rather than an out-of-range substr.
    text += ShownMessage(line.substr(std::min(fields.message, line.size())));
    // The host's message formatter shows this pair as a line break.
    text += "\\n ";
    ++*problems;
  }
  return text;
}

}  // namespace zev::plainwise

using namespace zev::plainwise;

extern "C" int32_t PLWSentence(PlwContext* context) {
  if (context == nullptr) return 0;
  return zev::exits::GuardEntry<int32_t>(0, [&]() -> int32_t {
    ZEVBSEGMENT* segment = ZEVBGetSeg(&context->document, context->document.currentSegment);
    // An empty segment counts as checked without calling the engine.
    if (segment == nullptr || segment->text == nullptr || segment->text[0] == '\0') return 1;
    std::vector<LinePiece> pieces;
    if (!ConvertSegment(context, segment->text, segment->status, &pieces)) return 0;
    std::string line = EngineLineOf(pieces);
    zev::platform::CopyToBuffer(line, context->textBuffer, sizeof context->textBuffer);
    // The result of an earlier check goes back first: the context keeps one.
    PLWSentenceFreeBuf(context);
    EngineCalls engine = Engine();
    char* result = nullptr;
    uint16_t flags = engine.analyze(line.c_str(), &result, context->profile, context->dictionary,
                                    context->termFile);
    // Non-zero flags are a failure. Any partial result is freed here, and the report carries the
    // flags with the engine's last error text when the engine offers one.
    if (flags != 0) {
      std::string cause = engine.lastError != nullptr ? engine.lastError() : "";
      if (result != nullptr) engine.freeBuf(result);
      ReportEngineFlags(context, flags, cause);
      return 0;
    }
    // The context owns the result until PLWSentenceFreeBuf, which the next PLWSentence also calls.
    context->sentenceResult = result;
    return 1;
  });
}

extern "C" int32_t PLWLoadPLWResultSentence(PlwContext* context) {
  if (context == nullptr) return 0;
  return zev::exits::GuardEntry<int32_t>(0, [&]() -> int32_t {
    // The buffer is emptied first, so a call without a result leaves no stale text.
    context->textBuffer[0] = '\0';
    if (context->sentenceResult == nullptr) return 0;
    int problems = 0;
    std::string text = SentenceDisplayText(context->sentenceResult, &problems);
    zev::platform::CopyToBuffer(text, context->textBuffer, sizeof context->textBuffer);
    return problems > 0 ? 1 : 0;
  });
}

extern "C" void PLWSentenceFreeBuf(PlwContext* context) {
  if (context == nullptr || context->sentenceResult == nullptr) return;
  zev::exits::GuardEntry<int>(0, [&] {
    Engine().freeBuf(context->sentenceResult);
    return 0;
  });
  // Cleared so that a second call does nothing and PLWLoadPLWResultSentence reports no result.
  context->sentenceResult = nullptr;
}
