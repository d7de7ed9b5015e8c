/*
 * Converts between a single-byte code page and UTF-8. The constructor encodes every byte once into
 * a 256-entry table, so decoding is one lookup per byte, while encoding goes back through the code
 * page table for each character.
 */
#include "code_page_codec.h"

namespace zev::eflnl26w {

CodePageCodec::CodePageCodec(const platform::CodePageTable& table) : table_(&table) {
  for (int b = 0; b < 256; ++b) {
    char32_t c = table.ToUnicode(static_cast<unsigned char>(b));
    // Bytes that map to U+FFFD, or to 0 when they are not byte 0, keep size 0 and so make ToUtf8
    // fail.
    if (c == 0xFFFD || (c == 0 && b != 0)) continue;
    std::string encoded;
    platform::AppendUtf8(c, encoded);
    utf8_[b].size = static_cast<unsigned char>(encoded.size());
    encoded.copy(utf8_[b].bytes, encoded.size());
  }
}

bool CodePageCodec::ToUtf8(std::string_view bytes, std::string& out) const {
  out.clear();
  for (char byte : bytes) {
    const Encoded& e = utf8_[static_cast<unsigned char>(byte)];
    if (e.size == 0) return false;
    if (e.size == 1)
      out.push_back(e.bytes[0]);
    else
      out.append(e.bytes, e.size);
  }
  return true;
}

bool CodePageCodec::FromUtf8(std::string_view utf8, std::string& out) const {
  out.clear();
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    auto c = platform::NextUtf8(utf8, pos);
    if (!c) return false;
    // ASCII characters that the page maps to themselves skip the reverse lookup.
    auto byte = *c < 0x80 && table_->ToUnicode(static_cast<unsigned char>(*c)) == *c
                    ? std::optional<unsigned char>(static_cast<unsigned char>(*c))
                    : table_->FromUnicode(*c);
    if (!byte) return false;
    out.push_back(static_cast<char>(*byte));
  }
  return true;
}

}  // namespace zev::eflnl26w
