// Bytes as hex digits ("%2.2X") and back. Decoding takes two characters per
// byte, each looked up in "0123456789ABCDEF": any other character, lower-case
// digits included, counts as 0, and a lone character left at the end of a run
// makes no byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace zev::cdb {

bool WriteHex(const unsigned char* bytes, std::size_t count, std::FILE* out);

int HexDigitValue(char c);

// An output that counts the bytes written to it, so that a byte can be found
// again and rewritten later.
class CountingOutput {
 public:
  explicit CountingOutput(std::FILE* out) : out_(out) {}
  void Put(unsigned char byte);
  void Write(std::string_view bytes);
  // Rewrites the byte written at `offset` and goes back to the end.
  void Patch(std::uint64_t offset, unsigned char byte);
  std::uint64_t written() const { return written_; }
  bool ok() const { return ok_; }

 private:
  std::FILE* out_;
  std::uint64_t written_ = 0;
  bool ok_ = true;
};

// Decodes one run of hex characters as they come.
class HexDecoder {
 public:
  explicit HexDecoder(CountingOutput* out) : out_(out) {}
  void Put(char c);
  void Put(std::string_view chars) {
    for (char c : chars) Put(c);
  }
  // Ends the run; the next character starts a new one.
  void End();

  // Characters put since the run began.
  std::uint64_t chars() const { return chars_; }
  // Where the run's first byte was written; valid when chars() >= 2.
  std::uint64_t firstByteAt() const { return firstByteAt_; }

 private:
  CountingOutput* out_;
  int high_ = -1;
  std::uint64_t chars_ = 0;
  std::uint64_t firstByteAt_ = 0;
};

}  // namespace zev::cdb
