// Reading a text file line by line. Lines come whole, whatever their length,
// with their line feed and with every byte they hold (NUL included), so that
// a pass that writes lines back loses nothing and never splits a line or a
// double-byte character.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace zev::exits {

class LineReader {
 public:
  explicit LineReader(std::FILE* file);

  // The next line, ending in its line feed (the last line of a file may have
  // none). False at the end of the input or on a read error.
  bool Next(std::string* line);
  // The same line as a view, without copying it when it lies whole in the
  // read buffer. The view stays valid until the next call of Next, NextView
  // or Seek.
  bool NextView(std::string_view* line);

  // Position of the next line, and a return to a position taken from Tell(),
  // for passes that look ahead.
  std::int64_t Tell() const { return bufferStart_ + static_cast<std::int64_t>(begin_); }
  bool Seek(std::int64_t position);

 private:
  bool Fill();

  std::FILE* file_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::int64_t bufferStart_ = 0;
  bool atEnd_ = false;
  std::string spill_;  // a line that crosses the end of the buffer
};

}  // namespace zev::exits
