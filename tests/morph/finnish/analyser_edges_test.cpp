// The analyser's edges: words it cannot map, the limit on analyses, a path
// the lexicon allows but the automata leave unfinished, generation, the
// compound penalty and base forms given once.
#include <gtest/gtest.h>

#include "finnish_test_support.h"

namespace zev::suomi::test {
namespace {

Symbols Sym(const std::string& utf8) {
  Symbols s;
  WordToSymbols(Oem(utf8), s);
  return s;
}

TEST(FinnishAnalyser, WordsOutsideTheAlphabetAreNotMapped) {
  Symbols s;
  for (const char* word : {"", "talo1", "ta-lo", "caf\xC3\xA9", "ta lo"}) {
    SCOPED_TRACE(word);
    EXPECT_FALSE(WordToSymbols(Oem(word), s));
  }
  EXPECT_FALSE(WordToSymbols(std::string(256, 'a'), s));
  ASSERT_TRUE(WordToSymbols(Oem("Vää'ä0"), s));
  EXPECT_EQ(s, (Symbols{22, 28, 28, 30, 28, kNullSymbol, kEndSymbol}));
  std::vector<Analysis> out;
  EXPECT_EQ(BuiltModule().analyser()->Analyse(Symbols{kEndSymbol}, 6, out), 0);
}

TEST(FinnishAnalyser, TheLimitStopsTheSearch) {
  Analyser& a = *BuiltModule().analyser();
  std::vector<Analysis> out;
  // "tapaan" has three readings (tavata; tapa with two endings).
  EXPECT_EQ(a.Analyse(Sym("tapaan"), 6, out), 3);
  EXPECT_EQ(a.Analyse(Sym("tapaan"), 1, out), 1);
  EXPECT_EQ(out.size(), 1u);
  EXPECT_EQ(a.Analyse(Sym("tapaan"), 2, out), 2);
  // "takaisin" has more readings than six; six are returned.
  EXPECT_GT(a.Analyse(Sym("takaisin"), 20, out), 6);
  EXPECT_EQ(a.Analyse(Sym("takaisin"), 6, out), 6);
  EXPECT_EQ(out.size(), 6u);
}

TEST(FinnishAnalyser, AnUnfinishedGradeIsRefused) {
  Analyser& a = *BuiltModule().analyser();
  std::vector<Analysis> out;
  // kaup{P0}a: the lexicon spells "kaupa" with the weak grade, but only an
  // ending that closes the syllable may follow it.
  EXPECT_EQ(a.Analyse(Sym("kaupan"), 1, out), 1);
  EXPECT_EQ(a.Analyse(Sym("kaupa"), 6, out), 0);
}

TEST(FinnishAnalyser, GenerationRunsTheRulesTheOtherWay) {
  Analyser& a = *BuiltModule().analyser();
  // k a u p {P0} {aO} {Z1} + {W} n: weak grade; + j {A}: strong grade, a:o
  // before the ending's j, harmony.
  const Symbols weak = {11, 1, 21, 16, 39, 55, 60, 51, 14};
  const Symbols strong = {11, 1, 21, 16, 39, 55, 60, 10, 33};
  ASSERT_EQ(a.Generate(weak).size(), 1u);
  EXPECT_EQ(a.Generate(weak)[0], Sym("kaupan").substr(0, 6));
  ASSERT_EQ(a.Generate(strong).size(), 1u);
  EXPECT_EQ(a.Generate(strong)[0], Sym("kauppoja").substr(0, 8));
  // Harmony decides alone: {A} after a back vowel is a, nothing else.
  EXPECT_EQ(a.Generate(Symbols{11, 1, 12, 1, 33}), std::vector<Symbols>{Sym("kalaa").substr(0, 5)});
  EXPECT_EQ(a.Generate(Symbols{11, 25, 12, 28, 33}),
            std::vector<Symbols>{Sym("kylää").substr(0, 5)});
}

TEST(FinnishAnalyser, CompoundPenalty) {
  Analyser& a = *BuiltModule().analyser();
  struct Case {
    const char* word;
    std::uint8_t penalty;
  } cases[] = {
      {"talo", 0},
      {"kirjakauppa", kPenaltyCompound},
      {"maatalo", kPenaltyCompound | kPenaltyShortPart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    std::vector<Analysis> out;
    ASSERT_EQ(a.Analyse(Sym(c.word), 1, out), 1);
    EXPECT_EQ(a.CompoundPenalty(out[0]), c.penalty);
  }
  // A null joint in a compound must follow the weight marker.
  Analysis odd;
  odd.kind = {kArcStep, kArcStep, kArcStep, kContinuationStep, kArcStep, kContinuationStep};
  odd.lexical = {20, 1, 12, 53, 1, kNullSymbol};
  odd.surface = {20, 1, 12, kNullSymbol, 1, kNullSymbol};
  EXPECT_EQ(a.CompoundPenalty(odd), kPenaltyCompound | kPenaltyShortPart | kPenaltyOddJoin);
  // After a linking s (57, 19) and the weight marker it is expected.
  Analysis linked;
  linked.kind = {kArcStep, kArcStep, kArcStep, kArcStep,         kContinuationStep,
                 kArcStep, kArcStep, kArcStep, kContinuationStep};
  linked.lexical = {20, 1, 12, 15, 53, 57, 19, kWeightMarker, kNullSymbol};
  linked.surface = {20, 1, 12, 15, kNullSymbol, kNullSymbol, 19, kNullSymbol, kNullSymbol};
  EXPECT_EQ(a.CompoundPenalty(linked), kPenaltyCompound);
}

TEST(FinnishAnalyser, BaseFormsComeOnceAndUnknownWordsStandForThemselves) {
  std::vector<Analysis> out;
  ASSERT_EQ(BuiltModule().analyser()->Analyse(Sym("sanottu"), 6, out), 2);
  EXPECT_EQ(LemmasOf("sanottu"), std::vector<std::string>{"sanottu"});
  EXPECT_EQ(LemmasOf("xyzzyqw"), std::vector<std::string>{"xyzzyqw"});
  EXPECT_EQ(LemmasOf("talo1"), std::vector<std::string>{"talo1"});
  // Compounds weigh more than simple words, so they come later.
  std::vector<std::string> bases = LemmasOf("tukematon");
  ASSERT_GE(bases.size(), 2u);
  EXPECT_EQ(bases[0], "tukematon");
}

}  // namespace
}  // namespace zev::suomi::test
