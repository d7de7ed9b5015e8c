// The dictionary compiler on a tiny lexicon: the bytes of the dictionary it
// writes (golden file), the analyses the module's rules find in it, and the
// choice of words within the limits.
#include <gtest/gtest.h>

#include <cstdlib>

#include "analyser.h"
#include "dict_compiler.h"
#include "oem_text.h"
#include "test_support.h"

namespace zev::suomi::test {
namespace {

using build::CompileDictionary;
using build::CompileResult;
using build::Paradigms;
using build::SymbolTable;
using build::Word;

// Adds the symbols the tiny paradigms use to the builtin table; the third value is a property
// byte, and the layout test reads the 0x04 of {#} back at index 53 of the property block.
SymbolTable TinySymbols() {
  SymbolTable s = SymbolTable::Builtin();
  s.Add("{A}", 33, 0);
  s.Add("{V}", 36, 0);
  s.Add("{T0}", 40, 0);
  s.Add("{W}", 51, 0);
  s.Add("{#}", 53, 0x04);
  s.Add("{X}", 54, 0x01);
  s.Add("{WM}", 58, 0);
  s.Add("{Z1}", 60, 0x01);
  return s;
}

// N marks its weak-grade slots with {W}, so katto gives katon and katossa. The classes build on
// one another through include, so PCX takes ni, kin, the plain end and a compound continuation.
constexpr char kTinyParadigms[] = R"(# one nominal paradigm, indeclinables, a prefix
nominal N kotus=1
  nom=- sgw={W} sgs=- par={A} ill={V}n plw=i{W} pls=i
  plg=jen plp=j{A} pli=ihin
plain I kotus=99
whole 99
prefix epä
class C
  - END
  kin END
class PL
  ni C
class P
  include PL
class PC
  include P
  include C
class PCX
  include PC
  - COMPOUND
class CX
  include C
  - COMPOUND
class CMP
  pi C
)";

// Paradigm 1 is N and 99 is the plain I. The limits test relies on the order: auto is last, so it
// is the first word left out.
const std::vector<Word> kTinyWords = {
    {"talo", 1, 0}, {"katto", 1, 'C'}, {"ja", 99, 0}, {"auto", 1, 0}};

// The golden bytes name a fixed rule set; the analyses need the module's.
constexpr std::uint32_t kGoldenRulesId = 0x5EED2021;

// The rule identity defaults to the module's own, so the result can be parsed and analysed; the
// golden test passes the fixed one. The irregular entry adds se, which makes sen known.
CompileResult CompileTiny(const std::vector<Word>& words,
                          std::uint32_t rules_id = FinnishRuleTables().id) {
  SymbolTable symbols = TinySymbols();
  Paradigms paradigms = build::ParseParadigms(kTinyParadigms, symbols);
  return CompileDictionary(symbols, paradigms, words, build::ParseIrregular("se: se sen\n"),
                           rules_id);
}

// Reads the four bytes at kLemmaIdOffset as little-endian: bytes 01 02 03 04 give 0x04030201.
std::uint32_t LemmaIdOf(const std::string& dic) {
  std::uint32_t id = 0;
  for (int i = 3; i >= 0; --i) id = id << 8 | static_cast<unsigned char>(dic[kLemmaIdOffset + i]);
  return id;
}

TEST(FinnishDictCompiler, TinyLexiconGivesTheGoldenBytes) {
  CompileResult r = CompileTiny(kTinyWords, kGoldenRulesId);
  ASSERT_FALSE(r.dictionary.empty());
  EXPECT_EQ(r.stems, 4);
  EXPECT_TRUE(r.skipped.empty());
  const std::string golden = std::string(ZEV_TEST_DATA_DIR) + "/morph/finnish/tiny-suomi.dic";
  // With ZEV_UPDATE_GOLDEN set, the file is rewritten before the comparison, so the comparison
  // then passes.
  if (std::getenv("ZEV_UPDATE_GOLDEN")) zev::test::WriteFile(golden, r.dictionary);
  EXPECT_EQ(r.dictionary, zev::test::ReadFile(golden))
      << "run with ZEV_UPDATE_GOLDEN=1 after a deliberate change, and review the diff";
  // The layout: 512-byte header block, seven words, the arcs, the entries,
  // 188 class starts and 188 symbol properties.
  const std::size_t n = r.arcs, m = r.continuation_bytes;
  // Each header word takes 2 bytes, each arc 3, each class start 2 and each property 1. With n =
  // 10 and m = 20 this gives 512 + 14 + 30 + 20 + 376 + 188 = 1140.
  EXPECT_EQ(r.dictionary.size(), 512 + 14 + 3 * n + m + 2 * 188 + 188);
  EXPECT_EQ(static_cast<unsigned char>(r.dictionary[512 + 14 + 3 * n + m + 2 * 188 + 53]), 0x04);
}

TEST(FinnishDictCompiler, TheModuleRulesAnalyseTheTinyLexicon) {
  CompileResult r = CompileTiny(kTinyWords);
  // The lemma identity is read from the file itself, so the check always matches whatever the
  // compiler wrote.
  DictionaryLoad d =
      ParseDictionary(r.dictionary, FinnishRuleTables().id, LemmaIdOf(r.dictionary), "tiny");
  ASSERT_TRUE(d.dictionary) << d.error;
  Analyser a(FinnishRuleTables(), FinnishLemmaTables(), *d.dictionary);
  struct Case {
    const char* word;
    int analyses;
  } cases[] = {
      {"talo", 1},    {"taloja", 1},   {"talojen", 1},   {"taloni", 1},   {"talokin", 1},
      {"katon", 1},   {"kattoja", 1},  {"katossa", 1},   {"kattossa", 0}, {"kattoon", 1},
      {"talon", 1},   {"taloauto", 1}, {"talonauto", 1}, {"jataloa", 0},  {"talo ja", 0},
      {"epätalo", 1}, {"ja", 1},       {"jakin", 1},     {"taloja ", 0},  {"sen", 1},
      {"talosen", 0}, {"taloä", 0},    {"talojä", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    Symbols s;
    std::vector<Analysis> out;
    // A word that cannot become symbols counts as zero analyses, the same as a word the rules
    // refuse.
    int found = WordToSymbols(Utf8ToOem(c.word), s) ? a.Analyse(s, 6, out) : 0;
    EXPECT_EQ(found, c.analyses);
  }
}

TEST(FinnishDictCompiler, TheLimitsKeepTheFirstWords) {
  SymbolTable symbols = TinySymbols();
  Paradigms paradigms = build::ParseParadigms(kTinyParadigms, symbols);
  const int all = CompileTiny(kTinyWords).arcs;
  // The check that follows makes sure that dropping auto lowers the arc count, so a limit of all -
  // 1 can be met by keeping the first three words.
  const int without_last = CompileTiny({kTinyWords.begin(), kTinyWords.end() - 1}).arcs;
  ASSERT_LT(without_last, all);
  CompileResult r = build::CompileWithinLimits(symbols, paradigms, kTinyWords,
                                               build::ParseIrregular("se: se sen\n"),
                                               FinnishRuleTables().id, {all - 1, 20000});
  EXPECT_EQ(r.stems, 3);
  EXPECT_LE(r.arcs, all - 1);
  // An arc limit of 10 cannot be met by the tiny lexicon, and the call throws.
  EXPECT_THROW(build::CompileWithinLimits(symbols, paradigms, kTinyWords, {}, 0, {10, 20000}),
               std::runtime_error);
}

TEST(FinnishDictCompiler, BadParadigmsNameTheLine) {
  SymbolTable symbols = TinySymbols();
  try {
    build::ParseParadigms("class C\n  - END\nnominal N kotus=1\n  nom=- sgw={Q}\n", symbols);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("line 4"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("{Q}"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace zev::suomi::test
