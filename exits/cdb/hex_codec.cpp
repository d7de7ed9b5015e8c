/*
 * Writes bytes as pairs of upper-case hex digits to a stdio stream, and decodes such pairs back to
 * bytes. HexDecoder hands each finished byte to CountingOutput, which counts written bytes so that
 * one can be found again and rewritten with Patch. A failed write only clears ok_, and writing
 * goes on.
 */
#include "hex_codec.h"

namespace zev::cdb {

bool WriteHex(const unsigned char* bytes, std::size_t count, std::FILE* out) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  char pair[2];
  for (std::size_t i = 0; i < count; ++i) {
    // The high nibble comes first, so 0x3C gives '3' and then 'C'.
    pair[0] = kDigits[bytes[i] >> 4];
    pair[1] = kDigits[bytes[i] & 0x0F];
    if (std::fwrite(pair, 1, 2, out) != 2) return false;
  }
  return true;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

void CountingOutput::Put(unsigned char byte) {
  if (std::putc(byte, out_) == EOF) ok_ = false;
  // The count rises even when putc fails, so later offsets stay the same and only ok_ records the
  // failure.
  ++written_;
}

void CountingOutput::Write(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) ok_ = false;
  written_ += bytes.size();
}

void CountingOutput::Patch(std::uint64_t offset, unsigned char byte) {
  // After the rewrite the stream seeks back to the end, so that later Put and Write calls append.
  if (std::fseek(out_, static_cast<long>(offset), SEEK_SET) != 0 || std::putc(byte, out_) == EOF ||
      std::fseek(out_, 0, SEEK_END) != 0) {
    ok_ = false;
  }
}

void HexDecoder::Put(char c) {
  ++chars_;
  int value = HexDigitValue(c);
  if (high_ < 0) {
    high_ = value;
    return;
  }
  // chars_ is 2 only when a run's first byte is decoded, so this records that byte's offset just
  // before it is written.
  if (chars_ == 2) firstByteAt_ = out_->written();
  out_->Put(static_cast<unsigned char>(high_ << 4 | value));
  high_ = -1;
}

void HexDecoder::End() {
  // A high digit still waiting here is dropped, which is why an odd final character makes no byte.
  high_ = -1;
  chars_ = 0;
}

}  // namespace zev::cdb
