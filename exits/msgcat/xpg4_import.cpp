#include "xpg4_import.h"

#include <string>
#include <string_view>

#include "xpg4_dbcs.h"
#include "xpg4_text.h"
#include "zev/exits/byte_stops.h"
#include "zev/exits/line_reader.h"
#include "zev/exits/pass_output.h"
#include "zev/exits/progress.h"
#include "zev/exits/segment_markup.h"

namespace zev::msgcat {
namespace {

using exits::kNotTranslatable;
using exits::kTranslatable;

// A stretch of text longer than this without a sentence end is cut at the
// next whitespace, and so is a run of escaped line ends.
constexpr std::size_t kLongText = 1000;

constexpr std::string_view kPreprocessorWords[] = {
    "#INCLUDE", "#DEFINE", "#ELIF", "#ELSE", "#ENDIF", "#IF", "#IFDEF", "#IFNDEF", "#UNDEF"};

bool IsPreprocessorWord(std::string_view token) {
  for (std::string_view word : kPreprocessorWords)
    if (token.size() == word.size() && StartsWithNoCase(token, 0, word)) return true;
  return false;
}

bool OnlySpaceFrom(std::string_view text, std::size_t pos) {
  for (; pos < text.size(); ++pos)
    if (!IsSpace(text[pos])) return false;
  return true;
}

bool EscapeAt(std::string_view text, std::size_t pos, char letter) {
  return pos + 1 < text.size() && text[pos] == '\\' && text[pos + 1] == letter;
}

class Importer {
 public:
  Importer(std::FILE* in, std::FILE* out, ZEVHWND window, std::uint32_t* counter)
      : progress_(window, in),
        reader_(in),
        out_(out),
        counter_(counter),
        lead_(platform::AnsiLeadBytes()),
        anyLead_(lead_.any()),
        ends_(KeyboardSentenceEnds()) {
    for (int b = 0; b < 256; ++b) {
      auto byte = static_cast<unsigned char>(b);
      bool stop = lead_(byte) || b == '.' || b == '?' || b == '!' || b == '\\';
      if (stop) stops_[0][0].Add(byte);
      if (stop || IsSpace(static_cast<char>(b))) stops_[0][1].Add(byte);
    }
    for (int i = 0; i < ends_.count; ++i) {
      stops_[0][0].Add(static_cast<unsigned char>(ends_.pairs[i] >> 8));
      stops_[0][1].Add(static_cast<unsigned char>(ends_.pairs[i] >> 8));
    }
    SetQuoteStops('\0');
    backslash_.Add('\\');
  }

  // False when a line could not be read again (an input that cannot seek).
  bool Run() {
    progress_.Begin();
    *counter_ = 0;
    std::string_view line;
    bool first = true;
    // A full disk ends the pass: nothing after it could be written.
    while (!out_.failed() && !lost_) {
      lineStart_ = reader_.Tell();
      if (!reader_.NextView(&line)) break;
      progress_.Advance(line.size());
      Start(kNotTranslatable);
      HandleLine(line, first);
      first = false;
    }
    exits::EndSegment(out_.pending(), &openKind_);
    out_.Flush();
    progress_.End();
    return !lost_;
  }

 private:
  void Start(int kind) {
    out_.WriteFormatted(exits::kSegmentTagsSize, [&](char* at) {
      return exits::FormatSegmentStart(at, kind, &openKind_, counter_, &number_);
    });
  }
  void Write(std::string_view text) { out_.Write(text); }

  // The line is a view into the reader's buffer: valid until the next read.
  void HandleLine(std::string_view line, bool first) {
    std::size_t start = 0;
    while (start < line.size() && IsSpace(line[start])) ++start;
    if (start == line.size()) return Write(line);
    if (inBlockComment_) {
      if (line.find("*/") != std::string_view::npos) inBlockComment_ = false;
      return Write(line);
    }
    std::size_t tokenEnd = start;
    std::string_view token = NextToken(line, &tokenEnd);
    char c = line[start];
    if (c == '$' && (commentChar_ == '\0' || commentChar_ == '$')) {
      commentChar_ = '$';
      ApplyQuoteDirective(line.substr(start), &quote_);
      return Write(line);
    }
    if (c == '#' && IsPreprocessorWord(token)) return Write(line);
    if ((c == '#' || c == '!') && (commentChar_ == '\0' || commentChar_ == c)) {
      commentChar_ = c;
      keyColon_ = true;
      return Write(line);
    }
    if (c == '/' && (keyColon_ || first) && start + 1 < line.size()) {
      if (line[start + 1] == '/') return Write(line);
      if (line[start + 1] == '*') {
        // "/*/" holds a "*/" too: it closes what it opens.
        if (line.find("*/", start + 1) == std::string_view::npos) inBlockComment_ = true;
        return Write(line);
      }
    }
    if (token.empty()) return Write(line);
    HandleMessage(line, tokenEnd);
  }

  void HandleMessage(std::string_view line, std::size_t keyEnd) {
    if (!keyColon_ && line[keyEnd - 1] == ':' && commentChar_ == '\0') keyColon_ = true;
    if (keyColon_) {
      std::size_t colon = line.find(':');
      if (colon != std::string_view::npos) keyEnd = colon + 1;
    }
    std::size_t textStart = keyEnd;
    while (textStart < line.size() && IsSpace(line[textStart])) ++textStart;
    if (textStart == line.size()) return Write(line);
    bool quoted = quote_.on && line[textStart] == quote_.ch;
    if (quoted) ++textStart;

    // The message's buffers are kept from message to message.
    Message& message = message_;
    message.quoted = quoted;
    message.joined = message.newlineEscape = false;
    key_.assign(line.substr(0, textStart));  // joining reads on
    if (!Join(line, textStart, &message)) return;
    Write(key_);
    WriteText(message);
  }

  struct Message {
    std::string text;
    bool quoted = false;
    bool joined = false;
    bool newlineEscape = false;
  };

  // Looks for a continuation (a backslash with nothing but whitespace after it)
  // from `pos` on, and notes escaped line ends followed by more text.
  std::size_t FindContinuation(std::string_view text, std::size_t pos, bool* newlineEscape) const {
    while (pos < text.size()) {
      // Only backslashes and the lead bytes of double-byte characters matter.
      if (!anyLead_) {
        pos = backslash_.Next(text, pos);
        if (pos == text.size()) break;
      }
      if (lead_(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size()) {
        pos += 2;
        continue;
      }
      if (text[pos] != '\\') {
        ++pos;
        continue;
      }
      if (pos + 1 < text.size() && (text[pos + 1] == '\\' || text[pos + 1] == '"')) {
        pos += 2;
        continue;
      }
      if (OnlySpaceFrom(text, pos + 1)) return pos;
      if (text[pos + 1] == 'n' && !OnlySpaceFrom(text, pos + 2)) *newlineEscape = true;
      ++pos;
    }
    return std::string_view::npos;
  }

  // Joins the continuation lines of a message into its text. A message that
  // outgrows the work buffer is not joined: its lines go out as they are, not
  // translatable, and the result is false.
  bool Join(std::string_view line, std::size_t textStart, Message* message) {
    std::string& text = message->text;
    text.assign(line.substr(textStart));
    std::size_t scan = 0;
    std::size_t continued = 0;  // lines joined to the first
    bool fits = line.size() < kMessageBuffer;
    while (fits) {
      std::size_t backslash = FindContinuation(text, scan, &message->newlineEscape);
      if (backslash == std::string::npos) return true;
      message->joined = true;
      text.resize(backslash);
      std::string_view next;
      if (!reader_.NextView(&next)) return true;
      progress_.Advance(next.size());
      ++continued;
      scan = text.size();
      text += next;
      fits = textStart + text.size() < kMessageBuffer;
    }
    CopyRefusedMessage(continued, textStart);
    return false;
  }

  // Copies a message too long to join unchanged: the lines read so far, read
  // again from the first, then the continuation lines that remain.
  void CopyRefusedMessage(std::size_t continued, std::size_t textStart) {
    std::string_view line;
    if (!reader_.Seek(lineStart_) || !reader_.NextView(&line)) {
      lost_ = true;
      return;
    }
    Write(line);
    std::string_view last = line.substr(textStart);
    for (std::size_t n = 0; n < continued; ++n) {
      if (!reader_.NextView(&line)) {
        lost_ = true;
        return;
      }
      Write(line);
      last = line;
    }
    CopyRestOfMessage(last);
  }

  // Copies the remaining continuation lines of a refused message unchanged.
  void CopyRestOfMessage(std::string_view last) {
    bool ignored = false;
    if (FindContinuation(last, 0, &ignored) == std::string_view::npos) return;
    std::string_view next;
    while (reader_.NextView(&next)) {
      progress_.Advance(next.size());
      Write(next);
      if (FindContinuation(next, 0, &ignored) == std::string::npos) return;
    }
  }

  // Cuts the joined text into segments at sentence ends, escaped line ends,
  // the closing quote and, in long texts, whitespace.
  void WriteText(const Message& message) {
    std::string_view text = message.text;
    const bool quoted = message.quoted;
    const char q = quote_.ch;
    if (!(quoted && !text.empty() && text[0] == q)) Start(kTranslatable);
    std::size_t newlineCount = 0;
    std::size_t base = 0;  // start of the text not yet written
    std::size_t i = 0;     // position in it
    const bool longTextRule = !message.newlineEscape;
    if (quoted) SetQuoteStops(q);
    while (base + i < text.size()) {
      // Passes over bytes that no rule looks at; whitespace matters only in
      // long texts.
      const Stops& here = stops_[quoted][longTextRule && i > kLongText];
      std::size_t limit = longTextRule && i <= kLongText
                              ? std::min(text.size(), base + kLongText + 1)
                              : text.size();
      std::size_t pos = std::min(here.Next(message.text, base + i), limit);
      i = pos - base;
      if (pos >= text.size()) break;
      if (pos == limit) continue;
      unsigned char b = static_cast<unsigned char>(text[pos]);
      bool doubleByte = lead_(b) && pos + 1 < text.size();

      std::size_t sentenceEnd = std::string_view::npos;
      bool doubleByteEnd = false;
      if (pos + 1 < text.size() && ends_.Match(b, static_cast<unsigned char>(text[pos + 1]))) {
        sentenceEnd = pos + 2;
        doubleByteEnd = true;
      } else if (!doubleByte && (b == '.' || b == '?' || b == '!') && pos + 1 < text.size()) {
        char next = text[pos + 1];
        if (IsSpace(next) || next == ')' || EscapeAt(text, pos + 1, 'n') ||
            EscapeAt(text, pos + 1, 't'))
          sentenceEnd = pos + 1;
      }
      if (sentenceEnd != std::string_view::npos) {
        Cut cut = SentenceCut(text, sentenceEnd, doubleByteEnd, quoted);
        if (cut.at != std::string_view::npos) {
          Write(text.substr(base, cut.at - base));
          if (message.joined && !message.newlineEscape) {
            Start(kNotTranslatable);
            Write("\\\n");
          } else if (cut.afterNewline) {
            Write("\n");
          }
          Start(kTranslatable);
          base = cut.at;
          i = 0;
          continue;
        }
        i += doubleByte ? 2 : 1;
        continue;
      }

      if (b == '\\') {
        char next = pos + 1 < text.size() ? text[pos + 1] : '\0';
        if (pos + 1 < text.size() && (next == '\\' || next == '"' || (quoted && next == q))) {
          i += 2;
          continue;
        }
        if (next == 'n' && pos + 1 < text.size()) {
          std::size_t after = pos + 2;
          while (after < text.size() && IsSpace(text[after])) ++after;
          if (after < text.size() && !(quoted && text[after] == q)) {
            Write(text.substr(base, pos + 2 - base));
            newlineCount += pos + 2 - base;
            Write("\n");
            base = pos + 2;
            i = 0;
            if (newlineCount > kLongText) {
              newlineCount = 0;
              Start(kTranslatable);
            }
            continue;
          }
        }
        ++i;
        continue;
      }
      if (quoted && !doubleByte && text[pos] == q) {
        Write(text.substr(base, pos - base));
        Start(kNotTranslatable);
        base = pos;
        i = 1;
        continue;
      }
      if (i > kLongText && !message.newlineEscape && IsSpace(text[pos])) {
        Write(text.substr(base, pos - base));
        Start(kTranslatable);
        base = pos;
        i = 1;
        continue;
      }
      i += doubleByte ? 2 : 1;
    }
    Write(text.substr(base));
  }

  struct Cut {
    std::size_t at = std::string_view::npos;
    bool afterNewline = false;  // the cut follows an escaped line end
  };

  // Where a sentence ending just before `end` is cut from what follows; no cut
  // when only whitespace and escaped line ends follow, or when a quoted
  // message would lose its closing quote.
  Cut SentenceCut(std::string_view text, std::size_t end, bool doubleByteEnd, bool quoted) const {
    if (end < text.size() && text[end] == ')') {
      ++end;
    } else if (doubleByteEnd && end + 1 < text.size() &&
               static_cast<unsigned char>(text[end]) == 0x81 &&
               static_cast<unsigned char>(text[end + 1]) == 0x6A) {
      end += 2;
    }
    std::size_t p = end;
    while (p < text.size() && IsSpace(text[p])) ++p;
    std::size_t q = p;
    for (;;) {
      if (q < text.size() && IsSpace(text[q])) {
        ++q;
      } else if (EscapeAt(text, q, 'n') || EscapeAt(text, q, 't')) {
        q += 2;
      } else {
        break;
      }
    }
    if (p >= text.size() || q >= text.size()) return {};
    if (quoted && (text[p] == quote_.ch || text[q] == quote_.ch)) return {};
    if (p - end > 2) p = end + 1;  // one blank stays with the sentence
    if (EscapeAt(text, p, 'n')) return {p + 2, true};
    return {p, false};
  }

  exits::ProgressReporter progress_;
  exits::LineReader reader_;
  exits::PassOutput out_;
  Message message_;
  std::string key_;             // the key of the message being joined
  std::int64_t lineStart_ = 0;  // where the line being handled starts
  bool lost_ = false;           // a refused message could not be read again
  std::uint32_t* counter_;
  exits::SegmentNumberText number_;
  int openKind_ = exits::kNoSegment;
  // Bytes at which a rule of the text scan may apply, without and with the
  // quote character, without and with whitespace.
  using Stops = exits::ByteStops;
  Stops stops_[2][2];
  Stops backslash_;  // where a continuation may be
  char quoteStops_ = '\0';

  void SetQuoteStops(char q) {
    if (q == quoteStops_ && q != '\0') return;
    stops_[1][0] = stops_[0][0];
    stops_[1][1] = stops_[0][1];
    stops_[1][0].Add(static_cast<unsigned char>(q));
    stops_[1][1].Add(static_cast<unsigned char>(q));
    quoteStops_ = q;
  }

  platform::LeadByteTable lead_;
  bool anyLead_;
  SentenceEnds ends_;
  char commentChar_ = '\0';
  bool keyColon_ = false;
  bool inBlockComment_ = false;
  QuoteState quote_;
};

}  // namespace

bool ImportCatalogue(std::FILE* in, std::FILE* out, ZEVHWND progressWindow,
                     std::uint32_t* counter) {
  return Importer(in, out, progressWindow, counter).Run();
}

}  // namespace zev::msgcat
