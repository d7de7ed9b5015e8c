// Line-oriented reading with a fixed line buffer: a physical line longer than
// the buffer holds comes in several pieces. Each piece says whether it starts
// or ends its physical line, so that a pass can treat the pieces as lines
// without losing or doubling a byte at a piece boundary. A double-byte
// character is never cut in two, and zero bytes in binary input are kept.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "zev/exits/line_reader.h"
#include "zev/platform/code_page.h"

namespace zev::exits {

inline constexpr std::size_t kLineBufferSize = 4096;

struct LinePiece {
  std::string_view text;     // the bytes, with the line feed when the piece ends with one
  std::uint64_t offset = 0;  // where the piece starts in the input
  bool startsLine = true;    // the first piece of its physical line
  bool endsLine = true;      // ends with a line feed, or at the end of the input
  bool hasLineEnd() const { return !text.empty() && text.back() == '\n'; }
  std::uint64_t end() const { return offset + text.size(); }
};

class LinePieceReader {
 public:
  // Pieces hold at most bufferSize - 1 bytes, as a C line buffer of that
  // size would. `lead` decides which bytes open a double-byte character.
  explicit LinePieceReader(std::FILE* in, std::size_t bufferSize = kLineBufferSize,
                           const platform::LeadByteTable& lead = platform::AnsiLeadBytes());

  // The next piece; false at the end of the input or on a read error. The
  // piece's text stays valid until the next call.
  bool Next(LinePiece* piece);

  // Continues reading at `offset`, which must be where a physical line starts.
  bool Seek(std::uint64_t offset);

  std::uint64_t position() const { return position_; }
  bool failed() const { return failed_; }

 private:
  std::FILE* in_;
  LineReader lines_;
  platform::LeadByteTable lead_;
  bool anyLead_;
  std::size_t capacity_;
  std::string_view line_;    // the physical line the pieces are cut from
  std::size_t linePos_ = 0;  // where the next piece starts in it
  std::uint64_t position_ = 0;
  bool failed_ = false;
};

}  // namespace zev::exits
