// Writes an answer into the caller's output buffer without passing its end.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace zev::eflnl26w {

class AnswerWriter {
 public:
  AnswerWriter(unsigned char* buffer, std::size_t size) : buffer_(buffer), size_(size) {}

  bool ok() const { return ok_; }
  std::size_t used() const { return used_; }
  std::size_t room() const { return size_ - used_; }

  // Reserves n zero bytes and returns their position (or the end, once full).
  std::size_t Reserve(std::size_t n) {
    if (!Fits(n)) return used_;
    std::memset(buffer_ + used_, 0, n);
    used_ += n;
    return used_ - n;
  }
  void Byte(std::uint8_t value) {
    if (Fits(1)) buffer_[used_++] = value;
  }
  void Word16(std::uint16_t value) {
    if (!Fits(2)) return;
    std::memcpy(buffer_ + used_, &value, 2);
    used_ += 2;
  }
  // A length byte, then the bytes; texts over 255 bytes never come here.
  void Prefixed(std::string_view text) {
    if (text.size() > 255 || !Fits(1 + text.size())) {
      ok_ = false;
      return;
    }
    buffer_[used_++] = static_cast<std::uint8_t>(text.size());
    std::memcpy(buffer_ + used_, text.data(), text.size());
    used_ += text.size();
  }
  void PutByte(std::size_t at, std::uint8_t value) {
    if (ok_ && at < used_) buffer_[at] = value;
  }
  void PutWord16(std::size_t at, std::uint16_t value) {
    if (ok_ && at + 2 <= used_) std::memcpy(buffer_ + at, &value, 2);
  }

 private:
  bool Fits(std::size_t n) {
    if (ok_ && buffer_ != nullptr && n <= size_ - used_) return true;
    ok_ = false;
    return false;
  }
  unsigned char* buffer_;
  std::size_t size_;
  std::size_t used_ = 0;
  bool ok_ = true;
};

}  // namespace zev::eflnl26w
