// Loading "suomi.dic": the format header, the byte order, the identities of
// the tables and every count and target are checked before use.
#include <gtest/gtest.h>

#include <cstring>

#include "analyser.h"
#include "dictionary.h"
#include "tables.h"
#include "test_support.h"

namespace zev::suomi::test {
namespace {

std::string Built() {
  return zev::test::ReadFile(std::string(ZEV_DICT_DIR) + "/suomi.dic");
}

DictionaryLoad Parse(const std::string& bytes) {
  return ParseDictionary(bytes, FinnishRuleTables().id, FinnishLemmaTables().id, "suomi.dic");
}

void Put16(std::string& b, std::size_t at, int v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

TEST(FinnishDictionaryFormat, TheBuiltDictionaryLoads) {
  DictionaryLoad d = Parse(Built());
  ASSERT_TRUE(d.dictionary) << d.error;
  EXPECT_LE(d.dictionary->arc_count, kMaxArcs);
  EXPECT_LE(d.dictionary->continuation_size, kMaxContinuationBytes);
  EXPECT_EQ(d.dictionary->last_arc_threshold, 0x80);
  // The header names the word list it was built from.
  const std::string header(d.dictionary->header.begin(), d.dictionary->header.end());
  EXPECT_NE(header.find("Nykysuomen sanalista. Kotimaisten kielten keskus."), std::string::npos);
}

TEST(FinnishDictionaryFormat, BadFilesAreRefusedWithTheReason) {
  const std::string good = Built();
  const std::size_t words = kHeaderBlockSize;  // header words follow the block
  struct Case {
    const char* what;
    std::function<void(std::string&)> spoil;
    const char* reason;
  } cases[] = {
      {"empty", [](std::string& b) { b.clear(); }, "empty"},
      {"no header", [](std::string& b) { b[0] = 'X'; }, "no format header"},
      {"byte order", [&](std::string& b) { std::swap(b[words + 2], b[words + 3]); }, "byte order"},
      {"format", [&](std::string& b) { Put16(b, words, 9); }, "format 9"},
      {"other rules", [](std::string& b) { b[kRulesIdOffset] ^= 1; }, "another rule set"},
      {"too many arcs", [&](std::string& b) { Put16(b, words + 10, 40001); }, "outside 1 to 40000"},
      {"too much continuation data", [&](std::string& b) { Put16(b, words + 12, 20001); },
       "more than 20000"},
      {"cut short", [](std::string& b) { b.resize(b.size() - 1); }, "cut short"},
      {"target outside",
       [&](std::string& b) {
         b[words + 14] = static_cast<char>(0xFF);
         b[words + 14 +
           (static_cast<unsigned char>(b[words + 10]) | static_cast<unsigned char>(b[words + 11])
                                                            << 8)] = static_cast<char>(0xFF);
       },
       "leads outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bad = good;
    c.spoil(bad);
    DictionaryLoad d = Parse(bad);
    EXPECT_FALSE(d.dictionary);
    EXPECT_NE(d.error.find(c.reason), std::string::npos) << d.error;
    EXPECT_EQ(d.error.rfind("suomi.dic: ", 0), 0u) << d.error;
  }
}

TEST(FinnishDictionaryFormat, MovesWithoutInputInCirclesEndTheSearch) {
  // A damaged or hostile dictionary that passes every check: the start node
  // has two empty moves, both back to itself. Paths up to the longest path
  // allowed number 2^511; the search gives up instead of trying them all.
  std::string b = Built().substr(0, kHeaderBlockSize);
  auto word = [&](int v) { b += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
  for (int v : {1, 0xFE01, 0, 2, 0x80, 2, 1}) word(v);  // D = 2, N = 2 arcs, M = 1
  b += std::string(4, '\0');                            // both targets 0
  b += {static_cast<char>(kEmptyMove), static_cast<char>(kEmptyMove | 0x80)};
  b += static_cast<char>(kEndOfWordClass);
  b += std::string(kClassSlots * 2 + kClassSlots, '\0');  // every class at arc 0
  DictionaryLoad d = Parse(b);
  ASSERT_TRUE(d.dictionary) << d.error;
  Analyser analyser(FinnishRuleTables(), FinnishLemmaTables(), *d.dictionary);
  Symbols talo;
  ASSERT_TRUE(WordToSymbols("talo", talo));
  std::vector<Analysis> out;
  EXPECT_EQ(analyser.Analyse(talo, 1, out), 0);
  EXPECT_GT(analyser.steps(), kMaxSearchSteps);
  EXPECT_EQ(analyser.Lemmas("talo"), "talo");
}

TEST(FinnishDictionaryFormat, AMissingFileNamesItsPath) {
  DictionaryLoad d = LoadDictionary("/nonexistent/suomi.dic", 0, 0);
  EXPECT_FALSE(d.dictionary);
  EXPECT_NE(d.error.find("/nonexistent/suomi.dic: No such file"), std::string::npos) << d.error;
}

}  // namespace
}  // namespace zev::suomi::test
