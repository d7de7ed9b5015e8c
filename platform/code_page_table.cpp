/*
 * Builds 256-entry byte-to-Unicode tables for single-byte character sets by asking iconv what each
 * byte converts to, and keeps one table per charset name for the life of the process. CachedTable
 * gathers the mapping, FromUcs2 widens it, and the constructor derives the rest. The constructor
 * first fills and sorts reverse_, then uses FromUnicode on it to give each byte a lower-case byte,
 * an upper-case byte and letter and digit flags, taken from the glibc C.UTF-8 locale. Free helpers
 * do case mapping, character classes and UTF-8 encoding and decoding.
 */
#include "zev/platform/code_page_table.h"

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "zev/platform/code_page.h"

namespace zev::platform {
namespace {

// Marks a byte with no mapping; the constructor leaves such bytes out of the reverse lookup.
constexpr char32_t kUndefined = 0xFFFD;

// Case and classes come from glibc's C.UTF-8 locale, which holds the whole
// of Unicode whatever locale the process runs in.
locale_t UnicodeLocale() {
  // Created once and never freed. If newlocale fails this holds a null locale_t, and every caller
  // falls back to ASCII-only behaviour.
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  return locale;
}

// What one byte stands for in a character set, through iconv.
char32_t ConvertByte(iconv_t cd, unsigned char byte) {
  // Resets the conversion state so that a shift state left by the previous byte does not change
  // how this byte converts.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in[1] = {static_cast<char>(byte)};
  unsigned char out[8] = {};
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof out;
  // A byte counts only if it converts cleanly into exactly one UTF-32LE unit of 4 bytes. An error,
  // an unconsumed input byte, no output at all or two characters all give kUndefined.
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
      inLeft != 0 || sizeof out - outLeft != 4)
    return kUndefined;
  // Assembles the little-endian unit: output bytes E9 00 00 00 give U+00E9.
  return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

// Held for a whole table build, so two threads asking for the same charset build it only once.
std::mutex gTablesMutex;

const CodePageTable* CachedTable(const std::string& iconvName) {
  // Entries are never erased and unique_ptr keeps each table at a fixed address, so returned
  // pointers stay valid until exit.
  static std::map<std::string, std::unique_ptr<CodePageTable>> tables;
  std::lock_guard<std::mutex> lock(gTablesMutex);
  auto found = tables.find(iconvName);
  if (found != tables.end()) return found->second.get();
  // The slot is created before iconv_open. When the charset cannot be opened the slot stays null,
  // so later calls find it and return nullptr without trying iconv again.
  std::unique_ptr<CodePageTable>& slot = tables[iconvName];
  iconv_t cd = iconv_open("UTF-32LE", iconvName.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  // Characters beyond the first plane do not occur in single-byte pages.
  std::array<std::uint16_t, 256> ucs2{};
  for (int b = 0; b < 256; ++b) {
    char32_t c = ConvertByte(cd, static_cast<unsigned char>(b));
    // Values above U+FFFF cannot fit the 16-bit table and become kUndefined.
    ucs2[b] = c > 0xFFFF ? kUndefined : static_cast<std::uint16_t>(c);
  }
  iconv_close(cd);
  slot = std::make_unique<CodePageTable>(CodePageTable::FromUcs2(ucs2));
  return slot.get();
}

}  // namespace

char32_t UnicodeLower(char32_t c) {
  // ASCII is handled without the locale: 'A' (0x41) + 32 gives 'a' (0x61).
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
  locale_t locale = UnicodeLocale();
  // Without the locale, non-ASCII characters come back unchanged.
  return locale == locale_t{} ? c
                              : static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale));
}

char32_t UnicodeUpper(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 32 : c;
  locale_t locale = UnicodeLocale();
  return locale == locale_t{} ? c
                              : static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), locale));
}

bool IsUnicodeLetter(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  locale_t locale = UnicodeLocale();
  // A character counts as a letter only if the locale calls it alphabetic and does not also class
  // it as a digit.
  return locale != locale_t{} && iswalpha_l(static_cast<wint_t>(c), locale) &&
         !iswdigit_l(static_cast<wint_t>(c), locale);
}

bool IsUnicodeDigit(char32_t c) {
  // Only ASCII 0 to 9 count, so digits of other scripts are not digits here.
  return c >= '0' && c <= '9';
}

// Encodes one code point in 1 to 4 bytes. For example U+00E9 gives 0xC0|0x3 = 0xC3, then 0x80|0x29
// = 0xA9.
void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Decodes one character at pos and advances pos only on success. On malformed input pos stays put,
// so a caller can tell it apart from the end of the text by checking pos against the size.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& pos) {
  if (pos >= text.size()) return std::nullopt;
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t extra;
  char32_t c;
  char32_t least;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, c = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, c = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, c = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  // At least extra + 1 bytes must remain: a three-byte lead such as 0xE2 needs pos + 2 to be
  // inside the text.
  if (text.size() - pos <= extra) return std::nullopt;
  for (std::size_t i = 1; i <= extra; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return std::nullopt;
    c = c << 6 | (byte(pos + i) & 0x3F);
  }
  // Rejects overlong forms (0xC0 0x80 decodes to 0, which is below 0x80), values past U+10FFFF and
  // UTF-16 surrogates.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  pos += extra + 1;
  return c;
}

const CodePageTable* CodePageTable::ForCodePage(int codePage) {
  // Non-positive and double-byte pages have no table, and neither does 65001. 819 goes to the
  // iconv name ISO-8859-1, and any other page becomes "CP" plus its number, e.g. 1252 gives
  // "CP1252".
  if (codePage <= 0 || IsDoubleByteCodePage(codePage)) return nullptr;
  if (codePage == 819) return ForCharset("ISO-8859-1");
  if (codePage == 65001) return nullptr;
  return ForCharset("CP" + std::to_string(codePage));
}

const CodePageTable* CodePageTable::ForCharset(std::string_view iconvName) {
  return CachedTable(std::string(iconvName));
}

CodePageTable CodePageTable::FromUcs2(const std::array<std::uint16_t, 256>& ucs2) {
  std::array<char32_t, 256> unicode{};
  for (int b = 0; b < 256; ++b) unicode[b] = ucs2[b];
  return CodePageTable(unicode);
}

// Pairs each defined byte with its code point. Only byte 0 may claim U+0000, so another byte that
// iconv mapped to 0 cannot shadow it. The stable sort keeps equal code points in ascending byte
// order, so lookups find the lowest byte.
CodePageTable::CodePageTable(const std::array<char32_t, 256>& unicode) : unicode_(unicode) {
  for (int b = 0; b < 256; ++b)
    if (unicode_[b] != kUndefined && (unicode_[b] != 0 || b == 0))
      reverse_.emplace_back(unicode_[b], static_cast<unsigned char>(b));
  // The first byte of a character wins when a page holds it twice.
  std::stable_sort(reverse_.begin(), reverse_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (int b = 0; b < 256; ++b) {
    auto byte = static_cast<unsigned char>(b);
    // Case mapping stays inside the page. When the other case of a character has no byte here, or
    // the byte is undefined, the byte maps to itself.
    lower_[b] = FromUnicode(UnicodeLower(unicode_[b])).value_or(byte);
    upper_[b] = FromUnicode(UnicodeUpper(unicode_[b])).value_or(byte);
    letter_[b] = IsUnicodeLetter(unicode_[b]);
    digit_[b] = IsUnicodeDigit(unicode_[b]);
  }
}

// Binary search that relies on reverse_ staying sorted by code point, as the constructor leaves
// it.
std::optional<unsigned char> CodePageTable::FromUnicode(char32_t c) const {
  auto found =
      std::lower_bound(reverse_.begin(), reverse_.end(), c,
                       [](const auto& entry, char32_t value) { return entry.first < value; });
  if (found == reverse_.end() || found->first != c) return std::nullopt;
  return found->second;
}

// Inverse of FromUcs2; any value above U+FFFF becomes U+FFFD.
std::array<std::uint16_t, 256> CodePageTable::Ucs2() const {
  std::array<std::uint16_t, 256> ucs2{};
  for (int b = 0; b < 256; ++b)
    ucs2[b] = unicode_[b] > 0xFFFF ? 0xFFFD : static_cast<std::uint16_t>(unicode_[b]);
  return ucs2;
}

}  // namespace zev::platform
