/*
 * Byte-level helpers for UIM lines: upper-casing, skipping blanks, recognising tag and whitespace
 * lines, taking a tag's name, and trimming trailing whitespace while keeping a single line feed.
 */
#include "uim_text.h"

#include <algorithm>

namespace zev::uim {

std::string UpperPrefix(std::string_view text, std::size_t from, std::size_t count) {
  // Starting past the end gives an empty string, which spares substr its out_of_range throw.
  if (from >= text.size()) return {};
  std::string out(text.substr(from, count));
  for (char& c : out) c = Upper(c);
  return out;
}

std::size_t SkipBlanks(std::string_view text, std::size_t from) {
  while (from < text.size() && IsBlank(text[from])) ++from;
  return from;
}

bool IsTagLine(std::string_view line) {
  std::size_t at = SkipBlanks(line, 0);
  // Two bytes must remain from the first non-blank, so a lone ":" is not a tag line.
  return at + 1 < line.size() && line[at] == ':' && IsLetter(line[at + 1]);
}

TagName::TagName(std::string_view line) {
  // The colon is taken to be the first non-blank byte, and +1 steps past it.
  std::size_t at = SkipBlanks(line, 0) + 1;
  if (at >= line.size()) return;
  // Up to eight bytes are taken as they stand, periods included: ":H1.Title" gives "H1.TITLE".
  size_ = static_cast<std::uint8_t>(std::min(sizeof text_, line.size() - at));
  for (std::size_t i = 0; i < size_; ++i) text_[i] = Upper(line[at + i]);
}

bool IsWhitespaceOnly(std::string_view line) {
  for (char c : line)
    if (!IsWhitespace(c)) return false;
  return true;
}

namespace {

// The length of `line` without its trailing whitespace, and whether a line
// feed was among what goes.
std::size_t TrimmedLength(std::string_view line, bool* hadLineEnd) {
  std::size_t end = line.size();
  *hadLineEnd = false;
  // "ab \r\n" keeps "ab", and a line feed was seen, so the result is "ab\n".
  while (end > 0 && IsWhitespace(line[end - 1])) {
    if (line[end - 1] == '\n') *hadLineEnd = true;
    --end;
  }
  return end;
}

}  // namespace

void TrimLineEnd(std::string* line) {
  bool hadLineEnd = false;
  line->resize(TrimmedLength(*line, &hadLineEnd));
  // Several trailing line feeds collapse to one.
  if (hadLineEnd) line->push_back('\n');
}

void AppendTrimmed(std::string* out, std::string_view line) {
  bool hadLineEnd = false;
  out->append(line.data(), TrimmedLength(line, &hadLineEnd));
  if (hadLineEnd) out->push_back('\n');
}

}  // namespace zev::uim
