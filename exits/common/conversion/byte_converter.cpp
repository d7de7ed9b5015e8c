#include "byte_converter.h"

#include <cerrno>
#include <cstring>

namespace zev::exits::conversion {
namespace {

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);
const std::size_t kIconvError = static_cast<std::size_t>(-1);

// Resets the descriptor to its initial state without output.
void Reset(iconv_t descriptor) {
  iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
}

enum class Probe { Converted, Refused, Other };

// Converts one byte alone; `out` receives the bytes produced.
Probe ProbeByte(iconv_t descriptor, unsigned char byte, Converted* out) {
  char in = static_cast<char>(byte);
  char* inPtr = &in;
  std::size_t inLeft = 1;
  char* outPtr = reinterpret_cast<char*>(out->bytes);
  std::size_t outLeft = kMaxConverted;
  std::size_t result = iconv(descriptor, &inPtr, &inLeft, &outPtr, &outLeft);
  out->size = static_cast<std::uint8_t>(kMaxConverted - outLeft);
  if (result == kIconvError)
    return errno == EILSEQ && out->size == 0 ? Probe::Refused : Probe::Other;
  // A byte taken without output changes state (a shift) or is a part.
  return inLeft == 0 && out->size > 0 ? Probe::Converted : Probe::Other;
}

}  // namespace

std::optional<ByteConverter> ByteConverter::Open(const std::string& from, const std::string& to) {
  iconv_t descriptor = iconv_open(to.c_str(), from.c_str());
  if (descriptor == kNoDescriptor) return std::nullopt;
  ByteConverter converter(descriptor);
  converter.BuildTable();
  return converter;
}

ByteConverter::ByteConverter(ByteConverter&& other) noexcept
    : descriptor_(other.descriptor_),
      table_(std::move(other.table_)),
      pendingSize_(other.pendingSize_) {
  std::memcpy(pending_, other.pending_, sizeof pending_);
  other.descriptor_ = kNoDescriptor;
}

ByteConverter::~ByteConverter() {
  if (descriptor_ != kNoDescriptor) iconv_close(descriptor_);
}

void ByteConverter::BuildTable() {
  auto table = std::make_unique<ConvertedTable>();
  bool stateless = true;
  for (int value = 0; value < 256 && stateless; ++value) {
    unsigned char byte = static_cast<unsigned char>(value);
    Converted& entry = (*table)[byte];
    Reset(descriptor_);
    Probe first = ProbeByte(descriptor_, byte, &entry);
    if (first == Probe::Refused) {
      entry.refused = true;
      continue;
    }
    if (first != Probe::Converted) {
      stateless = false;
      break;
    }
    // The same byte again must give the same bytes (no byte-order mark or
    // shift written only once), and nothing may be owed at the end.
    Converted again;
    if (ProbeByte(descriptor_, byte, &again) != Probe::Converted || again.size != entry.size ||
        std::memcmp(again.bytes, entry.bytes, entry.size) != 0) {
      stateless = false;
      break;
    }
    char tail[kMaxConverted];
    char* tailPtr = tail;
    std::size_t tailLeft = sizeof tail;
    if (iconv(descriptor_, nullptr, nullptr, &tailPtr, &tailLeft) == kIconvError ||
        tailLeft != sizeof tail) {
      stateless = false;
    }
  }
  Reset(descriptor_);
  if (stateless) table_ = std::move(table);
}

void ByteConverter::Convert(unsigned char byte, Converted* out) {
  out->size = 0;
  out->refused = false;
  pending_[pendingSize_++] = byte;
  char* inPtr = reinterpret_cast<char*>(pending_);
  std::size_t inLeft = pendingSize_;
  char* outPtr = reinterpret_cast<char*>(out->bytes);
  std::size_t outLeft = kMaxConverted;
  std::size_t result = iconv(descriptor_, &inPtr, &inLeft, &outPtr, &outLeft);
  out->size = static_cast<std::uint8_t>(kMaxConverted - outLeft);
  if (result == kIconvError && errno == EINVAL && inLeft < kMaxPending) {
    // The start of a character: keep it for the byte that completes it.
    std::memmove(pending_, inPtr, inLeft);
    pendingSize_ = inLeft;
    return;
  }
  // Refused bytes are dropped as one character, which keeps the bytes after
  // an unconvertible double-byte character in step.
  out->refused = result == kIconvError;
  pendingSize_ = 0;
}

bool ByteConverter::Finish(Converted* shiftBack) {
  bool incomplete = pendingSize_ != 0;
  pendingSize_ = 0;
  char* outPtr = reinterpret_cast<char*>(shiftBack->bytes);
  std::size_t outLeft = kMaxConverted;
  iconv(descriptor_, nullptr, nullptr, &outPtr, &outLeft);
  shiftBack->size = static_cast<std::uint8_t>(kMaxConverted - outLeft);
  shiftBack->refused = false;
  return incomplete;
}

}  // namespace zev::exits::conversion
