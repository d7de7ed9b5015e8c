// The module's services as the entry points hand them on: VERIFY, LEMMA,
// SPELLAID, the added words and their file, the abbreviation file, and a
// missing dictionary.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "finnish_test_support.h"
#include "spelling_aid.h"
#include "test_support.h"

namespace zev::suomi::test {
namespace {

using zev::test::ReadFile;
using zev::test::ScratchDir;
using zev::test::WriteFile;

// A dictionary directory with the built dictionary and the given files.
struct DictDir {
  ScratchDir dir;
  FinnishModule module;
  explicit DictDir(const std::string& added = "", bool with_dic = true) {
    if (with_dic) {
      WriteFile(dir / "suomi.dic", ReadFile(std::string(ZEV_DICT_DIR) + "/suomi.dic"));
      WriteFile(dir / "suomi.abr", ReadFile(std::string(ZEV_DICT_DIR) + "/suomi.abr"));
    }
    if (!added.empty()) WriteFile(dir / "suomi.add", added);
  }
};

std::vector<std::string> Proposals(FinnishModule& m, const std::string& utf8) {
  std::vector<std::string> oem, out;
  EXPECT_EQ(m.SpellingProposals(Oem(utf8), oem), 0);
  for (const std::string& p : oem) out.push_back(Utf8(p));
  return out;
}

TEST(FinnishModule, Verify) {
  DictDir d("ABC1\r\n\r\nnokia\n");
  ASSERT_EQ(d.module.Init(d.dir.path()), 0) << d.module.error();
  struct Case {
    const char* word;
    std::uint16_t code;
  } cases[] = {
      {"talossa", 0},
      {"TALOSSA", 0},
      {"talosa", kCodeUnknownWord},
      {"xyz.", 0},  // a word ending in a full stop is known without analysis
      {"talo2", kCodeUnknownWord},
      {"abc1", 0},  // digits: only the added-words list knows it, in any case
      {"Nokia", 0},
      {"nokiat", kCodeUnknownWord},
      {"", kCodeUnknownWord},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(d.module.Verify(Oem(c.word)), c.code);
  }
  EXPECT_EQ(d.module.Verify(std::string(600, 'a')), kCodeUnknownWord);
}

TEST(FinnishModule, LemmaList) {
  FinnishModule& m = BuiltModule();
  std::vector<std::string> out;
  ASSERT_EQ(m.Lemmas(Oem("kirjakaupassa"), out), 0);
  TermList t = MakeTermList(out);
  EXPECT_EQ(t.bytes, std::string("kirjakauppa\0\0", 13));
  EXPECT_EQ(t.length, 12u);
  ASSERT_EQ(m.Lemmas(Oem("tapaan"), out), 0);
  EXPECT_EQ(MakeTermList(out).bytes, std::string("tavata\0tapa\0\0", 13));
  EXPECT_EQ(m.Lemmas(std::string(1100, 'q'), out), kCodeTooLong);
}

TEST(FinnishModule, SpellingAid) {
  FinnishModule& m = BuiltModule();
  // A known word is its only proposal.
  EXPECT_EQ(Proposals(m, "talossa"), std::vector<std::string>{"talossa"});
  // Three equal letters: only the form with two, when it is a word.
  EXPECT_EQ(Proposals(m, "kisssa"), std::vector<std::string>{"kissa"});
  EXPECT_EQ(Proposals(m, "talllo"), std::vector<std::string>{"tallo"});
  // One error of each kind is found among at most six proposals.
  for (auto [typo, right] : std::vector<std::pair<const char*, const char*>>{
           {"tlossa", "talossa"},      // a letter left out
           {"taloissaa", "taloissa"},  // an extra letter
           {"talpssa", "talossa"},     // a neighbouring key
           {"lsiätä", "lisätä"},       // is swapped for si
           {"päytä", "pöytä"}}) {      // ä for ö
    SCOPED_TRACE(typo);
    std::vector<std::string> p = Proposals(m, typo);
    EXPECT_LE(p.size(), kMaxProposals);
    EXPECT_NE(std::find(p.begin(), p.end(), right), p.end());
  }
  // Simple words go before compounds.
  std::vector<std::string> p = Proposals(m, "kirjakaupppa");
  EXPECT_EQ(p, std::vector<std::string>{"kirjakauppa"});
  EXPECT_TRUE(Proposals(m, "qqqxxxzzz").empty());
  // A hostile word of megabytes is answered at once (each candidate of it
  // used to be built, megabytes each): only a shortened run can make a word.
  EXPECT_TRUE(Proposals(m, std::string(1 << 20, 'a') + "x").empty());
  EXPECT_EQ(Proposals(m, "kis" + std::string(1 << 20, 's') + "a"),
            std::vector<std::string>{"kissa"});
}

TEST(FinnishModule, AddedWords) {
  DictDir d;
  ASSERT_EQ(d.module.Init(d.dir.path()), 0);
  EXPECT_TRUE(d.module.AddedWordList().empty());  // no file: an empty list
  EXPECT_EQ(d.module.AddWord(Oem("Zevhost")), 0);
  EXPECT_EQ(d.module.AddWord(Oem("ZEVHOST")), 0);  // already there in another case
  EXPECT_EQ(d.module.AddWord(Oem("Äänitin2")), 0);
  EXPECT_EQ(ReadFile(d.dir / "suomi.add"), Oem("Zevhost\nÄänitin2\n"));
  EXPECT_EQ(d.module.Verify(Oem("zevhost")), 0);
  EXPECT_EQ(d.module.Verify(Oem("äänitin2")), 0);
  EXPECT_NE(d.module.AddWord("two\nlines"), 0);
  EXPECT_NE(d.module.AddWord(std::string(0x10000, 'a')), 0);  // could not be listed
  EXPECT_EQ(ReadFile(d.dir / "suomi.add"), Oem("Zevhost\nÄänitin2\n"));

  // Replaced whole, then read again.
  ASSERT_EQ(d.module.ReplaceAddedWords({"yksi", "kaksi"}), 0);
  EXPECT_EQ(ReadFile(d.dir / "suomi.add"), "yksi\nkaksi\n");
  EXPECT_EQ(d.module.AddedWordList(), (std::vector<std::string>{"yksi", "kaksi"}));
  EXPECT_EQ(d.module.Verify(Oem("zevhost")), kCodeUnknownWord);
  // Changed behind the module's back, read again on request.
  WriteFile(d.dir / "suomi.add", "kolme\n");
  EXPECT_EQ(d.module.Verify("kolme1"), kCodeUnknownWord);
  EXPECT_EQ(d.module.ReloadAddedWords(), 0);
  EXPECT_EQ(d.module.AddedWordList(), std::vector<std::string>{"kolme"});
}

TEST(FinnishModule, AddedWordsStayWholeLinesOnAFullDisk) {
  // A file edited by hand may lack its last line end.
  DictDir d("kolme");
  ASSERT_EQ(d.module.Init(d.dir.path()), 0);
  EXPECT_EQ(d.module.AddWord("nelja"), 0);
  EXPECT_EQ(ReadFile(d.dir / "suomi.add"), "kolme\nnelja\n");
  EXPECT_EQ(d.module.AddedWordList(), (std::vector<std::string>{"kolme", "nelja"}));

  // A disk that fills in the middle of a word: nothing of it stays behind,
  // and a list that cannot be written whole leaves the old one.
  const std::string before = ReadFile(d.dir / "suomi.add");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{static_cast<rlim_t>(before.size() + 4), static_cast<rlim_t>(before.size() + 4)};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool added = d.module.AddWord("viisikymmenta") == kCodeNoDictionary;
    const bool replaced =
        d.module.ReplaceAddedWords({"kuusikymmenta", "seitsemankymmenta"}) == kCodeNoDictionary;
    _exit(added && replaced ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadFile(d.dir / "suomi.add"), before);
  EXPECT_EQ(d.module.AddWord("viisi"), 0);
  EXPECT_EQ(ReadFile(d.dir / "suomi.add"), before + "viisi\n");
}

TEST(FinnishModule, TermListsFromTheHost) {
  const char flat[] = "yksi\0kaksi\0\0";
  EXPECT_EQ(ParseTermList(flat, 2), (std::vector<std::string>{"yksi", "kaksi"}));
  // List kind 5: blocks chained by a pointer to the next block.
  std::string second(sizeof(char*), '\0');
  second += std::string("kolme\0\0", 7);
  std::string first(sizeof(char*), '\0');
  const char* next = second.data();
  std::memcpy(first.data(), &next, sizeof next);
  first += std::string("yksi\0kaksi\0\0", 12);
  EXPECT_EQ(ParseTermList(first.data(), 5), (std::vector<std::string>{"yksi", "kaksi", "kolme"}));
  EXPECT_TRUE(ParseTermList(nullptr, 2).empty());
}

TEST(FinnishModule, AbbreviationsFromTheDictionaryDirectory) {
  DictDir d;
  ASSERT_EQ(d.module.Init(d.dir.path()), 0);
  TokenizeResult r = d.module.Tokenize("Katso esim. sivu", 1);
  EXPECT_EQ(std::string(r.buffer.begin(), r.buffer.end()),
            std::string("Katso\0esim.\0sivu\0\0", 18));
  // Without the file there are no abbreviations: the full stop ends the word.
  DictDir none;
  std::remove((none.dir / "suomi.abr").c_str());
  ASSERT_EQ(none.module.Init(none.dir.path()), 0);
  r = none.module.Tokenize("Katso esim. sivu", 1);
  EXPECT_EQ(std::string(r.buffer.begin(), r.buffer.end()),
            std::string("Katso\0esim\0sivu\0\0", 17));
}

TEST(FinnishModule, AMissingDictionaryIsReported) {
  DictDir d("", false);
  EXPECT_EQ(d.module.Init(d.dir.path()), kCodeNoDictionary);
  EXPECT_NE(d.module.error().find("suomi.dic"), std::string::npos);
  EXPECT_EQ(d.module.Verify("talo"), kCodeNoDictionary);
  EXPECT_EQ(d.module.Verify("talo."), 0);
  std::vector<std::string> out;
  EXPECT_EQ(d.module.Lemmas("talo", out), kCodeNoDictionary);
  WriteFile(d.dir / "suomi.dic", "");
  EXPECT_EQ(d.module.Init(d.dir.path()), kCodeNoDictionary);
  EXPECT_NE(d.module.error().find("empty"), std::string::npos);
}

}  // namespace
}  // namespace zev::suomi::test
