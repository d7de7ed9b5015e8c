/*
 * Decodes the engine's text in the process's ANSI code page into Unicode characters one at a time,
 * and converts it to and from UTF-8. Ansi() builds one CharDecoder per code page and keeps it for
 * the life of the process. Each decoder precomputes a 256-entry table for single bytes and
 * converts lead-byte pairs of double-byte code pages on demand. When the code page is UTF-8, text
 * passes straight through. Free functions classify the decoded characters and encode them back as
 * UTF-8.
 */
#include "code_page_text.h"

#include <map>
#include <memory>
#include <mutex>

#include "zev/platform/code_page.h"
#include "zev/workbench/text_encoding.h"

namespace zev::intrnplw {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One character of UTF-8 at `pos`; a bad sequence gives the replacement
// character for one byte.
CharDecoder::Char DecodeUtf8(std::string_view s, std::size_t pos) {
  auto b = static_cast<unsigned char>(s[pos]);
  if (b < 0x80) return {b, 1};
  // Continuation bytes 0x80–0xBF cannot start a character and get length 0. The lead byte keeps 5,
  // 4 or 3 payload bits for lengths 2, 3 or 4.
  int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
  if (length == 0 || pos + static_cast<std::size_t>(length) > s.size()) return {kReplacement, 1};
  char32_t code = b & (0x3F >> (length - 1));
  for (int i = 1; i < length; ++i) {
    auto c = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(i)]);
    if ((c & 0xC0) != 0x80) return {kReplacement, 1};
    // For "é" (C3 A9): code starts at 0xC3 & 0x1F = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    code = (code << 6) | (c & 0x3F);
  }
  return {code, length};
}

}  // namespace

CharDecoder::CharDecoder(int codePage) : codePage_(codePage) {
  utf8_ = codePage == 65001;
  doubleByte_ = !utf8_ && platform::IsDoubleByteCodePage(codePage);
  // Bytes below 0x80 map to themselves. For UTF-8 every entry is filled the same way but is never
  // read, because At decodes UTF-8 directly. Other bytes are converted one at a time, and a failed
  // conversion leaves the replacement character.
  for (int b = 0; b < 256; ++b) {
    if (b < 0x80 || utf8_) {
      single_[static_cast<std::size_t>(b)] = static_cast<char32_t>(b);
      continue;
    }
    std::string utf8, error;
    char byte = static_cast<char>(b);
    bool ok = workbench::CodePageToUtf8(codePage, std::string_view(&byte, 1), &utf8, &error);
    single_[static_cast<std::size_t>(b)] =
        ok && !utf8.empty() ? DecodeUtf8(utf8, 0).code : kReplacement;
  }
}

const CharDecoder& CharDecoder::Ansi() {
  static std::mutex mutex;
  static std::map<int, std::unique_ptr<CharDecoder>> decoders;
  int codePage = platform::AnsiCodePage();
  std::lock_guard lock(mutex);
  // Decoders live in the static map and are never removed, so the returned reference stays valid
  // after the lock is released.
  auto& slot = decoders[codePage];
  if (!slot) slot = std::make_unique<CharDecoder>(codePage);
  return *slot;
}

CharDecoder::Char CharDecoder::At(std::string_view text, std::size_t pos) const {
  if (utf8_) return DecodeUtf8(text, pos);
  auto b = static_cast<unsigned char>(text[pos]);
  // A lead byte is converted together with the byte after it and counts as two bytes, even when
  // the conversion fails. A lead byte at the very end of the text falls back to the single-byte
  // table.
  if (doubleByte_ && platform::IsLeadByteInCodePage(codePage_, b) && pos + 1 < text.size()) {
    std::string utf8, error;
    if (workbench::CodePageToUtf8(codePage_, text.substr(pos, 2), &utf8, &error) && !utf8.empty())
      return {DecodeUtf8(utf8, 0).code, 2};
    return {kReplacement, 2};
  }
  return {single_[b], 1};
}

std::string CharDecoder::ToUtf8(std::string_view bytes) const {
  // UTF-8 input is returned unchanged, without being checked.
  if (utf8_) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    Char c = At(bytes, pos);
    AppendUtf8(c.code, &out);
    pos += static_cast<std::size_t>(c.length);
  }
  return out;
}

bool CharDecoder::FromUtf8(std::string_view utf8, std::string* bytes) const {
  if (utf8_) {
    bytes->assign(utf8);
    return true;
  }
  std::string error;
  return workbench::Utf8ToCodePage(codePage_, utf8, bytes, &error);
}

bool IsLetter(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  // Below 0xC0, only the ASCII letters and the three listed characters count as letters.
  if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA;
  if (c == 0xD7 || c == 0xF7) return false;
  if (c <= 0x24F) return true;                // Latin
  if (c >= 0x370 && c <= 0x52F) return true;  // Greek, Cyrillic
  // Everything from 0x3040 up counts as a letter. Characters from 0x250 to 0x36F and from 0x530 to
  // 0x303F count as neither.
  return c >= 0x3040 && c != kReplacement;    // scripts written without spaces
}

bool IsDigit(char32_t c) {
  return c >= '0' && c <= '9';
}

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == 0xA0 || c == '\r' || c == '\n';
}

bool IsApostrophe(char32_t c) {
  return c == '\'' || c == 0x2019 || c == 0x2018 || c == 0x2BC;
}

// IsUpper and IsLower recognise only ASCII and Latin-1 letters; letters of other scripts are
// neither upper nor lower case here.
bool IsUpper(char32_t c) {
  if (c >= 'A' && c <= 'Z') return true;
  return c >= 0xC0 && c <= 0xDE && c != 0xD7;
}

bool IsLower(char32_t c) {
  if (c >= 'a' && c <= 'z') return true;
  return c >= 0xDF && c <= 0xFF && c != 0xF7;
}

// For example, 0xE9 is written as 0xC3 0xA9.
void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace zev::intrnplw
