// Names (tags, code sets, languages, directories, keys) are compared without
// regard to letter case throughout the suite. Only ASCII letters fold: bytes
// of double-byte characters and of other code pages stay as they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zev::platform {

inline char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

inline std::string AsciiUpper(std::string text) {
  for (char& c : text) c = AsciiUpper(c);
  return text;
}

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// Whether `prefix` stands at `pos` of `text`.
inline bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view prefix) {
  return pos <= text.size() && text.size() - pos >= prefix.size() &&
         EqualsNoCase(text.substr(pos, prefix.size()), prefix);
}

inline bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return StartsWithNoCase(text, 0, prefix);
}

// Position of `needle` at or after `from`, without regard to case; npos if none.
inline std::size_t FindNoCase(std::string_view text, std::string_view needle,
                              std::size_t from = 0) {
  if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
  const char first = AsciiUpper(needle[0]);
  for (std::size_t at = from; at + needle.size() <= text.size(); ++at)
    if (AsciiUpper(text[at]) == first && StartsWithNoCase(text, at, needle)) return at;
  return std::string_view::npos;
}

}  // namespace zev::platform
