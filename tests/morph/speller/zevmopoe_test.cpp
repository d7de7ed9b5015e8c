// zevmopoe loaded by name and called through its entry points, as the
// host's linguistic services call it, with the host's term lists.
#include <gtest/gtest.h>
#include <hunspell.hxx>

#include <cstring>
#include <fstream>

#include "document_road.h"
#include "test_support.h"
#include "zev/morph/entry_points.h"
#include "zev/platform/code_page.h"
#include "zev/platform/file_ops.h"
#include "zev/zevdll.h"

using zev::test::ExitLibrary;
using zev::test::ReadFile;
using zev::test::ScopedEnv;
using zev::test::ScratchDir;
using zev::test::WriteFile;

namespace {

// The mini dictionary files, copied into each root's dictionary directory.
const std::string kFixtures = std::string(ZEV_TEST_DATA_DIR) + "/speller";

// Returns what UtlMakeZEVPath writes into the buffer, or an empty string when it returns null. The
// constructor calls it only after root_ has set ZEV_ROOT.
std::string DictionaryDirectory() {
  char path[ZEV_MAX_PATH] = {};
  return UtlMakeZEVPath(path, 0, 4, "") == nullptr ? std::string() : std::string(path);
}

// A system root of its own whose dictionary directory holds the tiny
// dictionary, and the module started on it.
class Zevmopoe {
 public:
  // scratch_ is declared before root_, so the directory exists when root_ points ZEV_ROOT at it.
  // The fixtures are copied before Start, and a failed start's code is kept for the test to read.
  explicit Zevmopoe(const char* dictionary = "mini", std::uint16_t value = 0)
      : root_("ZEV_ROOT", scratch_.path().c_str()), module_("zevmopoe") {
    zev::platform::SetOemCodePage(850);
    dictionaries_ = DictionaryDirectory();
    zev::platform::MakeDirectories(dictionaries_);
    for (const char* file : {"mini.aff", "mini.dic"})
      zev::platform::CopyFile(kFixtures + "/" + file, dictionaries_ + "/" + file);
    code_ = Start(dictionary, value);
  }
  // Stops the module before freeing the shared output buffer, then puts the OEM code page back to
  // 0.
  ~Zevmopoe() {
    Stop();
    if (list_ != nullptr) UtlAlloc(&list_, size_, 0, ZEV_NOMSG);
    zev::platform::SetOemCodePage(0);
  }

  // Can be called again after Stop, as the read-back test does.
  std::uint16_t Start(const char* dictionary, std::uint16_t value = 0) {
    return module_.Entry<MORPH_INIT>("INIT")(&handle_, dictionary, 850, value);
  }
  // Clears handle_ afterwards, so a second Stop and the destructor do nothing.
  void Stop() {
    if (handle_ != nullptr) {
      EXPECT_EQ(module_.Entry<MORPH_TERMINATE>("TERMINATE")(handle_), MORPH_OK);
    }
    handle_ = nullptr;
  }

  std::uint16_t code() const { return code_; }
  MORPHHANDLE handle() const { return handle_; }
  const std::string& dictionaries() const { return dictionaries_; }
  std::string root() const { return scratch_.path(); }
  template <typename Fn>
  Fn Entry(const char* name) const {
    return module_.Entry<Fn>(name);
  }

  // A word-list entry point (SPELLAID, LEMMA, COMPISOL) into a list of type 1.
  std::uint16_t Words(const char* entry, const std::string& word, std::vector<std::string>& terms) {
    // size_ and list_ are shared by every call, so each call gets the previous call's buffer back
    // to reuse.
    std::uint16_t code = Entry<MORPH_WORDLIST>(entry)(handle_, word.c_str(), &size_, &list_, 1);
    // COMPISOL answers in groups closed by an empty term; the other entry points end at the first
    // empty term.
    bool groups = std::string(entry) == "COMPISOL";
    terms = code == MORPH_OK ? Terms(list_, groups) : std::vector<std::string>{};
    return code;
  }
  std::uint16_t Tokenize(const std::string& text, std::uint16_t type) {
    // The buffer stays in list_ for the caller to decode through list(), as its layout depends on
    // type.
    return Entry<MORPH_TOKENIZE>("TOKENIZE")(handle_, text.c_str(), &size_, &list_, type);
  }
  std::uint16_t List(std::uint16_t which, std::vector<std::string>& words) {
    std::uint16_t code = Entry<MORPH_LISTDICT>("LISTDICT")(handle_, which, &size_, &list_, 1);
    words = code == MORPH_OK ? Terms(list_, false) : std::vector<std::string>{};
    return code;
  }
  const unsigned char* list() const { return static_cast<const unsigned char*>(list_); }

  // The terms of a type 1 list; with `groups`, an empty term closes a group
  // ("" in the result) and two end the list.
  static std::vector<std::string> Terms(const void* list, bool groups) {
    // With groups, "house\0doors\0\0\0" pushes "house" and "doors", then "" for the first empty
    // term. It stops at the second and drops the closing "", giving {"house", "doors"}.
    std::vector<std::string> terms;
    const char* at = static_cast<const char*>(list);
    while (true) {
      std::string term(at);
      at += term.size() + 1;
      // An empty term is kept as a group marker only after a non-empty term. A leading empty term
      // therefore means an empty list.
      if (term.empty() && (!groups || terms.empty() || terms.back().empty())) break;
      terms.push_back(term);
    }
    // The last group's marker belongs to the end, not between groups.
    if (groups && !terms.empty() && terms.back().empty()) terms.pop_back();
    return terms;
  }

 private:
  ScratchDir scratch_;
  ScopedEnv root_;
  ExitLibrary module_;
  std::string dictionaries_;
  MORPHHANDLE handle_ = nullptr;
  std::uint16_t code_ = 0xFFFF;
  void* list_ = nullptr;
  std::uint32_t size_ = 0;
};

}  // namespace

TEST(Zevmopoe, EntryPointsAnswerWithTheirCodesAndLists) {
  Zevmopoe m;
  ASSERT_EQ(m.code(), MORPH_OK);
  auto verify = m.Entry<MORPH_VERIFY>("VERIFY");
  // Lower-case "nasa" is refused although "NASA" is known.
  for (const char* w : {"walk", "Walked", "NASA", "bookcases"})
    EXPECT_EQ(verify(m.handle(), w), MORPH_OK) << w;
  for (const char* w : {"walkk", "nasa", ""})
    EXPECT_EQ(verify(m.handle(), w), MORPH_WORD_NOT_FOUND) << w;

  struct Case {
    const char* entry;
    const char* word;
    std::uint16_t code;
    std::vector<std::string> terms;  // "" between groups
  } cases[] = {
      {"LEMMA", "walked", MORPH_OK, {"walk"}},
      {"LEMMA", "HOUSEDOORS", MORPH_OK, {"housedoor"}},
      {"LEMMA", "walkk", MORPH_WORD_NOT_FOUND, {}},
      {"COMPISOL", "housedoors", MORPH_OK, {"house", "doors"}},
      {"COMPISOL", "walked", MORPH_WORD_NOT_FOUND, {}},
      {"SPELLAID", "qqqqqqqqqqqq", MORPH_WORD_NOT_FOUND, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> terms;
    // Failures are checked too: Words returns no terms for any code but OK.
    EXPECT_EQ(m.Words(c.entry, c.word, terms), c.code) << c.entry << " " << c.word;
    EXPECT_EQ(terms, c.terms) << c.entry << " " << c.word;
  }
  std::vector<std::string> proposals;
  ASSERT_EQ(m.Words("SPELLAID", "bok", proposals), MORPH_OK);
  ASSERT_FALSE(proposals.empty());
  EXPECT_EQ(proposals[0], "book");

  auto getpos = m.Entry<MORPH_GETPOS>("GETPOS");
  std::uint32_t bits = 0;
  EXPECT_EQ(getpos(m.handle(), "walked", &bits), MORPH_OK);
  EXPECT_EQ(bits, std::uint32_t{MORPH_POS_VERB});
  EXPECT_EQ(getpos(m.handle(), "Books", &bits), MORPH_OK);
  EXPECT_EQ(bits, std::uint32_t{MORPH_POS_NOUN});
  EXPECT_EQ(getpos(m.handle(), "walkk", &bits), MORPH_WORD_NOT_FOUND);

  // TERMADD before any ACTADD is an engine error. ACTADD refuses a name that leaves the dictionary
  // directory.
  EXPECT_EQ(m.Entry<MORPH_ADDWORD>("TERMADD")(m.handle(), "zorp"), MORPH_ENGINE_ERROR)
      << "no user dictionary";
  EXPECT_EQ(m.Entry<MORPH_ACTADD>("ACTADD")(m.handle(), "../user.dic"),
            MORPH_USER_DICTIONARY_NOT_OPEN);
}

TEST(Zevmopoe, TokenizesIntoEachListType) {
  Zevmopoe m;
  ASSERT_EQ(m.code(), MORPH_OK);
  // "-" sits at 5, "NASA" at 7, "3" at 12 and the full stop at 13. "Ok" is at 15, after the line
  // break at 14.
  const std::string text = "Walk - NASA 3.\nOk";
  // Type 1: the terms; type 2: length and offset.
  ASSERT_EQ(m.Tokenize(text, 1), MORPH_OK);
  // The lone hyphen comes back as "x".
  EXPECT_EQ(Zevmopoe::Terms(m.list(), false),
            (std::vector<std::string>{"Walk", "x", "NASA", "3", ".", "Ok"}));
  ASSERT_EQ(m.Tokenize(text, 2), MORPH_OK);
  const unsigned char* l = m.list();
  std::vector<std::pair<int, int>> pairs;
  // Each entry is four bytes: a little-endian 16-bit length, then an offset. A length of 0 ends
  // the list.
  for (std::size_t at = 0;; at += 4) {
    int length = l[at] | l[at + 1] << 8, offset = l[at + 2] | l[at + 3] << 8;
    if (length == 0) break;
    pairs.emplace_back(length, offset);
  }
  EXPECT_EQ(pairs,
            (std::vector<std::pair<int, int>>{{4, 0}, {1, 5}, {4, 7}, {1, 12}, {1, 13}, {2, 15}}));
  // Type 4: flags, length, offset, with the sentence end's blank.
  ASSERT_EQ(m.Tokenize(text, 4), MORPH_OK);
  std::vector<std::tuple<std::uint32_t, int, int>> flagged;
  for (std::size_t at = 0;; at += 8) {
    std::uint32_t flags;
    // Entries are eight bytes. The 32-bit flags are copied out in host order, since they may be
    // unaligned; the length and offset follow as above.
    std::memcpy(&flags, l + at, 4);
    int length = l[at + 4] | l[at + 5] << 8, offset = l[at + 6] | l[at + 7] << 8;
    if (length == 0) break;
    flagged.emplace_back(flags, length, offset);
  }
  // Type 4 adds the blank sentence-end term (0x10) at offset 13, which it shares with the full
  // stop after it.
  EXPECT_EQ(flagged, (std::vector<std::tuple<std::uint32_t, int, int>>{{0, 4, 0},
                                                                       {0x01, 1, 5},
                                                                       {0x08, 4, 7},
                                                                       {0x02, 1, 12},
                                                                       {0x10, 1, 13},
                                                                       {0x01, 1, 13},
                                                                       {0, 2, 15}}));
}

TEST(Zevmopoe, UserDictionaryAddedSavedAndReadBack) {
  Zevmopoe m;
  ASSERT_EQ(m.code(), MORPH_OK);
  auto actadd = m.Entry<MORPH_ACTADD>("ACTADD");
  auto termadd = m.Entry<MORPH_ADDWORD>("TERMADD");
  ASSERT_EQ(actadd(m.handle(), "user.dic"), MORPH_OK);
  for (const char* w : {"zorp", "blix"}) EXPECT_EQ(termadd(m.handle(), w), MORPH_OK) << w;
  // A word with a line break is refused. The file holds the accepted words sorted, not in the
  // order added.
  EXPECT_EQ(termadd(m.handle(), "two\nlines"), MORPH_WORD_NOT_ADDED);
  EXPECT_EQ(ReadFile(m.dictionaries() + "/user.dic"), "blix\nzorp\n");
  std::vector<std::string> words;
  // LISTDICT 2 also writes DICTLST.TXT at the system root.
  EXPECT_EQ(m.List(2, words), MORPH_OK);
  EXPECT_EQ(words, (std::vector<std::string>{"blix", "zorp"}));
  EXPECT_EQ(ReadFile(m.root() + "/DICTLST.TXT"), "blix\nzorp\n");

  // A new start reads it back.
  m.Stop();
  // After a restart, the saved words are unknown until ACTADD names the file again; they then
  // match in capitals too.
  ASSERT_EQ(m.Start("mini"), MORPH_OK);
  auto verify = m.Entry<MORPH_VERIFY>("VERIFY");
  EXPECT_EQ(verify(m.handle(), "zorp"), MORPH_WORD_NOT_FOUND) << "not before ACTADD";
  ASSERT_EQ(actadd(m.handle(), "user.dic"), MORPH_OK);
  EXPECT_EQ(verify(m.handle(), "zorp"), MORPH_OK);
  EXPECT_EQ(verify(m.handle(), "ZORP"), MORPH_OK);
}

TEST(Zevmopoe, AbbreviationsAddedAndRebuiltFromChainedLists) {
  Zevmopoe m;
  ASSERT_EQ(m.code(), MORPH_OK);
  // ABBREVADD writes mini.ABR at once, and tokenizing then keeps "Mr." as one term.
  EXPECT_EQ(m.Entry<MORPH_ADDWORD>("ABBREVADD")(m.handle(), "Mr."), MORPH_OK);
  EXPECT_EQ(ReadFile(m.dictionaries() + "/mini.ABR"), "Mr.\n");
  ASSERT_EQ(m.Tokenize("Mr. Walk", 1), MORPH_OK);
  EXPECT_EQ(Zevmopoe::Terms(m.list(), false), (std::vector<std::string>{"Mr.", "Walk"}));

  // Two chained blocks of words (list kind 5).
  std::vector<char> second(sizeof(void*), '\0');
  // The second block has zero bytes where the next address goes, ending the chain. Its words
  // follow, each with its zero, then one more zero ending the block.
  for (const char* w : {"etc.", "z.B."}) second.insert(second.end(), w, w + std::strlen(w) + 1);
  second.push_back('\0');
  // The first block leads with the second block's address, copied in as bytes.
  std::vector<char> first(sizeof(void*));
  void* next = second.data();
  std::memcpy(first.data(), &next, sizeof next);
  for (const char* w : {"Dr."}) first.insert(first.end(), w, w + std::strlen(w) + 1);
  first.push_back('\0');
  auto builddict = m.Entry<MORPH_BUILDDICT>("BUILDDICT");
  // Kind 5 walks both blocks; the file holds all three words, sorted, and "Mr." is gone.
  EXPECT_EQ(builddict(m.handle(), 1, 0, first.data(), 5), MORPH_OK);
  EXPECT_EQ(ReadFile(m.dictionaries() + "/mini.ABR"), "Dr.\netc.\nz.B.\n");
  // A plain list (kind 1) for the user dictionary.
  ASSERT_EQ(m.Entry<MORPH_ACTADD>("ACTADD")(m.handle(), "user.dic"), MORPH_OK);
  // The literal's own final zero ends the flat list after "beta".
  const char plain[] = "alpha\0beta\0";
  EXPECT_EQ(builddict(m.handle(), 2, 0, plain, 1), MORPH_OK);
  EXPECT_EQ(ReadFile(m.dictionaries() + "/user.dic"), "alpha\nbeta\n");
  // A null list rebuilds the abbreviations from mini.ABR, which LISTDICT then shows unchanged.
  EXPECT_EQ(builddict(m.handle(), 1, 0, nullptr, 0), MORPH_OK) << "reopened from its file";
  std::vector<std::string> words;
  EXPECT_EQ(m.List(1, words), MORPH_OK);
  EXPECT_EQ(words, (std::vector<std::string>{"Dr.", "etc.", "z.B."}));
}

TEST(Zevmopoe, StartsOrLeavesNoHandle) {
  // The failed start leaves handle_ null, so Start can be called again on the same object.
  Zevmopoe m("nosuch");
  EXPECT_EQ(m.code(), MORPH_DICTIONARY_NOT_OPEN);
  EXPECT_EQ(m.handle(), nullptr);
  // The main dictionary in the system's Hunspell directories.
  if (zev::platform::FileExists("/usr/share/hunspell/en_US.dic")) {
    EXPECT_EQ(m.Start("en_US"), MORPH_OK);
    EXPECT_NE(m.handle(), nullptr);
  }
}

// The module answers as Hunspell does when called directly; the full word
// list and the timing are in bench/speller.
TEST(Zevmopoe, AgreesWithHunspellOnASample) {
  const char* aff = "/usr/share/hunspell/en_US.aff";
  const char* dic = "/usr/share/hunspell/en_US.dic";
  if (!zev::platform::FileExists(dic)) GTEST_SKIP() << "hunspell-en-us is not installed";
  Zevmopoe m("en_US");
  ASSERT_EQ(m.code(), MORPH_OK);
  Hunspell hunspell(aff, dic);
  std::ifstream in(dic);
  std::string line;
  std::vector<std::string> words;
  for (int n = 0; std::getline(in, line); ++n) {
    std::string word = line.substr(0, line.find('/'));
    if (n % 40 != 1 || word.size() < 2) continue;
    words.push_back(word);
    std::string misspelled = word;
    std::swap(misspelled[0], misspelled[1]);
    words.push_back(misspelled);
  }
  // Guards against a short or unreadable file yielding a sample too small to mean anything.
  ASSERT_GT(words.size(), 3000u);
  auto verify = m.Entry<MORPH_VERIFY>("VERIFY");
  std::size_t disagree = 0;
  for (const std::string& w : words)
    if ((verify(m.handle(), w.c_str()) == MORPH_OK) != hunspell.spell(w)) ++disagree;
  EXPECT_EQ(disagree, 0u) << "of " << words.size();
  for (const char* w : {"teh", "recieve", "walked", "Hunspel"}) {
    std::vector<std::string> proposals;
    // The code is ignored: a failed call leaves proposals empty, which matches Hunspell giving
    // none.
    m.Words("SPELLAID", w, proposals);
    EXPECT_EQ(proposals, hunspell.suggest(w)) << w;
  }
}

TEST(Zevmopoe, ZevhostMorphPrintsTheAnswers) {
  // Runs the zevhost command line on a workbench root whose ZEV/DICT holds the mini dictionary.
  zev::test::Workbench bench;
  std::string dictionaries = bench.root() + "/ZEV/DICT";
  zev::platform::MakeDirectories(dictionaries);
  for (const char* file : {"mini.aff", "mini.dic"})
    zev::platform::CopyFile(kFixtures + "/" + file, dictionaries + "/" + file);
  // Each word gets one line: the word, a tab and its answer. Tokenize lines show the flags in hex
  // with their names, the blank sentence-end term included.
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;
  } cases[] = {
      {{"verify", "walk", "walkk"}, 0, "walk\tknown\nwalkk\tunknown\n"},
      {{"lemma", "walked", "walkk"}, 0, "walked\twalk\nwalkk\t(no base form)\n"},
      {{"spellaid", "qqqqqqqqqq"}, 0, "qqqqqqqqqq\t(no proposals)\n"},
      {{"tokenize", "NASA", "walks."},
       0,
       "NASA\t0x0008 capitals\nwalks\t0x0000\n \t0x0010 sentence-end\n.\t0x0001 not-a-word\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"morph", "zevmopoe"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--dictionary", "mini"});
    zev::test::ZevhostRun r = bench.Run(args);
    EXPECT_EQ(r.code, c.code) << c.args[0] << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[0];
  }
  zev::test::ZevhostRun r =
      bench.Run({"morph", "zevmopoe", "verify", "walk", "--dictionary", "nosuch"});
  // A failed start exits with 1 and reports 7006 on the error stream; an unknown command exits
  // with 2.
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("7006"), std::string::npos) << r.err;
  EXPECT_EQ(bench.Run({"morph", "zevmopoe", "sing", "walk"}).code, 2);
}
