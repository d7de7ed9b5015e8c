/*
 * Reads the text that follows a tag, unit by unit from the source, until the next tag or ".im"
 * unit, which is upper-cased and pushed back. Comment units starting ".*" are skipped. Each unit
 * has its symbols and message references replaced and is split at newlines. The pieces are joined
 * with one blank, or with none between two double-byte runs. Shift bytes are removed from each
 * piece and rebuilt once over the whole text. In line mode a call returns one source line, and
 * "&CONT." pulls in the next.
 */
#include "text_reader.h"

#include "display_text.h"
#include "uim_tags.h"
#include "uim_text.h"

namespace zev::uimsim {
namespace {

bool EndsReference(char c) {
  return c == ' ' || c == ',' || c == ')' || c == '\n' || c == '\t' || c == '\r';
}

}  // namespace

std::string TextReader::ReplaceSymbols(std::string_view unit, bool lineMode, bool* joinNext) {
  static constexpr struct {
    std::string_view symbol;
    char replacement;
  } kSymbols[] = {
      {"&COLON.", ':'}, {"&AMP.", '&'}, {"&PERIOD.", '.'}, {"&SLR.", '/'}, {"&YUAN.", 'X'}};
  std::string out;
  out.reserve(unit.size());
  for (std::size_t at = 0; at < unit.size();) {
    char c = unit[at];
    if (c != '&') {
      // A lead byte is copied with the byte after it, so a trail byte equal to '&' never starts a
      // symbol.
      std::size_t length = lead_(static_cast<unsigned char>(c)) && at + 1 < unit.size() ? 2 : 1;
      out.append(unit.substr(at, length));
      at += length;
      continue;
    }
    bool replaced = false;
    for (const auto& s : kSymbols) {
      if (uim::StartsWithNoCase(unit, at, s.symbol)) {
        out.push_back(s.replacement);
        at += s.symbol.size();
        replaced = true;
        break;
      }
    }
    if (replaced) continue;
    // "&CONT." counts only at the end of a line; it and the blanks after it are dropped.
    if (lineMode && uim::StartsWithNoCase(unit, at, "&CONT.") && IsBlankText(unit.substr(at + 6))) {
      *joinNext = true;
      break;
    }
    if (messages_ != nullptr && uim::StartsWithNoCase(unit, at, "&MSG(")) {
      std::size_t idStart = at + 5, idEnd = idStart;
      while (idEnd < unit.size() && !EndsReference(unit[idEnd])) ++idEnd;
      std::size_t close = unit.find(')', idEnd);
      bool closed = close != std::string_view::npos && close + 1 < unit.size() &&
                    unit[close + 1] == '.' && unit.find('\n', idEnd) > close;
      // Only a 7-character id closed by ")." on the same line is looked up: "&MSG(ABC1234)." calls
      // Lookup("ABC1234") and resumes after the period. Unknown ids are left as written.
      if (idEnd - idStart == 7 && closed) {
        if (std::optional<std::string> message =
                messages_->Lookup(unit.substr(idStart, idEnd - idStart))) {
          out += *message;
          at = close + 2;
          continue;
        }
      }
    }
    // An '&' that starts no known symbol is copied unchanged.
    out.push_back(c);
    ++at;
  }
  return out;
}

bool TextReader::Read(bool lineMode) {
  text_.clear();
  ref_ = {};
  bool first = true, started = false, endsDoubleByte = false;
  std::string unit;
  for (;;) {
    if (source_.Next(&unit, false) == UnitResult::End) break;
    if (unit.size() >= 2 && unit[0] == '.' && unit[1] == '*') continue;
    // A colon with a letter starts a tag unless it is a phrase tag, which stays part of the text.
    bool tag =
        unit.size() >= 2 && unit[0] == ':' && uim::IsLetter(unit[1]) && !IsPhraseTagAt(unit, 0);
    if (tag || unit.compare(0, 3, ".im") == 0 || unit.compare(0, 3, ".IM") == 0) {
      for (char& ch : unit) ch = uim::Upper(ch);
      source_.PushBack(unit);
      break;
    }
    if (first) {
      // The reference is taken from the first unit that gives text, after any skipped comments.
      ref_ = source_.CurrentRef();
      first = false;
    }
    if (lineMode) {
      // A unit of several lines (a host segment) gives one line now and the
      // rest at the next call.
      std::size_t feed = unit.find('\n');
      if (feed != std::string::npos && !IsBlankText(std::string_view(unit).substr(feed + 1))) {
        source_.PushBack(std::string_view(unit).substr(feed + 1));
        unit.resize(feed);
      }
    }
    bool joinNext = false;
    std::string replaced = ReplaceSymbols(unit, lineMode, &joinNext);
    TrimTrailingWhitespace(&replaced);
    // In line mode a blank line becomes one blank. As the first piece it survives the trimming
    // below, so Read returns true for an empty line.
    if (lineMode && IsBlankText(replaced)) replaced = " ";
    std::size_t at = 0;
    while (at <= replaced.size()) {
      std::size_t feed = replaced.find('\n', at);
      if (feed == std::string::npos) feed = replaced.size();
      std::string piece = replaced.substr(at, feed - at);
      at = feed + 1;
      RemoveShiftBytes(&piece);
      // After the first piece, leading blanks are dropped and a single separator is added below;
      // only the first piece keeps its indentation.
      if (started)
        piece.erase(0, piece.find_first_not_of(' ') == std::string::npos
                           ? piece.size()
                           : piece.find_first_not_of(' '));
      if (!(lineMode && piece == " ")) TrimTrailingWhitespace(&piece);
      if (piece.empty()) continue;
      bool startsDoubleByte = lead_(static_cast<unsigned char>(piece[0])) && piece.size() > 1;
      // Two double-byte runs are joined directly, with no blank between them.
      if (started && !text_.empty() && text_.back() != ' ' && !(endsDoubleByte && startsDoubleByte))
        text_.push_back(' ');
      text_ += piece;
      endsDoubleByte = EndsWithDoubleByte(piece, lead_);
      started = true;
    }
    // Line mode stops after one unit unless that unit ended with "&CONT.".
    if (lineMode && !joinNext) break;
  }
  if (text_.empty()) return false;
  // Shift bytes are put back around the double-byte runs of the joined text.
  text_ = WithShiftRuns(text_, lead_);
  return true;
}

}  // namespace zev::uimsim
