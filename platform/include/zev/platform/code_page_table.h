// The characters of single-byte code pages: what each byte stands for in
// Unicode, the way back, and letter case. Tables are read from glibc's iconv
// once per page and kept for the life of the process.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zev/platform/api.h"

namespace zev::platform {

// Unicode letter case and classes, independent of the process's locale.
ZEV_PLATFORM_API char32_t UnicodeLower(char32_t c);
ZEV_PLATFORM_API char32_t UnicodeUpper(char32_t c);
ZEV_PLATFORM_API bool IsUnicodeLetter(char32_t c);
ZEV_PLATFORM_API bool IsUnicodeDigit(char32_t c);

// Appends the UTF-8 form of a character.
ZEV_PLATFORM_API void AppendUtf8(char32_t c, std::string& out);
// Decodes the UTF-8 character at text[pos] and moves pos past it; nothing
// for a malformed or cut sequence (pos is left where it was).
ZEV_PLATFORM_API std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& pos);

class ZEV_PLATFORM_API CodePageTable {
 public:
  // The table of a single-byte code page ("CP437", "CP850", ...; 819 is
  // ISO-8859-1); nothing for a double-byte page or one iconv does not know.
  static const CodePageTable* ForCodePage(int codePage);
  // The table of a single-byte character set by its iconv name.
  static const CodePageTable* ForCharset(std::string_view iconvName);
  // A table handed in by a caller: the UCS-2 value of each byte.
  static CodePageTable FromUcs2(const std::array<std::uint16_t, 256>& ucs2);

  // The character a byte stands for; U+FFFD for a byte the page leaves
  // undefined.
  char32_t ToUnicode(unsigned char byte) const { return unicode_[byte]; }
  // The byte of a character, or nothing when the page cannot hold it.
  std::optional<unsigned char> FromUnicode(char32_t c) const;
  unsigned char Lower(unsigned char byte) const { return lower_[byte]; }
  unsigned char Upper(unsigned char byte) const { return upper_[byte]; }
  bool IsLetter(unsigned char byte) const { return letter_[byte]; }
  bool IsDigit(unsigned char byte) const { return digit_[byte]; }
  // The UCS-2 form of the table (characters beyond U+FFFF become U+FFFD).
  std::array<std::uint16_t, 256> Ucs2() const;

 private:
  explicit CodePageTable(const std::array<char32_t, 256>& unicode);
  std::array<char32_t, 256> unicode_{};
  std::array<unsigned char, 256> lower_{};
  std::array<unsigned char, 256> upper_{};
  std::array<bool, 256> letter_{};
  std::array<bool, 256> digit_{};
  // (character, byte), sorted by character, for the way back.
  std::vector<std::pair<char32_t, unsigned char>> reverse_;
};

}  // namespace zev::platform
