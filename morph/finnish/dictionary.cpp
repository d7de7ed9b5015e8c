/*
 * Reads a dictionary image in a fixed order: a 512-byte header block, seven little-endian 16-bit
 * words, the arcs' target high bytes, low bytes and symbols, the continuation bytes, two bytes per
 * class start, and the symbol properties. It then checks the format, byte order, table identities
 * and every link before handing the Dictionary over. LoadDictionary reads the file whole and
 * passes it to ParseDictionary; a failure gives a null dictionary and a reason prefixed with the
 * name.
 */
#include "dictionary.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace zev::suomi {
namespace {

struct Reader {
  std::string_view bytes;
  std::size_t pos = 0;
  bool Take(void* out, std::size_t n) {
    // Comparing with the remaining count cannot overflow the way pos + n could; a short read
    // consumes nothing.
    if (bytes.size() - pos < n) return false;
    std::memcpy(out, bytes.data() + pos, n);
    pos += n;
    return true;
  }
  bool Word(std::uint16_t& w) {
    unsigned char b[2];
    if (!Take(b, 2)) return false;
    // Little-endian whatever the host's byte order.
    w = static_cast<std::uint16_t>(b[0] | b[1] << 8);
    return true;
  }
};

std::uint32_t HeaderId(const Dictionary& d, int offset) {
  return static_cast<std::uint32_t>(d.header[offset]) | d.header[offset + 1] << 8 |
         d.header[offset + 2] << 16 | static_cast<std::uint32_t>(d.header[offset + 3]) << 24;
}

DictionaryLoad Fail(const std::string& name, const std::string& why) {
  return {nullptr, name + ": " + why};
}

}  // namespace

DictionaryLoad ParseDictionary(std::string_view bytes, std::uint32_t rules_id,
                               std::uint32_t lemma_id, const std::string& name) {
  if (bytes.empty()) return Fail(name, "the dictionary is empty");
  auto d = std::make_unique<Dictionary>();
  Reader r{bytes};
  std::uint16_t threshold = 0;
  // The seven words come as three header words, continuation base, last-arc threshold, arc count
  // and continuation size.
  if (!r.Take(d->header.data(), kHeaderBlockSize) || !r.Word(d->header_words[0]) ||
      !r.Word(d->header_words[1]) || !r.Word(d->header_words[2]) || !r.Word(d->continuation_base) ||
      !r.Word(threshold) || !r.Word(d->arc_count) || !r.Word(d->continuation_size))
    return Fail(name, "the dictionary header is cut short");
  // The magic is compared without its terminating zero.
  if (std::memcmp(d->header.data(), kDictionaryMagic, sizeof kDictionaryMagic - 1) != 0)
    return Fail(name, "not a Finnish dictionary of this module (no format header)");
  if (d->header_words[1] != kByteOrderProbe)
    return Fail(name, "the dictionary was written in another byte order");
  if (d->header_words[0] != kDictionaryFormat)
    return Fail(name, "dictionary format " + std::to_string(d->header_words[0]) +
                          ", this module reads format " + std::to_string(kDictionaryFormat));
  if (HeaderId(*d, kRulesIdOffset) != rules_id || HeaderId(*d, kLemmaIdOffset) != lemma_id)
    return Fail(name, "the dictionary was built for another rule set");
  // Only the low byte of the threshold is kept.
  d->last_arc_threshold = static_cast<std::uint8_t>(threshold & 0xFF);
  // The counts are bounded before the tables are read, since they size reads into fixed arrays of
  // kMaxArcs and kMaxContinuationBytes.
  if (d->arc_count == 0 || d->arc_count > kMaxArcs)
    return Fail(name, "arc count " + std::to_string(d->arc_count) + " outside 1 to 40000");
  if (d->continuation_size > kMaxContinuationBytes)
    return Fail(name, "continuation data of " + std::to_string(d->continuation_size) +
                          " bytes, more than 20000");
  unsigned char class_bytes[kClassSlots * 2];
  if (!r.Take(d->target_high.data(), d->arc_count) || !r.Take(d->target_low.data(), d->arc_count) ||
      !r.Take(d->arc_symbols.data(), d->arc_count) ||
      !r.Take(d->continuation.data(), d->continuation_size) ||
      !r.Take(class_bytes, sizeof class_bytes) ||
      !r.Take(d->properties.data(), d->properties.size()))
    return Fail(name, "the dictionary is cut short");
  for (int i = 0; i < kClassSlots; ++i)
    d->class_start[i] =
        static_cast<std::uint16_t>(class_bytes[2 * i] | class_bytes[2 * i + 1] << 8);

  // Every target must lead somewhere inside the tables, every entry must end
  // in a class byte, and every node must end with a last arc.
  const int base = d->continuation_base;
  for (int a = 0; a < d->arc_count; ++a) {
    int t = d->Target(a);
    // A target below the base must name an existing arc; above it, an offset inside the
    // continuation bytes.
    if (t < base ? t >= d->arc_count : t - base >= d->continuation_size)
      return Fail(name, "arc " + std::to_string(a) + " leads outside the dictionary");
  }
  if (!d->LastArc(d->arc_count - 1)) return Fail(name, "the last node has no last arc");
  // With a class byte last, no entry Entry walks can run past the continuation data.
  if (d->continuation_size > 0 && d->continuation[d->continuation_size - 1] < kFirstClassByte)
    return Fail(name, "the last continuation entry has no class byte");
  for (int i = 0; i < d->continuation_size; ++i) {
    std::uint8_t b = d->continuation[i];
    // The end-of-word class has no arcs; any other class byte must fall within the 188 slots and
    // start at an existing arc.
    if (b >= kFirstClassByte && b != kEndOfWordClass &&
        (b >= kClassSlots || d->class_start[b] >= d->arc_count))
      return Fail(name,
                  "continuation entry names class " + std::to_string(b) + ", which has no arcs");
  }
  // Analyse always starts at class 1.
  if (d->class_start[1] >= d->arc_count) return Fail(name, "class 1 has no arcs");
  return {std::move(d), {}};
}

DictionaryLoad LoadDictionary(const std::string& path, std::uint32_t rules_id,
                              std::uint32_t lemma_id) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path, std::strerror(errno));
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return Fail(path, "read error");
  return ParseDictionary(s.str(), rules_id, lemma_id, path);
}

}  // namespace zev::suomi
