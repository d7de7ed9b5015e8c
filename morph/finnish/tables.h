// The rule set and lemma tables that ship with the module. Both are generated
// at build time from the sources in data/finnish and compiled in; the
// dictionary names the identity of the tables it was built with.
#pragma once

#include <cstdint>

namespace zev::suomi {

inline constexpr int kAutomata = 22;
inline constexpr int kPairSlots = 144;  // pair numbers 1 to 143, 0 = not allowed
inline constexpr std::uint8_t kRowWidths[kAutomata] = {48, 22, 11, 22, 22, 19, 14, 19, 11, 5,  11,
                                                       16, 8,  14, 18, 24, 21, 7,  13, 5,  27, 13};

struct RuleTables {
  std::uint32_t id;                               // checked against the dictionary header
  const std::uint8_t* pairs;                      // [lexical * 33 + surface] -> pair number
  const std::uint8_t (*columns)[kPairSlots];      // [automaton][pair] -> column
  const std::uint8_t* const* rows;                // [automaton][state * width + column]
  const std::uint16_t* state_counts;              // rows per automaton, state 0 included
  const std::uint8_t* const* surface_candidates;  // [lexical] -> zero-terminated symbols
};

struct LemmaTables {
  std::uint32_t id;
  const std::uint8_t* ending_index;         // [lexical] -> list number, 255 = none
  const std::uint8_t* const* ending_lists;  // endings separated by 74, ended by 74 0
  int ending_list_count;
  const std::uint8_t* exceptions;  // pairs of zero-terminated strings
  std::uint32_t exceptions_size;
};

const RuleTables& FinnishRuleTables();
const LemmaTables& FinnishLemmaTables();

}  // namespace zev::suomi
