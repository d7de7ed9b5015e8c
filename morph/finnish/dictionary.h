// "suomi.dic": the lexicon as a letter graph of arcs, the continuation
// entries and classes, and the lexical symbols' properties. Read whole into
// fixed arrays and checked before the analyser trusts it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "alphabet.h"

namespace zev::suomi {

inline constexpr int kMaxArcs = 40000;
inline constexpr int kMaxContinuationBytes = 20000;
inline constexpr int kHeaderBlockSize = 512;
inline constexpr char kDictionaryMagic[] = "zevsuomi dictionary\n";
inline constexpr std::uint16_t kDictionaryFormat = 1;
inline constexpr std::uint16_t kByteOrderProbe = 0xFE01;
inline constexpr int kRulesIdOffset = 32;  // in the header block, 32-bit little-endian
inline constexpr int kLemmaIdOffset = 36;
// A continuation entry runs to its first byte at or above this: the class byte.
inline constexpr std::uint8_t kFirstClassByte = 0x80;

// Symbol properties.
inline constexpr std::uint8_t kBoundaryProperty = 0x04;
inline constexpr std::uint8_t kPenaltyExemptProperty = 0x02;
inline constexpr std::uint8_t kInflectionClassProperty = 0x01;

struct Dictionary {
  std::array<std::uint8_t, kHeaderBlockSize> header{};
  std::uint16_t header_words[3]{};
  std::uint16_t continuation_base = 0;
  std::uint8_t last_arc_threshold = 0x80;
  std::uint16_t arc_count = 0;
  std::uint16_t continuation_size = 0;
  std::array<std::uint8_t, kMaxArcs> target_high{};
  std::array<std::uint8_t, kMaxArcs> target_low{};
  std::array<std::uint8_t, kMaxArcs> arc_symbols{};
  std::array<std::uint8_t, kMaxContinuationBytes> continuation{};
  std::array<std::uint16_t, kClassSlots> class_start{};
  std::array<std::uint8_t, kClassSlots> properties{};

  std::uint16_t Target(int arc) const {
    return static_cast<std::uint16_t>(target_high[arc] << 8 | target_low[arc]);
  }
  bool LastArc(int arc) const { return arc_symbols[arc] >= last_arc_threshold; }
  std::uint8_t Symbol(int arc) const { return arc_symbols[arc] & 0x7F; }
};

struct DictionaryLoad {
  std::unique_ptr<Dictionary> dictionary;  // null on failure
  std::string error;                       // why, with the path
};

// Checks the format header, the byte order, the table identities expected
// by this module and every arc target and class start.
DictionaryLoad ParseDictionary(std::string_view bytes, std::uint32_t rules_id,
                               std::uint32_t lemma_id, const std::string& name);
DictionaryLoad LoadDictionary(const std::string& path, std::uint32_t rules_id,
                              std::uint32_t lemma_id);

}  // namespace zev::suomi
