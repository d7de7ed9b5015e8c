// Reading DDS statements by their fixed columns, and the text rules of the
// tagged DDS source: blank protection and quotes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "zev/platform/code_page.h"

namespace zev::dds {

// The byte that stands for a blank the workbench must not trim or join.
inline constexpr char kBlankProtect = '\x16';

// Column `column` (1-based) of a line; a blank beyond its end.
inline char Column(std::string_view line, std::size_t column) {
  return column - 1 < line.size() && line[column - 1] != '\n' ? line[column - 1] : ' ';
}

// Whether columns `first` to `last` (1-based) are all blank.
bool ColumnsBlank(std::string_view line, std::size_t first, std::size_t last);

// The decimal number in columns `first` to `last`, blanks ignored; `fallback`
// when there is no digit, or when anything else stands there.
int ColumnsNumber(std::string_view line, std::size_t first, std::size_t last, int fallback);

inline bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Removes trailing white space, but not to the left of `keep`.
void TrimRight(std::string* text, std::size_t keep = 0);

// Leading and trailing blanks and every run of two or more blanks become
// kBlankProtect; single blanks between words stay; a text of blanks only is
// left as it is. Bytes of double-byte characters are not touched.
void ProtectBlanks(std::string* text, const platform::LeadByteTable& lead);

// Every kBlankProtect that is not part of a double-byte character becomes a
// blank.
void UnprotectBlanks(std::string* text, const platform::LeadByteTable& lead);

// Every quote that is not part of a double-byte character, doubled.
void DoubleQuotes(std::string* text, const platform::LeadByteTable& lead);

// Whether a text holds blanks only (an empty text counts).
bool AllBlank(std::string_view text);

}  // namespace zev::dds
