// The adapter's work through the real engine, below the host's term lists:
// every entry point's request, answer and return code.
#include "speller_core.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "zev/morph/entry_points.h"
#include "zev/platform/code_page.h"
#include "zev/platform/file_ops.h"

using namespace zev::speller;
using zev::test::ReadFile;
using zev::test::ScratchDir;
using zev::test::WriteFile;

namespace {

// Holds the mini dictionary files. Each module here starts with it as the host directory and a
// scratch directory as the dictionary directory, so files a test writes never land among the
// fixtures.
const std::string kFixtures = std::string(ZEV_TEST_DATA_DIR) + "/speller";

// Keeps only each term's text, for checks that ignore offsets and flags.
std::vector<std::string> Texts(const std::vector<Term>& terms) {
  std::vector<std::string> texts;
  for (const Term& t : terms) texts.push_back(t.text);
  return texts;
}

// A module started on the tiny dictionary, with the host directory holding
// it and a fresh dictionary directory.
struct Module {
  // Sets the OEM code page to 850 before Start; StartsOrLeavesNothing reads this back as codePage.
  // With value 3, the user dictionary test finds a fourth added word refused as full.
  explicit Module(const char* name = "mini", std::uint16_t value = 0) {
    zev::platform::SetOemCodePage(850);
    code = Start(&handle, name, 850, value, kFixtures, dictionaries.path());
  }
  // Terminates only when Start produced a handle, so a failed start is never terminated. The OEM
  // page goes back to 0 so later tests do not inherit 850.
  ~Module() {
    if (handle != nullptr) {
      EXPECT_EQ(Terminate(handle), MORPH_OK);
    }
    zev::platform::SetOemCodePage(0);
  }
  ModuleHandle& h() { return *handle; }
  ScratchDir dictionaries;
  ModuleHandle* handle = nullptr;
  std::uint16_t code = 0xFFFF;
};

}  // namespace

// The abbreviation name replaces the last extension with ABR, or appends .ABR when there is none,
// so "a.b.c" gives "a.b.ABR". The table pairs an OEM page and an argument with the page chosen.
TEST(SpellerCore, NamesAndCodePages) {
  EXPECT_EQ(AbbreviationNameOf("AMERICAN.LEX"), "AMERICAN.ABR");
  EXPECT_EQ(AbbreviationNameOf("en_US"), "en_US.ABR");
  EXPECT_EQ(AbbreviationNameOf("a.b.c"), "a.b.ABR");
  struct Case {
    int oem;
    std::uint16_t argument, chosen;
  } cases[] = {{850, 437, 850}, {932, 1252, 1252}, {737, 869, 737}, {737, 850, 850}, {437, 0, 437}};
  for (const Case& c : cases) EXPECT_EQ(ChooseCodePage(c.oem, c.argument), c.chosen) << c.oem;
  // A hyphen between blanks becomes "x" and the line break becomes a blank, while "c-" and the
  // trailing "-" stay.
  EXPECT_EQ(TokenizerCopy("a - b\nc- d -"), "a x b c- d -");
  // Each number maps to a flag the tokenize test expects: 0x08 as on "NASA", 0x01 as on "x", 0x04
  // as on "e.g." and 0x02 as on "3". 12328 gives none.
  EXPECT_EQ(FlagsOfAttribute(12290), 0x08u);
  EXPECT_EQ(FlagsOfAttribute(12322), 0x01u);
  EXPECT_EQ(FlagsOfAttribute(8193), 0x04u);
  EXPECT_EQ(FlagsOfAttribute(12346), 0x02u);
  EXPECT_EQ(FlagsOfAttribute(12328), 0x00u);
  // Only these three indices are pinned, and 255 maps to the lowest bit.
  EXPECT_EQ(PartOfSpeechBit(0), 2u);
  EXPECT_EQ(PartOfSpeechBit(7), 512u);
  EXPECT_EQ(PartOfSpeechBit(255), 1u);
}

// A missing mini.ABR still counts as an open, empty abbreviation dictionary. A missing main
// dictionary leaves the handle null, so the destructor skips Terminate.
TEST(SpellerCore, StartsOrLeavesNothing) {
  Module module;
  ASSERT_EQ(module.code, MORPH_OK);
  EXPECT_EQ(module.h().engineFlag, 1);
  EXPECT_EQ(std::string(module.h().abbreviationName), "mini.ABR");
  EXPECT_EQ(module.h().abbreviationOpen, 1) << "a missing abbreviation dictionary starts empty";
  EXPECT_EQ(module.h().codePage, 850);

  Module missing("nosuch");
  EXPECT_EQ(missing.code, MORPH_DICTIONARY_NOT_OPEN);
  EXPECT_EQ(missing.handle, nullptr);
}

TEST(SpellerCore, WordRequestsAndTheirCodes) {
  Module module;
  ASSERT_EQ(module.code, MORPH_OK);
  ModuleHandle& h = module.h();
  // "NASA" is known but "nasa" is not; an empty word is not found.
  for (const char* w : {"walk", "walked", "NASA", "Bookcases"})
    EXPECT_EQ(Verify(h, w), MORPH_OK) << w;
  for (const char* w : {"walkk", "nasa", ""}) EXPECT_EQ(Verify(h, w), MORPH_WORD_NOT_FOUND) << w;

  std::vector<Term> terms;
  EXPECT_EQ(SpellAid(h, "bok", terms), MORPH_OK);
  ASSERT_FALSE(terms.empty());
  EXPECT_EQ(terms[0].text, "book");
  terms.clear();
  // Finding no proposals, or getting a 300-letter word, returns not found. These calls left terms
  // empty, as the exact compound check below shows.
  EXPECT_EQ(SpellAid(h, "qqqqqqqqqqqq", terms), MORPH_WORD_NOT_FOUND);
  EXPECT_EQ(SpellAid(h, std::string(300, 'a').c_str(), terms), MORPH_WORD_NOT_FOUND);

  // The parts are followed by an empty term closing the group. A plain word and "doorwalk" are not
  // split.
  EXPECT_EQ(CompoundParts(h, "housedoors", terms), MORPH_OK);
  EXPECT_EQ(Texts(terms), (std::vector<std::string>{"house", "doors", ""}));
  EXPECT_EQ(CompoundParts(h, "walked", terms), MORPH_WORD_NOT_FOUND);
  EXPECT_EQ(CompoundParts(h, "doorwalk", terms), MORPH_WORD_NOT_FOUND);

  std::uint32_t bits = 0;
  EXPECT_EQ(PartsOfSpeech(h, "walked", bits), MORPH_OK);
  EXPECT_EQ(bits, std::uint32_t{MORPH_POS_VERB});
  EXPECT_EQ(PartsOfSpeech(h, "Housedoors", bits), MORPH_OK);
  EXPECT_EQ(bits, std::uint32_t{MORPH_POS_NOUN});
  // A failed lookup clears bits, which still held MORPH_POS_NOUN.
  EXPECT_EQ(PartsOfSpeech(h, "walkk", bits), MORPH_WORD_NOT_FOUND);
  EXPECT_EQ(bits, 0u);

  terms.clear();
  EXPECT_EQ(Lemmas(h, "walked", terms), MORPH_OK);
  EXPECT_EQ(Texts(terms), std::vector<std::string>{"walk"});
  terms.clear();
  EXPECT_EQ(Lemmas(h, "housedoors", terms), MORPH_OK);
  EXPECT_EQ(Texts(terms), std::vector<std::string>{"housedoor"});
  EXPECT_EQ(Lemmas(h, "walkk", terms), MORPH_WORD_NOT_FOUND);
}

TEST(SpellerCore, TokenizesInEveryListType) {
  Module module;
  ASSERT_EQ(module.code, MORPH_OK);
  // "e.g." starts at 5, and the lone "-" at 15 comes out as "x". The full stop at 24 is preceded
  // by a blank sentence-end term at the same offset. "Done" follows the line break at 25.
  const char* text = "Walk e.g. NASA - 3 books.\nDone";
  struct Expected {
    std::string text;
    std::uint32_t offset, flags;
  };
  // Written for type 4, the fullest form; the loop derives the other types from it.
  std::vector<Expected> type4 = {
      {"Walk", 0, 0},   {"e.g.", 5, 0x04}, {"NASA", 10, 0x08}, {"x", 15, 0x01}, {"3", 17, 0x02},
      {"books", 19, 0}, {" ", 24, 0x10},   {".", 24, 0x01},    {"Done", 26, 0},
  };
  for (std::uint16_t type = 1; type <= 4; ++type) {
    std::vector<Term> terms;
    ASSERT_EQ(Tokenize(module.h(), text, type, terms), MORPH_OK) << type;
    std::vector<Expected> expected;
    for (const Expected& e : type4) {
      // Types 1 and 2 carry no blank sentence-end term.
      if (e.text == " " && type < 3) continue;
      // Offsets are kept only in types 2 and 4 and read as 0 elsewhere; flags are expected in
      // every type.
      expected.push_back({e.text, type == 2 || type == 4 ? e.offset : 0, e.flags});
    }
    ASSERT_EQ(terms.size(), expected.size()) << type;
    for (std::size_t i = 0; i < terms.size(); ++i) {
      EXPECT_EQ(terms[i].text, expected[i].text) << type << " " << i;
      EXPECT_EQ(terms[i].offset, expected[i].offset) << type << " " << i;
      EXPECT_EQ(terms[i].flags, expected[i].flags) << type << " " << i;
    }
  }
  // A word that ends in a hyphen keeps it; no "x" is made up.
  std::vector<Term> terms;
  // Unlike the lone "-" above, a hyphen touching a word is split off as its own term "-".
  ASSERT_EQ(Tokenize(module.h(), "well- and", 1, terms), MORPH_OK);
  EXPECT_EQ(Texts(terms), (std::vector<std::string>{"well", "-", "and"}));
}

TEST(SpellerCore, UserDictionaryAddedSavedAndReadBack) {
  ScratchDir listing;
  {
    Module module("mini", /*value=*/3);
    ASSERT_EQ(module.code, MORPH_OK);
    ModuleHandle& h = module.h();
    // Adding before any user dictionary is activated is an engine error. A name that climbs out of
    // the dictionary directory is refused.
    EXPECT_EQ(AddTerm(h, "zorp"), MORPH_ENGINE_ERROR) << "no user dictionary yet";
    EXPECT_EQ(ActivateUserDictionary(h, "../escape.dic"), MORPH_USER_DICTIONARY_NOT_OPEN);
    ASSERT_EQ(ActivateUserDictionary(h, "user.dic"), MORPH_OK);
    EXPECT_EQ(Verify(h, "zorp"), MORPH_WORD_NOT_FOUND);
    EXPECT_EQ(AddTerm(h, "zorp"), MORPH_OK);
    EXPECT_EQ(h.userChanged, 1);
    EXPECT_EQ(Verify(h, "zorp"), MORPH_OK);
    EXPECT_EQ(Verify(h, "Zorp"), MORPH_OK);
    EXPECT_EQ(AddTerm(h, "bad\tword"), MORPH_WORD_NOT_ADDED);
    EXPECT_EQ(AddTerm(h, "blix"), MORPH_OK);
    EXPECT_EQ(AddTerm(h, "frob"), MORPH_OK);
    EXPECT_EQ(AddTerm(h, "quux"), MORPH_DICTIONARY_FULL);
    // Each accepted word is saved at once, sorted whatever the order of adding, while the module
    // is still open.
    EXPECT_EQ(ReadFile(module.dictionaries / "user.dic"), "blix\nfrob\nzorp\n");

    std::vector<Term> terms;
    EXPECT_EQ(SpellAid(h, "zorpp", terms), MORPH_OK);
    EXPECT_NE(
        std::find_if(terms.begin(), terms.end(), [](const Term& t) { return t.text == "zorp"; }),
        terms.end());
    std::vector<std::string> words;
    EXPECT_EQ(ListDictionary(h, 2, listing / "DICTLST.TXT", words), MORPH_OK);
    EXPECT_EQ(words, (std::vector<std::string>{"blix", "frob", "zorp"}));
    EXPECT_EQ(ReadFile(listing / "DICTLST.TXT"), "blix\nfrob\nzorp\n");

    // Read back in a new module from the dictionary directory.
    ModuleHandle* second = nullptr;
    // A second handle on the same dictionary directory sees the saved words once it activates the
    // same file.
    ASSERT_EQ(Start(&second, "mini", 850, 0, kFixtures, module.dictionaries.path()), MORPH_OK);
    ASSERT_EQ(ActivateUserDictionary(*second, "user.dic"), MORPH_OK);
    EXPECT_EQ(Verify(*second, "frob"), MORPH_OK);
    EXPECT_EQ(Terminate(second), MORPH_OK);
  }
}

// Two programs with the same user dictionary: each one's words survive the
// other's saves.
TEST(SpellerCore, TwoModulesAddToOneUserDictionary) {
  // Each module adds one word, yet the file ends up holding both, sorted. The abbreviation file
  // keeps both entries the same way.
  Module first;
  ASSERT_EQ(first.code, MORPH_OK);
  ModuleHandle* second = nullptr;
  ASSERT_EQ(Start(&second, "mini", 850, 0, kFixtures, first.dictionaries.path()), MORPH_OK);
  ASSERT_EQ(ActivateUserDictionary(first.h(), "user.dic"), MORPH_OK);
  ASSERT_EQ(ActivateUserDictionary(*second, "user.dic"), MORPH_OK);
  EXPECT_EQ(AddTerm(first.h(), "zorp"), MORPH_OK);
  EXPECT_EQ(AddTerm(*second, "blix"), MORPH_OK);
  EXPECT_EQ(AddAbbreviation(first.h(), "Dr."), MORPH_OK);
  EXPECT_EQ(AddAbbreviation(*second, "etc."), MORPH_OK);
  EXPECT_EQ(ReadFile(first.dictionaries / "user.dic"), "blix\nzorp\n");
  EXPECT_EQ(ReadFile(first.dictionaries / "mini.ABR"), "Dr.\netc.\n");
  EXPECT_EQ(Terminate(second), MORPH_OK);
}

TEST(SpellerCore, AbbreviationsAddedAndRebuilt) {
  Module module;
  ASSERT_EQ(module.code, MORPH_OK);
  ModuleHandle& h = module.h();
  std::vector<Term> terms;
  // Without the abbreviation, the full stop is a term of its own. Once added, "Mr." is written to
  // mini.ABR at once and stays whole.
  ASSERT_EQ(Tokenize(h, "Mr. Walk", 1, terms), MORPH_OK);
  EXPECT_EQ(Texts(terms), (std::vector<std::string>{"Mr", ".", "Walk"}));
  EXPECT_EQ(AddAbbreviation(h, "Mr."), MORPH_OK);
  EXPECT_EQ(ReadFile(module.dictionaries / "mini.ABR"), "Mr.\n");
  terms.clear();
  ASSERT_EQ(Tokenize(h, "Mr. Walk", 1, terms), MORPH_OK);
  EXPECT_EQ(Texts(terms), (std::vector<std::string>{"Mr.", "Walk"}));

  std::vector<std::string> words = {"Dr.", "etc."};
  EXPECT_EQ(BuildDictionary(h, 1, &words), MORPH_OK);
  EXPECT_EQ(ReadFile(module.dictionaries / "mini.ABR"), "Dr.\netc.\n");
  std::vector<std::string> listed;
  EXPECT_EQ(ListDictionary(h, 1, module.dictionaries / "DICTLST.TXT", listed), MORPH_OK);
  EXPECT_EQ(listed, words);

  // A rebuild that fails leaves the file and the dictionary as they were.
  std::vector<std::string> bad = {"ok.", "bad\x01"};
  // One entry with a control character fails the whole rebuild.
  EXPECT_EQ(BuildDictionary(h, 1, &bad), MORPH_ENGINE_ERROR);
  EXPECT_EQ(ReadFile(module.dictionaries / "mini.ABR"), "Dr.\netc.\n");
  EXPECT_EQ(h.abbreviationOpen, 1);
  listed.clear();
  EXPECT_EQ(ListDictionary(h, 1, module.dictionaries / "DICTLST.TXT", listed), MORPH_OK);
  EXPECT_EQ(listed, words);
  // Reopened from its file.
  EXPECT_EQ(BuildDictionary(h, 1, nullptr), MORPH_OK);
  EXPECT_EQ(BuildDictionary(h, 2, nullptr), MORPH_ENGINE_ERROR) << "no user dictionary";
}

// Without Module, this test sets the OEM page itself. The CRLF file read at start is rewritten
// sorted with plain newlines on the next add, and no other file is left behind.
TEST(SpellerCore, AnAbbreviationFileInAnotherFormIsWrittenAnew) {
  ScratchDir dictionaries;
  WriteFile(dictionaries / "mini.ABR", "z.B.\r\netc.\r\n");
  zev::platform::SetOemCodePage(850);
  ModuleHandle* h = nullptr;
  ASSERT_EQ(Start(&h, "mini", 850, 0, kFixtures, dictionaries.path()), MORPH_OK);
  EXPECT_EQ(AddAbbreviation(*h, "Dr."), MORPH_OK);
  EXPECT_EQ(ReadFile(dictionaries / "mini.ABR"), "Dr.\netc.\nz.B.\n");
  EXPECT_EQ(zev::test::ListNames(dictionaries.path()), std::vector<std::string>{"mini.ABR"})
      << "no file left behind";
  EXPECT_EQ(Terminate(h), MORPH_OK);
  zev::platform::SetOemCodePage(0);
}
