// glibc's iconv driven one input byte at a time, as the conversion pass
// needs it: each byte's output is known before the next byte is read, so
// that an unconvertible byte can be replaced by a substitute of its own.
#pragma once

#include <iconv.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zev::exits::conversion {

// Room for what one byte can turn into (a shift byte and a character of up
// to four bytes fit several times over).
inline constexpr std::size_t kMaxConverted = 15;

struct Converted {
  std::uint8_t size = 0;
  bool refused = false;  // the converter cannot represent this byte's character
  unsigned char bytes[kMaxConverted] = {};
};

using ConvertedTable = std::array<Converted, 256>;

class ByteConverter {
 public:
  // Opens a conversion between two iconv names; nothing when iconv knows
  // either name not or not this pair.
  static std::optional<ByteConverter> Open(const std::string& from, const std::string& to);

  ByteConverter(ByteConverter&& other) noexcept;
  ByteConverter& operator=(ByteConverter&&) = delete;
  ByteConverter(const ByteConverter&) = delete;
  ByteConverter& operator=(const ByteConverter&) = delete;
  ~ByteConverter();

  // The result for every byte value when it does not depend on the bytes
  // before it (no shift state, every byte a whole character, nothing held
  // back for the end); then converting from the table gives exactly the bytes
  // that converting one byte at a time gives. Null otherwise.
  const ConvertedTable* table() const { return table_.get(); }

  // Converts the next input byte. A byte that begins a character of several
  // bytes, or only shifts, yields nothing and is not refused; the character
  // comes with its last byte.
  void Convert(unsigned char byte, Converted* out);

  // At the end of the input: true when a character was left incomplete (it
  // counts as one unconvertible byte). `shiftBack` receives what returns the
  // output to its initial shift state, if anything.
  bool Finish(Converted* shiftBack);

 private:
  explicit ByteConverter(iconv_t descriptor) : descriptor_(descriptor) {}
  void BuildTable();

  iconv_t descriptor_;
  std::unique_ptr<ConvertedTable> table_;
  // Bytes of a character still incomplete.
  static constexpr std::size_t kMaxPending = 8;
  unsigned char pending_[kMaxPending] = {};
  std::size_t pendingSize_ = 0;
};

}  // namespace zev::exits::conversion
