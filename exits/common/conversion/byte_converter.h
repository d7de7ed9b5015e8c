// glibc's iconv driven one input byte at a time, as the conversion pass
// needs it: each byte's output is known before the next byte is read, so
// that an unconvertible byte can be replaced by a substitute of its own.
#pragma once

#include <iconv.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "zev/exits/code_set_names.h"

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

// An iconv descriptor, closed when it goes out of scope.
class IconvDescriptor {
 public:
  IconvDescriptor() = default;
  IconvDescriptor(const std::string& from, const std::string& to);
  IconvDescriptor(IconvDescriptor&& other) noexcept : cd_(other.cd_) { other.cd_ = kNone(); }
  IconvDescriptor& operator=(IconvDescriptor&& other) noexcept;
  IconvDescriptor(const IconvDescriptor&) = delete;
  IconvDescriptor& operator=(const IconvDescriptor&) = delete;
  ~IconvDescriptor();

  explicit operator bool() const { return cd_ != kNone(); }
  iconv_t get() const { return cd_; }

 private:
  static iconv_t kNone() { return reinterpret_cast<iconv_t>(-1); }
  iconv_t cd_ = kNone();
};

class ByteConverter {
 public:
  // Opens a conversion between two code sets; nothing when iconv knows
  // either not or not this pair. A code set with characters glibc lacks is
  // converted through UTF-32, with those characters put in around iconv.
  static std::optional<ByteConverter> Open(const IconvCodeSet& from, const IconvCodeSet& to);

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
  ByteConverter() = default;
  bool pivot() const { return static_cast<bool>(decoder_); }
  void Reset();
  // Converts one character given as UTF-32 onto the end of `out`; false
  // when the output code set cannot hold it.
  bool Encode(char32_t character, Converted* out);
  void BuildTable();

  IconvDescriptor direct_;   // from -> to
  IconvDescriptor decoder_;  // from -> UTF-32, when extras take part
  IconvDescriptor encoder_;  // UTF-32 -> to
  std::span<const ExtraCharacter> fromExtras_;
  std::span<const ExtraCharacter> toExtras_;
  std::unique_ptr<ConvertedTable> table_;
  // Bytes of a character still incomplete.
  static constexpr std::size_t kMaxPending = 8;
  unsigned char pending_[kMaxPending] = {};
  std::size_t pendingSize_ = 0;
};

}  // namespace zev::exits::conversion
