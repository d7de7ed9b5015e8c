// Byte-level helpers for UIM source lines, shared by the passes of the exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "zev/platform/text_case.h"

namespace zev::uim {

inline bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
inline bool IsWhitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
inline bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
inline char Upper(char c) {
  return platform::AsciiUpper(c);
}

using platform::FindNoCase;
using platform::StartsWithNoCase;

// Up to `count` bytes of `text` from `from`, in upper case.
std::string UpperPrefix(std::string_view text, std::size_t from, std::size_t count);

std::size_t SkipBlanks(std::string_view text, std::size_t from);

// A tag line: its first non-blank character is ":" followed by a letter.
bool IsTagLine(std::string_view line);

// The tag name of a tag line: up to 8 characters after the colon, upper case.
// Held in place, as every tag line asks for it.
class TagName {
 public:
  TagName() = default;
  explicit TagName(std::string_view line);
  operator std::string_view() const { return {text_, size_}; }  // NOLINT: a name is its text
  bool starts_with(std::string_view prefix) const {
    return std::string_view(*this).starts_with(prefix);
  }

 private:
  char text_[8] = {};
  std::uint8_t size_ = 0;
};
inline TagName TagLineName(std::string_view line) {
  return TagName(line);
}

inline bool IsCommentLine(std::string_view line) {
  return line.size() >= 2 && line[0] == '.' && line[1] == '*';
}

// True when the line holds nothing but whitespace (or nothing).
bool IsWhitespaceOnly(std::string_view line);

// Removes trailing whitespace; when a line feed was among it, ends the text
// with one line feed again.
void TrimLineEnd(std::string* line);
// The same trimming, with the trimmed line appended to `out`.
void AppendTrimmed(std::string* out, std::string_view line);

}  // namespace zev::uim
