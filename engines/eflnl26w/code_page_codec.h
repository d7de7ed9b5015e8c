// Words cross the request protocol as bytes of a single-byte code page; the
// dictionaries work in UTF-8. A codec converts between the two.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "zev/platform/code_page_table.h"

namespace zev::eflnl26w {

class CodePageCodec {
 public:
  explicit CodePageCodec(const platform::CodePageTable& table);

  const platform::CodePageTable& table() const { return *table_; }
  // False when a byte stands for nothing in the code page.
  bool ToUtf8(std::string_view bytes, std::string& out) const;
  // False when the code page cannot hold a character (or the text is not
  // UTF-8); `out` then holds what was converted.
  bool FromUtf8(std::string_view utf8, std::string& out) const;

 private:
  const platform::CodePageTable* table_;
  struct Encoded {
    unsigned char size;  // 0: the byte stands for nothing
    char bytes[4];
  };
  std::array<Encoded, 256> utf8_{};
};

}  // namespace zev::eflnl26w
