#include "byte_converter.h"

#include <cerrno>
#include <cstring>

namespace zev::exits::conversion {
namespace {

const std::size_t kIconvError = static_cast<std::size_t>(-1);
// glibc's own character form (UCS-4 in the machine's byte order): one step
// from and to any code set, where UTF-32LE would add a step of its own.
constexpr const char* kPivot = "WCHAR_T";
static_assert(sizeof(wchar_t) == sizeof(char32_t), "WCHAR_T holds a character in four bytes");

// Runs iconv over `in`; `*inLeft` says how much of it was not taken.
std::size_t Run(iconv_t cd, unsigned char* in, std::size_t* inLeft, unsigned char* out,
                std::size_t* outLeft) {
  char* inPtr = reinterpret_cast<char*>(in);
  char* outPtr = reinterpret_cast<char*>(out);
  return iconv(cd, &inPtr, inLeft, &outPtr, outLeft);
}

// Writes what returns `cd` to its initial state; false when it failed.
bool Flush(iconv_t cd, Converted* out) {
  char* outPtr = reinterpret_cast<char*>(out->bytes + out->size);
  std::size_t outLeft = kMaxConverted - out->size;
  std::size_t result = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  out->size = static_cast<std::uint8_t>(kMaxConverted - outLeft);
  return result != kIconvError;
}

char32_t ReadCharacter(const unsigned char* bytes) {
  char32_t character;
  std::memcpy(&character, bytes, sizeof character);
  return character;
}

}  // namespace

IconvDescriptor::IconvDescriptor(const std::string& from, const std::string& to)
    : cd_(iconv_open(to.c_str(), from.c_str())) {}

IconvDescriptor& IconvDescriptor::operator=(IconvDescriptor&& other) noexcept {
  if (this != &other) {
    if (cd_ != kNone()) iconv_close(cd_);
    cd_ = other.cd_;
    other.cd_ = kNone();
  }
  return *this;
}

IconvDescriptor::~IconvDescriptor() {
  if (cd_ != kNone()) iconv_close(cd_);
}

std::optional<ByteConverter> ByteConverter::Open(const IconvCodeSet& from, const IconvCodeSet& to) {
  ByteConverter converter;
  converter.fromSet_ = from;
  converter.toSet_ = to;
  if (from.extras.empty() && to.extras.empty()) {
    converter.direct_ = IconvDescriptor(from.name, to.name);
    if (!converter.direct_) return std::nullopt;
  } else if (!converter.OpenPivot(from, to)) {
    return std::nullopt;
  }
  converter.BuildTable();
  return converter;
}

bool ByteConverter::OpenPivot(const IconvCodeSet& from, const IconvCodeSet& to) {
  decoder_ = IconvDescriptor(from.name, kPivot);
  encoder_ = IconvDescriptor(kPivot, to.name);
  fromExtras_ = from.extras;
  toExtras_ = to.extras;
  return decoder_ && encoder_;
}

void ByteConverter::Reset() {
  for (const IconvDescriptor* d : {&direct_, &decoder_, &encoder_})
    if (*d) iconv(d->get(), nullptr, nullptr, nullptr, nullptr);
  pendingSize_ = 0;
  encoderInitial_ = true;
}

bool ByteConverter::EnableRuns() {
  // Runs decode and encode apart, with the same descriptors as Convert, so
  // that both leave the same state for each other.
  if (!pivot() && !OpenPivot(fromSet_, toSet_)) return false;
  probe_ = IconvDescriptor(kPivot, toSet_.name);
  if (!probe_) return false;
  direct_ = IconvDescriptor();
  cache_.assign(0x10000, CachedCharacter{});
  Reset();
  return true;
}

bool ByteConverter::EncodeWithEncoder(char32_t character, Converted* out) {
  for (const ExtraCharacter& extra : toExtras_) {
    if (extra.character != character) continue;
    if (out->size == kMaxConverted) return false;
    out->bytes[out->size++] = extra.byte;
    return true;
  }
  unsigned char in[4];
  std::memcpy(in, &character, sizeof in);
  std::size_t inLeft = sizeof in;
  std::size_t outLeft = kMaxConverted - out->size;
  std::size_t result = Run(encoder_.get(), in, &inLeft, out->bytes + out->size, &outLeft);
  out->size = static_cast<std::uint8_t>(kMaxConverted - outLeft);
  return result != kIconvError;
}

const ByteConverter::CachedCharacter& ByteConverter::Cached(char32_t character) {
  CachedCharacter& entry = cache_[character];
  if (entry.state != CachedCharacter::kUnknown) return entry;
  entry.state = CachedCharacter::kUncacheable;
  for (const ExtraCharacter& extra : toExtras_) {
    if (extra.character != character) continue;
    entry.state = CachedCharacter::kCached;
    entry.size = 1;
    entry.bytes[0] = extra.byte;
    return entry;
  }
  // The character twice from the initial state, then what is owed at the end.
  iconv(probe_.get(), nullptr, nullptr, nullptr, nullptr);
  Converted first, second, owed;
  unsigned char in[8];
  std::memcpy(in, &character, 4);
  std::memcpy(in + 4, &character, 4);
  std::size_t inLeft = 4, outLeft = kMaxConverted;
  bool taken = Run(probe_.get(), in, &inLeft, first.bytes, &outLeft) != kIconvError;
  first.size = static_cast<std::uint8_t>(kMaxConverted - outLeft);
  inLeft = 4;
  outLeft = kMaxConverted;
  bool again = Run(probe_.get(), in + 4, &inLeft, second.bytes, &outLeft) != kIconvError;
  second.size = static_cast<std::uint8_t>(kMaxConverted - outLeft);
  bool flushed = Flush(probe_.get(), &owed);
  bool same = taken == again && first.size == second.size &&
              std::memcmp(first.bytes, second.bytes, first.size) == 0;
  if (!same || !flushed || owed.size != 0 || first.size > sizeof entry.bytes) return entry;
  if (taken && first.size == 0) return entry;  // a character that writes nothing
  entry.state = taken ? CachedCharacter::kCached : CachedCharacter::kRefused;
  entry.size = taken ? first.size : 0;
  std::memcpy(entry.bytes, first.bytes, entry.size);
  return entry;
}

bool ByteConverter::EncodeInto(char32_t character, Converted* out) {
  if (encoderInitial_ && !cache_.empty() && character < cache_.size()) {
    const CachedCharacter& entry = Cached(character);
    if (entry.state == CachedCharacter::kRefused) return false;
    if (entry.state == CachedCharacter::kCached && out->size + entry.size <= kMaxConverted) {
      std::memcpy(out->bytes + out->size, entry.bytes, entry.size);
      out->size = static_cast<std::uint8_t>(out->size + entry.size);
      return true;
    }
  }
  // From here on the encoder's own state counts; it has seen nothing so far,
  // as every character before left the initial state as it was.
  encoderInitial_ = false;
  return EncodeWithEncoder(character, out);
}

std::size_t ByteConverter::DecodeRun(const unsigned char* in, std::size_t size,
                                     char32_t* characters, std::size_t room, std::size_t* count,
                                     RunStop* stop) {
  std::size_t inLeft = size;
  std::size_t outLeft = room * sizeof(char32_t);
  unsigned char* to = reinterpret_cast<unsigned char*>(characters);
  std::size_t result = Run(decoder_.get(), const_cast<unsigned char*>(in), &inLeft, to, &outLeft);
  *count = room - outLeft / sizeof(char32_t);
  if (result != kIconvError)
    *stop = RunStop::kEnd;
  else if (errno == E2BIG)
    *stop = RunStop::kFull;
  else
    *stop = RunStop::kOneByOne;
  return size - inLeft;
}

void ByteConverter::Convert(unsigned char byte, Converted* out) {
  out->size = 0;
  out->refused = false;
  pending_[pendingSize_++] = byte;
  std::size_t inLeft = pendingSize_;
  // Room for four decoded characters and one taken from the extras.
  unsigned char decoded[20];
  unsigned char* to = pivot() ? decoded : out->bytes;
  std::size_t room = pivot() ? 16 : kMaxConverted;
  std::size_t outLeft = room;
  std::size_t result =
      Run(pivot() ? decoder_.get() : direct_.get(), pending_, &inLeft, to, &outLeft);
  std::size_t produced = room - outLeft;
  const unsigned char* rest = pending_ + (pendingSize_ - inLeft);
  bool incomplete = result == kIconvError && errno == EINVAL && inLeft < kMaxPending;
  bool refused = result == kIconvError && !incomplete;
  if (incomplete) {
    // The start of a character: keep it for the byte that completes it.
    std::memmove(pending_, rest, inLeft);
    pendingSize_ = inLeft;
  } else {
    // Refused bytes are dropped as one character, which keeps the bytes
    // after an unconvertible double-byte character in step.
    if (refused && pivot() && inLeft == 1) {
      for (const ExtraCharacter& extra : fromExtras_) {
        if (extra.byte != *rest) continue;
        std::memcpy(decoded + produced, &extra.character, sizeof extra.character);
        produced += sizeof extra.character;
        refused = false;
        break;
      }
    }
    pendingSize_ = 0;
  }
  if (!pivot()) {
    out->size = static_cast<std::uint8_t>(produced);
    out->refused = refused;
    return;
  }
  for (std::size_t at = 0; at + 4 <= produced && !refused; at += 4)
    refused = !EncodeInto(ReadCharacter(decoded + at), out);
  out->refused = refused;
}

bool ByteConverter::Finish(Converted* shiftBack) {
  bool incomplete = pendingSize_ != 0;
  pendingSize_ = 0;
  shiftBack->size = 0;
  shiftBack->refused = false;
  Flush(pivot() ? encoder_.get() : direct_.get(), shiftBack);
  return incomplete;
}

void ByteConverter::BuildTable() {
  auto table = std::make_unique<ConvertedTable>();
  bool stateless = true;
  for (int value = 0; value < 256 && stateless; ++value) {
    unsigned char byte = static_cast<unsigned char>(value);
    Converted& entry = (*table)[byte];
    Reset();
    Convert(byte, &entry);
    if (entry.refused && entry.size == 0) continue;
    // A byte taken without output changes state (a shift) or is the start
    // of a character; output written with a refusal came from an earlier
    // state. The same byte again must give the same bytes (no byte-order
    // mark or shift written only once), and nothing may be owed at the end.
    Converted again, tail;
    if (entry.refused || entry.size == 0) {
      stateless = false;
    } else {
      Convert(byte, &again);
      stateless = !again.refused && again.size == entry.size &&
                  std::memcmp(again.bytes, entry.bytes, entry.size) == 0 && !Finish(&tail) &&
                  tail.size == 0;
    }
  }
  Reset();
  if (stateless) table_ = std::move(table);
}

}  // namespace zev::exits::conversion
