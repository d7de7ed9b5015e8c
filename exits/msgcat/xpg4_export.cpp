#include "xpg4_export.h"

#include <cstring>
#include <string_view>

#include "xpg4_dbcs.h"
#include "xpg4_escape.h"
#include "xpg4_text.h"
#include "zev/exits/line_reader.h"
#include "zev/exits/pass_output.h"
#include "zev/exits/segment_markup.h"

namespace zev::msgcat {
namespace {

using exits::kNotTranslatable;
using exits::kTranslatable;

bool StartsWithEndTag(std::string_view line) {
  return StartsWithNoCase(line, 0, ":eqf");
}

// Kind at the end of a line: that of the last start tag (":qf" or ":QF") in
// it, else `before`.
int KindAtLineEnd(std::string_view line, int before) {
  for (std::size_t at = line.size(); at > 0;) {
    const void* colon = memrchr(line.data(), ':', at);
    if (colon == nullptr) break;
    at = static_cast<std::size_t>(static_cast<const char*>(colon) - line.data());
    std::string_view tag = line.substr(at, 4);
    if (tag.starts_with(":qf") || tag.starts_with(":QF"))
      return tag.size() == 4 && (tag[3] == 'n' || tag[3] == 'N') ? kNotTranslatable : kTranslatable;
  }
  return before;
}

class Exporter {
 public:
  Exporter(std::FILE* in, std::FILE* out, const std::string& segmentedPath)
      : reader_(in), out_(out), context_(segmentedPath) {}

  void Run() {
    // Each line is escaped straight into the output, where a continuation
    // can still be added to its end once the next line is known.
    std::string_view current;
    if (!reader_.NextView(&current)) return;
    int kind = kNotTranslatable;
    // A full disk ends the pass: nothing after it could be written.
    while (!out_.failed()) {
      std::string* out = out_.pending();
      std::size_t lineStart = out->size();
      EscapeLine(current, &context_, out);
      std::string_view next;
      if (!reader_.NextView(&next)) break;
      kind = KindAtLineEnd(std::string_view(*out).substr(lineStart), kind);
      if (kind == kTranslatable && Continues(&next)) AppendContinuation(out, lineStart);
      out_.FlushIfFull();
      current = next;
    }
    out_.Flush();
  }

 private:
  // Whether the translatable text at the end of the current line goes on in
  // the same message on the next line. A look further ahead keeps the next
  // line in held_, for reading on moves the reader's buffer.
  bool Continues(std::string_view* nextLine) {
    std::string_view next = *nextLine;
    if (!StartsWithEndTag(next)) return true;
    std::string_view after = next.size() > 6 ? next.substr(6) : std::string_view();
    if (!StartsWithNoCase(after, 0, ":qf")) return false;
    std::size_t period = after.find('.');
    std::string_view tag = after.substr(0, period);
    if (StartsWithNoCase(after, 0, ":qfn")) {
      // Only the closing quote of a quoted message follows.
      if (!context_.quote.on || period == std::string_view::npos) return false;
      std::string_view rest = after.substr(period + 1);
      if (rest.empty() || rest[0] != context_.quote.ch) return false;
      for (char c : rest.substr(1))
        if (!IsSpace(c)) return false;
      return true;
    }
    if (tag.find(" JOIN=2") != std::string_view::npos) {
      held_.assign(next);
      *nextLine = held_;
      return JoinedSegmentContinues();
    }
    return true;
  }

  // A segment that the host joined to the one before: the message goes on
  // when the next end tag is followed by more translatable text.
  bool JoinedSegmentContinues() {
    std::int64_t here = reader_.Tell();
    bool continues = false;
    std::string line;
    while (reader_.Next(&line)) {
      std::size_t lower = line.find(":eqf");
      std::size_t upper = line.find(":EQF");
      std::size_t at = std::min(lower, upper);
      if (at == std::string::npos) continue;
      std::size_t after = at + 6;
      continues = after < line.size() && !StartsWithNoCase(line, after, ":qfn");
      break;
    }
    reader_.Seek(here);
    return continues;
  }

  // Ends the line that begins at `lineStart` in `out` with a continuation; a
  // blank keeps the words apart unless the line already ends in whitespace, a
  // double-byte character or an escaped line end.
  void AppendContinuation(std::string* out, std::size_t lineStart) {
    if (out->size() > lineStart && out->back() == '\n') out->pop_back();
    if (out->size() > lineStart && out->back() == '\r') out->pop_back();
    std::string_view line = std::string_view(*out).substr(lineStart);
    std::size_t n = line.size();
    bool blank = n == 1;
    if (n > 1) {
      bool endsInDoubleByte = context_.lead(static_cast<unsigned char>(line[n - 2])) &&
                              IsCharStart(line, n - 2, context_.lead);
      bool endsInNewline = line[n - 2] == '\\' && line[n - 1] == 'n';
      blank = !endsInDoubleByte && !endsInNewline;
    }
    if (blank && !IsSpace(line.back())) out->push_back(' ');
    out->append("\\\n");
  }

  exits::LineReader reader_;
  exits::PassOutput out_;
  EscapeContext context_;
  std::string held_;
};

}  // namespace

void ExportCatalogue(std::FILE* in, std::FILE* out, const std::string& segmentedPath) {
  Exporter(in, out, segmentedPath).Run();
}

}  // namespace zev::msgcat
