#include "uim_text.h"

#include <algorithm>

namespace zev::uim {

std::string UpperPrefix(std::string_view text, std::size_t from, std::size_t count) {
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
  return at + 1 < line.size() && line[at] == ':' && IsLetter(line[at + 1]);
}

TagName::TagName(std::string_view line) {
  std::size_t at = SkipBlanks(line, 0) + 1;
  if (at >= line.size()) return;
  size_ = static_cast<std::uint8_t>(std::min(sizeof text_, line.size() - at));
  for (std::size_t i = 0; i < size_; ++i) text_[i] = Upper(line[at + i]);
}

bool IsWhitespaceOnly(std::string_view line) {
  for (char c : line)
    if (!IsWhitespace(c)) return false;
  return true;
}

void TrimLineEnd(std::string* line) {
  std::size_t end = line->size();
  bool hadLineEnd = false;
  while (end > 0 && IsWhitespace((*line)[end - 1])) {
    if ((*line)[end - 1] == '\n') hadLineEnd = true;
    --end;
  }
  line->resize(end);
  if (hadLineEnd) line->push_back('\n');
}

}  // namespace zev::uim
