// The output of a pass, gathered into large pieces before it goes to its
// stream: a pass writes many small pieces (a tag, a few words), and stdio
// would lock and copy for each. A full disk shows at the next piece that
// goes out, so that a long pass can stop there.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace zev::exits {

class PassOutput {
 public:
  explicit PassOutput(std::FILE* out);
  ~PassOutput() { Flush(); }
  PassOutput(const PassOutput&) = delete;
  PassOutput& operator=(const PassOutput&) = delete;

  void Write(std::string_view text) {
    // Most pieces are short: copied here without a call into the C library.
    if (text.size() <= kShort && Room()) {
      CopyShort(buffer_.get() + used_, text.data(), text.size());
      used_ += text.size();
      return;
    }
    WriteLong(text);
  }
  // A piece of at most `most` bytes (kShort at most) formatted in place:
  // `format` writes it at the pointer it is given and returns its length.
  template <typename Format>
  void WriteFormatted(std::size_t most, const Format& format) {
    if (most <= kShort && Room()) {
      used_ += format(buffer_.get() + used_);
      return;
    }
    std::string piece(most, '\0');
    piece.resize(format(piece.data()));
    WriteLong(piece);
  }

  // Text for writers that append to a string (the segment writer); it goes
  // out after everything written before. FlushIfFull() after them.
  std::string* pending() { return &appended_; }
  void FlushIfFull() {
    if (used_ + appended_.size() >= kPieceSize) Flush();
  }
  void Flush();
  // True once the stream has failed: nothing written after would arrive.
  bool failed() const { return failed_; }

 private:
  static constexpr std::size_t kPieceSize = 64 * 1024;
  static constexpr std::size_t kShort = 64;

  // Whether a short piece may go into the buffer: the buffer holds a whole
  // piece and kShort bytes more, and nothing appended waits before it.
  bool Room() const { return used_ < kPieceSize && appended_.empty(); }
  void WriteLong(std::string_view text);

  // Copies up to kShort bytes in a few overlapping moves.
  static void CopyShort(char* to, const char* from, std::size_t n) {
    if (n >= 32) {
      std::memcpy(to, from, 32);
      std::memcpy(to + n - 32, from + n - 32, 32);
    } else if (n >= 16) {
      std::memcpy(to, from, 16);
      std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
      std::memcpy(to, from, 8);
      std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
      to[0] = from[0];
      to[n / 2] = from[n / 2];
      to[n - 1] = from[n - 1];
    }
  }

  std::FILE* out_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  std::string appended_;  // through pending(): after the buffer
  bool failed_ = false;
};

}  // namespace zev::exits
