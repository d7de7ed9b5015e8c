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
#include <vector>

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

  // Runs: converting many bytes in one go, with exactly the result of
  // converting them one at a time. Call before converting anything; false
  // when the code sets cannot be opened for it.
  bool EnableRuns();
  // Why DecodeRun stopped.
  enum class RunStop {
    kEnd,       // every byte given was taken
    kFull,      // `characters` is full
    kOneByOne,  // the next byte must go through Convert: it does not start a
                // convertible character, or its character runs past the end
  };
  // Decodes the whole characters at the start of `in` into `characters`, as
  // many as fit; the number of bytes taken. Only between
  // characters (nothing pending).
  std::size_t DecodeRun(const unsigned char* in, std::size_t size, char32_t* characters,
                        std::size_t room, std::size_t* count, RunStop* stop);
  // Converts one decoded character as Convert would: its bytes, or a refusal.
  void EncodeCharacter(char32_t character, Converted* out) {
    out->size = 0;
    out->refused = !EncodeInto(character, out);
  }
  bool pending() const { return pendingSize_ != 0; }

  // What a character of the basic plane is encoded as, found once. Usable
  // while the encoder is in its initial state: such a character leaves it
  // there (encoding it twice gives the same bytes twice, and nothing is owed
  // at the end), so a stateless output code set never leaves the cache.
  struct CachedCharacter {
    enum : std::uint8_t { kUnknown, kCached, kRefused, kUncacheable };
    std::uint8_t state = kUnknown;
    std::uint8_t size = 0;  // at least 1 when cached
    unsigned char bytes[6] = {};
  };
  // The cached bytes of a character, when EncodeCharacter would give them
  // now; null when it must be asked.
  const CachedCharacter* Ready(char32_t character) const {
    if (!encoderInitial_ || character >= cache_.size()) return nullptr;
    const CachedCharacter& entry = cache_[character];
    return entry.state == CachedCharacter::kCached ? &entry : nullptr;
  }

 private:
  ByteConverter() = default;
  bool pivot() const { return static_cast<bool>(decoder_); }
  bool OpenPivot(const IconvCodeSet& from, const IconvCodeSet& to);
  void Reset();
  // Converts one character given as UTF-32 onto the end of `out`; false
  // when the output code set cannot hold it.
  bool EncodeInto(char32_t character, Converted* out);
  bool EncodeWithEncoder(char32_t character, Converted* out);
  void BuildTable();

  const CachedCharacter& Cached(char32_t character);

  IconvDescriptor direct_;   // from -> to
  IconvDescriptor decoder_;  // from -> UTF-32, for extras and for runs
  IconvDescriptor encoder_;  // UTF-32 -> to
  IconvDescriptor probe_;    // UTF-32 -> to, finds what a character is on its own
  std::span<const ExtraCharacter> fromExtras_;
  std::span<const ExtraCharacter> toExtras_;
  std::unique_ptr<ConvertedTable> table_;
  std::vector<CachedCharacter> cache_;  // by character, for runs
  bool encoderInitial_ = true;          // nothing has gone through encoder_ yet
  IconvCodeSet fromSet_;
  IconvCodeSet toSet_;
  // Bytes of a character still incomplete.
  static constexpr std::size_t kMaxPending = 8;
  unsigned char pending_[kMaxPending] = {};
  std::size_t pendingSize_ = 0;
};

}  // namespace zev::exits::conversion
