#include <algorithm>
#include <cstring>
#include <vector>

#include "comment_tracker.h"
#include "conversion_passes.h"

namespace zev::exits::conversion {
namespace {

constexpr std::size_t kChunk = 1 << 16;
// Most bytes one input byte can be written as.
constexpr std::size_t kMaxWritten = kMaxConverted + 1;

// Katakana 0xB1-0xB9, 0xC0-0xC8 and 0xCD-0xD4 stand for the letters a to z
// that a katakana host code set cannot hold.
unsigned char LatinLetterFor(unsigned char byte) {
  if (byte >= 0xB1 && byte <= 0xB9) return static_cast<unsigned char>('a' + (byte - 0xB1));
  if (byte >= 0xC0 && byte <= 0xC8) return static_cast<unsigned char>('j' + (byte - 0xC0));
  if (byte >= 0xCD && byte <= 0xD4) return static_cast<unsigned char>('s' + (byte - 0xCD));
  return byte;
}

// Writes the converter's output for one byte, repaired, and returns the end
// of what it wrote. Only an output of a single byte is repaired: the bytes of
// a double-byte character are never touched.
unsigned char* WriteRepaired(const unsigned char* bytes, std::size_t size, Repair repair,
                             unsigned char* to) {
  if (size == 1 && repair == Repair::LatinLetters) {
    *to++ = LatinLetterFor(bytes[0]);
    return to;
  }
  if (size == 1 && repair == Repair::YuanEntity && bytes[0] == kYuanSign) {
    std::memcpy(to, kYuanEntity.data(), kYuanEntity.size());
    return to + kYuanEntity.size();
  }
  std::memcpy(to, bytes, size);
  return to + size;
}

// What a byte is written as, with the byte that comment tracking looks at.
struct Written {
  std::uint8_t size = 0;
  bool refused = false;
  unsigned char examined = 0;
  unsigned char bytes[kMaxWritten] = {};
};

class Substitutes {
 public:
  explicit Substitutes(int substitutionKind) : intoHost_(substitutionKind == kSubstituteIntoHost) {}
  // The host code set's blank and question mark when the output is host text.
  unsigned char For(bool inComment) const {
    if (intoHost_) return inComment ? 0x40 : 0x6F;
    return inComment ? ' ' : '?';
  }

 private:
  bool intoHost_;
};

class Chunks {
 public:
  Chunks(std::FILE* in, std::FILE* out) : in_(in), out_(out), input_(kChunk) {
    output_.resize(kChunk * kMaxWritten + kMaxWritten);
  }
  // Reads the next chunk; 0 at the end of the input or on a read error.
  std::size_t Read() { return std::fread(input_.data(), 1, kChunk, in_); }
  bool ReadFailed() const { return std::ferror(in_) != 0; }
  const unsigned char* input() const { return input_.data(); }
  unsigned char* output() { return output_.data(); }
  // How many bytes' worth of input fit in the output from `to` on.
  std::size_t Room(const unsigned char* to) const {
    return static_cast<std::size_t>(output_.data() + output_.size() - to) / kMaxWritten;
  }
  bool Write(const unsigned char* end) {
    std::size_t size = static_cast<std::size_t>(end - output_.data());
    return std::fwrite(output_.data(), 1, size, out_) == size;
  }

 private:
  std::FILE* in_;
  std::FILE* out_;
  std::vector<unsigned char> input_;
  std::vector<unsigned char> output_;
};

// A stateless conversion: every byte is looked up.
template <bool kTracking>
unsigned char* ConvertFromTable(const unsigned char* in, std::size_t size,
                                const std::array<Written, 256>& written,
                                const Substitutes& substitutes, bool examineOutput,
                                CommentTracker& tracker, unsigned char* out) {
  for (std::size_t i = 0; i < size; ++i) {
    unsigned char byte = in[i];
    const Written& entry = written[byte];
    if (entry.refused) {
      unsigned char substitute = substitutes.For(kTracking && tracker.InComment());
      *out++ = substitute;
      if (kTracking) tracker.Advance(examineOutput ? substitute : byte);
      continue;
    }
    std::memcpy(out, entry.bytes, kMaxWritten);
    out += entry.size;
    if (kTracking) tracker.Advance(examineOutput ? entry.examined : byte);
  }
  return out;
}

std::array<Written, 256> WrittenTable(const ConvertedTable& table, Repair repair) {
  std::array<Written, 256> written;
  for (std::size_t byte = 0; byte < 256; ++byte) {
    const Converted& converted = table[byte];
    Written& entry = written[byte];
    entry.refused = converted.refused;
    if (converted.refused) continue;
    entry.examined = converted.bytes[0];
    entry.size = static_cast<std::uint8_t>(
        WriteRepaired(converted.bytes, converted.size, repair, entry.bytes) - entry.bytes);
  }
  return written;
}

}  // namespace

PassResult RunConverterPass(std::FILE* in, std::FILE* out, ByteConverter& converter,
                            const PassOptions& options) {
  CommentTracker tracker(options.commentStyle);
  const Substitutes substitutes(options.substitutionKind);
  const bool examineOutput = options.stepKind == kStepHostInput;
  std::unique_ptr<std::array<Written, 256>> written;
  if (const ConvertedTable* table = converter.table())
    written = std::make_unique<std::array<Written, 256>>(WrittenTable(*table, options.repair));
  // Runs of characters are converted in one go where comment tracking needs
  // no input position: it looks at the converted bytes, or not at all.
  const bool runs =
      options.runs && !written && (examineOutput || !tracker.active()) && converter.EnableRuns();

  Chunks chunks(in, out);
  Converted converted;
  // One byte the way the converter takes it alone.
  auto convertByte = [&](unsigned char byte, unsigned char* to) {
    bool inComment = tracker.InComment();
    converter.Convert(byte, &converted);
    unsigned char* start = to;
    to = WriteRepaired(converted.bytes, converted.size, options.repair, to);
    if (converted.refused) *to++ = substitutes.For(inComment);
    if (!examineOutput)
      tracker.Advance(byte);
    else if (converted.size != 0)
      tracker.Advance(converted.bytes[0]);
    else if (converted.refused)
      tracker.Advance(*start);
    return to;
  };
  std::vector<char32_t> characters(runs ? kChunk : 0);
  for (;;) {
    std::size_t size = chunks.Read();
    if (size == 0) break;
    const unsigned char* input = chunks.input();
    unsigned char* to = chunks.output();
    if (written) {
      to = tracker.active() ? ConvertFromTable<true>(input, size, *written, substitutes,
                                                     examineOutput, tracker, to)
                            : ConvertFromTable<false>(input, size, *written, substitutes,
                                                      examineOutput, tracker, to);
    } else if (runs) {
      std::size_t pos = 0;
      while (pos < size) {
        // Each character takes at most what one byte may be written as.
        std::size_t room = std::min(characters.size(), chunks.Room(to));
        if (room < 2) {
          if (!chunks.Write(to)) return PassResult::WriteError;
          to = chunks.output();
          continue;
        }
        if (!converter.pending()) {
          std::size_t count = 0;
          ByteConverter::RunStop stop;
          pos += converter.DecodeRun(input + pos, size - pos, characters.data(), room - 1, &count,
                                     &stop);
          for (std::size_t i = 0; i < count; ++i) {
            if (const auto* ready = converter.Ready(characters[i])) {
              if (ready->size == 1 && options.repair != Repair::None) {
                to = WriteRepaired(ready->bytes, 1, options.repair, to);
              } else {
                std::memcpy(to, ready->bytes, sizeof ready->bytes);
                to += ready->size;
              }
              tracker.Advance(ready->bytes[0]);
              continue;
            }
            bool inComment = tracker.InComment();
            converter.EncodeCharacter(characters[i], &converted);
            unsigned char* start = to;
            to = WriteRepaired(converted.bytes, converted.size, options.repair, to);
            if (converted.refused) *to++ = substitutes.For(inComment);
            tracker.Advance(converted.size != 0 ? converted.bytes[0] : *start);
          }
          if (stop != ByteConverter::RunStop::kOneByOne || pos == size) continue;
        }
        to = convertByte(input[pos++], to);
      }
    } else {
      for (std::size_t i = 0; i < size; ++i) to = convertByte(input[i], to);
    }
    if (!chunks.Write(to)) return PassResult::WriteError;
  }
  if (chunks.ReadFailed()) return PassResult::ReadError;

  // A character cut off by the end of the input, and the way back to the
  // initial shift state, so that the output ends balanced.
  Converted shiftBack;
  unsigned char* to = chunks.output();
  if (converter.Finish(&shiftBack)) *to++ = substitutes.For(tracker.InComment());
  std::memcpy(to, shiftBack.bytes, shiftBack.size);
  to += shiftBack.size;
  return chunks.Write(to) ? PassResult::Done : PassResult::WriteError;
}

}  // namespace zev::exits::conversion
