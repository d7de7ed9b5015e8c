// The two-level analyser: walks the lexicon and the word together while 22
// rule automata check, pair by pair, that each lexical symbol may stand for
// the surface character met. Generation runs the automata from a lexical
// string to its surface forms; lemma generation combines both.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary.h"
#include "tables.h"

namespace zev::suomi {

inline constexpr int kMaxPath = 511;
// Steps one analysis may try. The shipped dictionary needs a few thousand
// for the hardest words; a damaged or hostile one whose moves without input
// run in circles would otherwise try more paths than there is time for.
inline constexpr long kMaxSearchSteps = 500'000;
inline constexpr std::uint8_t kArcStep = 1;
inline constexpr std::uint8_t kContinuationStep = 2;

using Symbols = std::basic_string<std::uint8_t>;

// One accepted path: parallel step kind, lexical and surface symbols.
struct Analysis {
  std::vector<std::uint8_t> kind, lexical, surface;
  std::size_t size() const { return kind.size(); }
};

// Compound penalty bits.
inline constexpr std::uint8_t kPenaltyCompound = 0x01;
inline constexpr std::uint8_t kPenaltyShortPart = 0x02;
inline constexpr std::uint8_t kPenaltyOddJoin = 0x04;

class Analyser {
 public:
  Analyser(const RuleTables& rules, const LemmaTables& lemmas, const Dictionary& dictionary);

  // Analyses of a word given as symbols ended by the end symbol, at most
  // `limit` of them, in the order the search finds them.
  int Analyse(const Symbols& word, int limit, std::vector<Analysis>& out);
  // Steps the last analysis tried.
  long steps() const { return steps_; }
  // Surface forms (symbols, nulls left out) the automata accept for a
  // lexical string.
  std::vector<Symbols> Generate(const Symbols& lexical) const;
  std::uint8_t CompoundPenalty(const Analysis& analysis) const;
  // Base forms of an OEM word, blank-separated; the word itself when none.
  std::string Lemmas(std::string_view word);

  const Dictionary& dictionary() const { return dict_; }

 private:
  using States = std::array<std::uint8_t, kAutomata + 1>;
  bool Step(const States& from, int pair, States& to) const;
  bool AllFinal(const States& states) const;
  int Pair(int lexical, int surface) const {
    return rules_.pairs[lexical * kSurfaceSymbols + surface];
  }
  bool Node(int arc, int pos, const States& st);
  bool Arc(int arc, int pos, const States& st);
  bool Follow(int target, int pos, const States& st);
  bool Entry(int offset, int pos, const States& st);
  bool Record();
  void Push(std::uint8_t kind, std::uint8_t lex, std::uint8_t surf);
  void Pop() { --depth_; }
  void GenerateFrom(const Symbols& lexical, std::size_t i, const States& st, Symbols& surface,
                    std::vector<Symbols>& out) const;
  bool BaseForm(const Analysis& a, Symbols& form, int& weight) const;

  const RuleTables& rules_;
  const LemmaTables& lemmas_;
  const Dictionary& dict_;
  const Symbols* word_ = nullptr;
  int limit_ = 0;
  std::vector<Analysis>* out_ = nullptr;
  int depth_ = 0;
  long steps_ = 0;  // tried in this analysis
  std::array<std::uint8_t, kMaxPath + 1> kind_{}, lex_{}, surf_{};
};

}  // namespace zev::suomi
