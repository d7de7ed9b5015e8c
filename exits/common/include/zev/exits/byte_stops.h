// The bytes a scan over a line stops at, found fast: a few single bytes
// through the C library's strcspn, which looks at many bytes at a time; a
// larger set (lead bytes of a double-byte code page) through a table.
#pragma once

#include <array>
#include <cstring>
#include <string>

namespace zev::exits {

class ByteStops {
 public:
  void Add(unsigned char byte) {
    table_[byte] = true;
    Seal();
  }
  void Remove(unsigned char byte) {
    table_[byte] = false;
    Seal();
  }
  bool operator[](unsigned char byte) const { return table_[byte]; }

  // The first stop at or after `pos` in `text`; text.size() when none.
  std::size_t Next(const std::string& text, std::size_t pos) const {
    const std::size_t size = text.size();
    if (!fewBytes_) {
      while (pos < size && !table_[static_cast<unsigned char>(text[pos])]) ++pos;
      return pos;
    }
    const char* data = text.c_str();
    while (pos < size) {
      pos += std::strcspn(data + pos, reject_.data());
      // strcspn ends at a zero byte too, which may be part of the text.
      if (pos >= size || table_[static_cast<unsigned char>(data[pos])])
        return pos < size ? pos : size;
      ++pos;
    }
    return size;
  }

 private:
  void Seal() {
    std::size_t count = 0;
    for (int b = 1; b < 256 && count < reject_.size(); ++b)
      if (table_[b]) reject_[count++] = static_cast<char>(b);
    fewBytes_ = count < reject_.size() - 1;
    reject_[fewBytes_ ? count : 0] = '\0';
  }

  std::array<bool, 256> table_{};
  std::array<char, 17> reject_{};
  bool fewBytes_ = true;
};

}  // namespace zev::exits
