// The output of a pass, gathered into large pieces before it goes to its
// stream: a pass writes many small pieces (a tag, a few words), and stdio
// would lock and copy for each. A full disk shows at the next piece that
// goes out, so that a long pass can stop there.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace zev::exits {

class PassOutput {
 public:
  explicit PassOutput(std::FILE* out) : out_(out) {}
  ~PassOutput() { Flush(); }
  PassOutput(const PassOutput&) = delete;
  PassOutput& operator=(const PassOutput&) = delete;

  void Write(std::string_view text) {
    buffer_.append(text);
    FlushIfFull();
  }
  // The pending text, for writers that append to a string (the segment
  // writer); FlushIfFull() after them.
  std::string* pending() { return &buffer_; }
  void FlushIfFull() {
    if (buffer_.size() >= kPieceSize) Flush();
  }
  void Flush();
  // True once the stream has failed: nothing written after would arrive.
  bool failed() const { return failed_; }

 private:
  static constexpr std::size_t kPieceSize = 64 * 1024;
  std::FILE* out_;
  std::string buffer_;
  bool failed_ = false;
};

}  // namespace zev::exits
