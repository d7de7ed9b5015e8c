// The engine through its exported C face: every function of the request
// block, every status it answers, and the imports around the token list.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine_client.h"
#include "test_support.h"
#include "zev/platform/code_page_table.h"
#include "zev/platform/file_ops.h"

using namespace zev::eflnl26w;
using zev::test::AnswerReader;
using zev::test::EngineClient;
using zev::test::ReadFile;
using zev::test::ScratchDir;
using zev::test::WriteFile;

namespace {

// Directory of the speller fixtures, including the tiny dictionary "mini".
const std::string kFixtures = std::string(ZEV_TEST_DATA_DIR) + "/speller";

// An engine that searches the fixtures and has the tiny dictionary open.
struct MiniEngine {
  // The search path starts with a directory that does not exist, so every open through it also
  // checks that a missing directory is passed over.
  MiniEngine() {
    auto setPath = engine.Import<EflSetSearchPathFn>(25);
    EXPECT_EQ(setPath(engine.handle(), ("/nonexistent;" + kFixtures).c_str()), 'I');
    // As the first dictionary opened in this engine, "mini" is expected to get id 1.
    main = engine.Open("mini");
  }
  EngineClient engine;
  std::uint8_t main = 0;
};

// Converts UTF-8 text to single-byte text of the given code page. The result of FromUnicode is
// dereferenced unchecked, so every character given must exist in that page. For example, "café" in
// page 850 gives four bytes.
std::string Latin(const char* utf8, int codePage = 850) {
  const auto* table = zev::platform::CodePageTable::ForCodePage(codePage);
  std::string out;
  std::size_t pos = 0;
  std::string_view text(utf8);
  while (auto c = zev::platform::NextUtf8(text, pos))
    out.push_back(static_cast<char>(*table->FromUnicode(*c)));
  return out;
}

}  // namespace

TEST(EngineProtocol, StartsOpensAndKeepsItsSearchPath) {
  MiniEngine mini;
  EngineClient& e = mini.engine;
  EXPECT_NE(e.handle(), 0);
  EXPECT_EQ(mini.main, 1);
  const char* path = nullptr;
  EXPECT_EQ(e.Import<EflGetSearchPathFn>(21)(e.handle(), &path), 'I');
  EXPECT_EQ(std::string(path), "/nonexistent;" + kFixtures);

  char status = 0;
  EXPECT_EQ(e.Open("nosuch", false, &status), 0);
  EXPECT_EQ(status, '1');
  // A name with a directory part is refused with the same status '1' as an unknown name.
  EXPECT_EQ(e.Open("../speller/mini", false, &status), 0) << "names carry no directory";
  EXPECT_EQ(status, '1');
  // Gets id 2 because "mini" already holds 1.
  EXPECT_EQ(e.Open("mini.dic"), 2) << "the extension may be given";

  // Closing frees the id; a closed id is an engine error.
  e.Prepare(Function::kClose, 2);
  // The first close of id 2 succeeds; the repeated close below answers 'E', and the error text
  // names the id.
  EXPECT_EQ(e.Call(), 'I');
  e.Prepare(Function::kClose, 2);
  EXPECT_EQ(e.Call(), 'E');
  EXPECT_NE(e.LastError().find("id 2"), std::string::npos);

  // A second engine has its own handle and dictionaries.
  EngineClient other;
  EXPECT_NE(other.handle(), e.handle());
  char wordStatus = 0;
  // The new engine has no dictionary 1, so a word request against id 1 is an engine error.
  EXPECT_EQ(other.Word(Function::kVerify, "walk", 1, 0, &wordStatus), 'E');
}

TEST(EngineProtocol, FindsSystemHunspellDictionaries) {
  // Runs only where the system Hunspell dictionary is installed.
  if (!zev::platform::FileExists("/usr/share/hunspell/en_US.dic"))
    GTEST_SKIP() << "hunspell-en-us is not installed";
  EngineClient e;
  std::uint8_t id = e.Open("en_US");
  ASSERT_NE(id, 0) << e.LastError();
  char wordStatus = 0;
  // The request answers 'I' either way; the word status is '%' for the unknown spelling and 'I'
  // for the known one.
  EXPECT_EQ(e.Word(Function::kVerify, "colour", id, 0, &wordStatus), 'I');
  EXPECT_EQ(wordStatus, '%');
  EXPECT_EQ(e.Word(Function::kVerify, "color", id, 0, &wordStatus), 'I');
  EXPECT_EQ(wordStatus, 'I');
}

TEST(EngineProtocol, GermanCompoundsAndBaseForms) {
  if (!zev::platform::FileExists("/usr/share/hunspell/de_DE.dic"))
    GTEST_SKIP() << "hunspell-de-de is not installed";
  EngineClient e;
  std::uint8_t id = e.Open("de_DE");
  ASSERT_NE(id, 0) << e.LastError();
  // Hunspell names no parts of these; the engine splits them.
  struct Case {
    const char* word;
    std::vector<std::string> parts;
  } cases[] = {
      {"Haustüren", {"Haus", "türen"}},
      {"Dampfschifffahrtsgesellschaft", {"Dampf", "schifffahrts", "gesellschaft"}},
  };
  for (const Case& c : cases) {
    // The words are converted to the client's default code page 850 before the request.
    ASSERT_EQ(e.Word(Function::kCompoundParts, Latin(c.word), id), 'I') << c.word;
    AnswerReader r(e.output());
    // Answer layout as read here: a 16-bit count of at least 1, two skipped bytes, a part count
    // byte, then for each part three bytes (index and offset) and the length-prefixed part.
    ASSERT_GE(r.Word16(), 1);
    r.Skip(2);
    std::vector<std::string> parts;
    for (int n = r.Byte(); n > 0; --n) {
      r.Skip(3);
      parts.push_back(r.Prefixed());
    }
    std::vector<std::string> expected;
    for (const std::string& p : c.parts) expected.push_back(Latin(p.c_str()));
    EXPECT_EQ(parts, expected) << c.word;
  }
  // A word that is no compound answers 'h'.
  EXPECT_EQ(e.Word(Function::kCompoundParts, "Haus", id), 'h');
  // "Häuser": Hunspell's stems "häuser", "haus" and "Haus"; only "Haus" is a word.
  ASSERT_EQ(e.Word(Function::kAnalyse, Latin("Häuser"), id), 'I');
  AnswerReader r(e.output());
  r.Prefixed();
  ASSERT_EQ(r.Byte(), 1);
  r.Skip(kAnalysisHeaderSize);
  EXPECT_EQ(r.Prefixed(), "Haus");
}

TEST(EngineProtocol, CodePagesWithoutTablesAskForOne) {
  MiniEngine mini;
  EngineClient& e = mini.engine;
  // For pages 737 and 857, the open first answers 'm'. Once the page's UCS-2 table has been handed
  // over through import 22, the same open succeeds.
  for (int codePage : {737, 857}) {
    e.codePage = static_cast<std::uint16_t>(codePage);
    char status = 0;
    EXPECT_EQ(e.Open("mini", false, &status), 0);
    EXPECT_EQ(status, 'm') << codePage;
    const auto* table = zev::platform::CodePageTable::ForCodePage(codePage);
    ASSERT_NE(table, nullptr);
    auto ucs2 = table->Ucs2();
    EXPECT_EQ(e.Import<EflCodePageTableFn>(22)(e.handle(), e.codePage, ucs2.data()), 'I');
    EXPECT_NE(e.Open("mini", false, &status), 0) << codePage;
  }
  // A Greek word in 737 is no word of the dictionary, but it converts.
  e.codePage = 737;
  char wordStatus = 0;
  // The Greek word converts under 737 and is verified as unknown ('%'), while an English word in
  // the same page is still found.
  EXPECT_EQ(e.Word(Function::kVerify, Latin("καλά", 737), mini.main, 0, &wordStatus), 'I');
  EXPECT_EQ(wordStatus, '%');
  EXPECT_EQ(e.Word(Function::kVerify, "book", mini.main, 0, &wordStatus), 'I');
  EXPECT_EQ(wordStatus, 'I');
}

TEST(EngineProtocol, VerifiesWithTheWordStatus) {
  MiniEngine mini;
  EngineClient& e = mini.engine;
  struct Case {
    std::string word;
    int codePage;
    char status;
  } cases[] = {
      {"walk", 850, 'I'},
      {"walked", 850, 'I'},
      {"Walked", 850, 'I'},
      {"WALKED", 850, 'I'},
      {"bookcases", 850, 'I'},
      {Latin("café"), 850, 'I'},
      {Latin("cafés"), 850, 'I'},
      {"\x81", 1252, 'W'},
      {"walkk", 850, '%'},
      {"nasa", 850, '%'},
      {"NASA", 850, 'I'},
      {"", 850, '%'},
      {Latin("café", 1252), 1252, 'I'},
  };
  for (const Case& c : cases) {
    e.codePage = static_cast<std::uint16_t>(c.codePage);
    char wordStatus = 0;
    EXPECT_EQ(e.Word(Function::kVerify, c.word, mini.main, 0, &wordStatus), 'I') << c.word;
    EXPECT_EQ(wordStatus, c.status) << c.word;
  }
}

TEST(EngineProtocol, ProposesFromBothDictionariesInGroups) {
  MiniEngine mini;
  EngineClient& e = mini.engine;
  ScratchDir dir;
  // The user list holds one correct entry and one misspelt one; it is opened by path as the second
  // dictionary.
  WriteFile(dir / "user.lst", "Hunspell\nbookk\n");
  std::uint8_t user = e.Open(dir / "user.lst", true);
  ASSERT_NE(user, 0) << e.LastError();

  // Answer layout: the echoed word, then, for each of the block's entry-count groups, a dictionary
  // byte (1 main, 2 user), three skipped bytes, a count byte and that many length-prefixed
  // proposals.
  ASSERT_EQ(e.Word(Function::kProposals, "bok", mini.main, user), 'I');
  AnswerReader r(e.output());
  EXPECT_EQ(r.Prefixed(), "bok");
  ASSERT_EQ(zev::eflnl26w::Get<std::uint16_t>(e.block(), pos::kEntryCount), 1);
  EXPECT_EQ(r.Byte(), 1) << "group of the main dictionary";
  r.Skip(3);
  std::vector<std::string> proposals;
  for (int n = r.Byte(); n > 0; --n) proposals.push_back(r.Prefixed());
  EXPECT_EQ(proposals.front(), "book");

  ASSERT_EQ(e.Word(Function::kProposals, "hunspel", mini.main, user), 'I');
  AnswerReader u(e.output());
  u.Prefixed();
  std::vector<std::pair<int, std::string>> groups;
  for (int g = zev::eflnl26w::Get<std::uint16_t>(e.block(), pos::kEntryCount); g > 0; --g) {
    int which = u.Byte();
    u.Skip(3);
    for (int n = u.Byte(); n > 0; --n) groups.emplace_back(which, u.Prefixed());
  }
  // The user list's entry must appear in the group of dictionary 2.
  EXPECT_NE(std::find(groups.begin(), groups.end(), std::make_pair(2, std::string("Hunspell"))),
            groups.end());

  // No proposal at all answers '%'; a 256-character word answers '>'.
  EXPECT_EQ(e.Word(Function::kProposals, "qqqqqqqqqqqqqqqq", mini.main), '%');
  EXPECT_EQ(e.Word(Function::kProposals, std::string(256, 'a'), mini.main), '>');
  // An answer that does not fit the output buffer.
  e.Prepare(Function::kProposals, mini.main, 0, 6);
  std::string word = "bok";
  WordDescriptor d{word.data(), nullptr, 3, 0, {}};
  zev::eflnl26w::Set<WordDescriptor*>(e.block(), pos::kDescriptor, &d);
  EXPECT_EQ(e.Call(), '<');
}

TEST(EngineProtocol, CompoundPartsWithTheirOffsets) {
  MiniEngine mini;
  EngineClient& e = mini.engine;
  // Each part has an index byte and its 16-bit offset in the word: "house" at 0 and "doors" at 5,
  // the length of "house".
  ASSERT_EQ(e.Word(Function::kCompoundParts, "housedoors", mini.main), 'I');
  AnswerReader r(e.output());
  ASSERT_EQ(r.Word16(), 1);
  EXPECT_EQ(r.Word16(), 1);
  ASSERT_EQ(r.Byte(), 2);
  EXPECT_EQ(r.Byte(), 1);
  EXPECT_EQ(r.Word16(), 0);
  EXPECT_EQ(r.Prefixed(), "house");
  EXPECT_EQ(r.Byte(), 2);
  EXPECT_EQ(r.Word16(), 5);
  EXPECT_EQ(r.Prefixed(), "doors");

  // A word found as a whole answers 'h', and a compound of known parts that the dictionary does
  // not accept answers '%'.
  EXPECT_EQ(e.Word(Function::kCompoundParts, "walked", mini.main), 'h');
  EXPECT_EQ(e.Word(Function::kCompoundParts, "doorwalk", mini.main), '%');
}

TEST(EngineProtocol, AnalysesGiveBaseFormsAndPartsOfSpeech) {
  MiniEngine mini;
  EngineClient& e = mini.engine;
  struct Case {
    const char* word;
    std::vector<std::string> bases;
    PartOfSpeech pos;
  } cases[] = {
      {"walked", {"walk"}, PartOfSpeech::kVerb},
      {"Books", {"book"}, PartOfSpeech::kNoun},
      {"housedoors", {"housedoor"}, PartOfSpeech::kNoun},
      {"quick", {"quick"}, PartOfSpeech::kAdjective},
      {"and", {"and"}, PartOfSpeech::kConjunction},
  };
  // Header fields are read at fixed offsets from where the header starts, which r.at() gives. The
  // string count and the base-form count both equal the number of base forms, and a zero byte
  // after the strings means no 4-byte items.
  for (const Case& c : cases) {
    ASSERT_EQ(e.Word(Function::kAnalyse, c.word, mini.main), 'I') << c.word;
    AnswerReader r(e.output());
    EXPECT_EQ(r.Prefixed(), c.word);
    ASSERT_EQ(r.Byte(), 1) << c.word;
    std::size_t header = r.at();
    const auto& out = e.output();
    EXPECT_EQ(out[header + analysis::kPartOfSpeech], static_cast<std::uint8_t>(c.pos)) << c.word;
    EXPECT_EQ(out[header + analysis::kStringCount], c.bases.size());
    EXPECT_EQ(out[header + analysis::kBaseFormCount], c.bases.size());
    r.Skip(kAnalysisHeaderSize);
    std::vector<std::string> bases;
    for (std::size_t i = 0; i < c.bases.size(); ++i) bases.push_back(r.Prefixed());
    EXPECT_EQ(bases, c.bases) << c.word;
    EXPECT_EQ(r.Byte(), 0) << "no 4-byte items";
  }
  EXPECT_EQ(e.Word(Function::kAnalyse, "walkk", mini.main), '%');
  // A 300-character word answers '>'.
  EXPECT_EQ(e.Word(Function::kAnalyse, std::string(300, 'a'), mini.main), '>');
}

TEST(EngineProtocol, WordListsAddSaveListAndFill) {
  EngineClient e;
  ScratchDir dir;
  std::string path = dir / "user.lst";
  char status = 0;
  // Opening by path a list that does not exist succeeds, and no file is written until the first
  // save.
  std::uint8_t id = e.Open(path, true, &status, /*value=*/3);
  ASSERT_NE(id, 0) << "a word list that does not exist yet starts empty";
  EXPECT_FALSE(zev::platform::FileExists(path));

  struct Case {
    std::string word;
    char status;
  } adds[] = {
      {"zebra", 'I'}, {Latin("Müller"), 'I'},       {"zebra", 'I'}, {"bad\nword", '%'},
      {"", '%'},      {std::string(256, 'a'), '%'}, {"apple", 'I'}, {"one-too-many", 'd'},
  };
  // With value 3, three distinct words are taken. The repeated "zebra" answers 'I' but is stored
  // once. A word with a newline, the empty word and a 256-character word answer '%', and the
  // fourth distinct word answers 'd'.
  for (const Case& c : adds) EXPECT_EQ(e.Word(Function::kAddWord, c.word, id), c.status) << c.word;
  ASSERT_EQ(e.Save(id), 'I') << e.LastError();
  // The file is saved as UTF-8, one word per line, in byte order, which puts the capitalised word
  // first.
  EXPECT_EQ(ReadFile(path), "Müller\napple\nzebra\n");

  // Listed in the caller's code page, continued over a small buffer.
  int parts = 0;
  // With an 8-byte output, the three words need three calls, and a 3-byte output answers '<'.
  EXPECT_EQ(e.List(id, 8, &parts), (std::vector<std::string>{Latin("Müller"), "apple", "zebra"}));
  EXPECT_EQ(parts, 3);
  e.Prepare(Function::kList, id, 0, 3);
  EXPECT_EQ(e.Call(), '<');

  // Read back by name from the search path, with the capital rules.
  auto setPath = e.Import<EflSetSearchPathFn>(25);
  ASSERT_EQ(setPath(e.handle(), dir.path().c_str()), 'I');
  // Reopened by name through the search path. Capitalised and all-capital forms of entries pass,
  // but the lower-case form of a capitalised entry does not.
  std::uint8_t again = e.Open("user.lst");
  ASSERT_NE(again, 0);
  char wordStatus = 0;
  for (const std::string& w :
       {std::string("Zebra"), std::string("ZEBRA"), Latin("MÜLLER"), std::string("apple")}) {
    e.Word(Function::kVerify, w, again, 0, &wordStatus);
    EXPECT_EQ(wordStatus, 'I') << w;
  }
  e.Word(Function::kVerify, Latin("müller"), again, 0, &wordStatus);
  EXPECT_EQ(wordStatus, '%');

  // The main dictionary of Hunspell cannot be listed or saved.
  MiniEngine mini;
  // A Hunspell dictionary refuses saving with 'E' and lists no words.
  EXPECT_EQ(mini.engine.Save(mini.main), 'E');
  EXPECT_EQ(mini.engine.List(mini.main).size(), 0u);
}

TEST(EngineProtocol, AWordListInAnotherFormMustBeWrittenAnew) {
  EngineClient e;
  ScratchDir dir;
  std::string path = dir / "ABBREV.ABR";
  // The list uses CR LF line ends and has a blank line; saving over it answers '\n' and leaves the
  // file untouched.
  WriteFile(path, "etc.\r\nz.B.\r\n\r\ne.g.\r\n");
  std::uint8_t id = e.Open(path, true);
  ASSERT_NE(id, 0) << e.LastError();
  EXPECT_EQ(e.Word(Function::kAddWord, "approx.", id), 'I');
  EXPECT_EQ(e.Save(id), '\n');
  EXPECT_EQ(ReadFile(path), "etc.\r\nz.B.\r\n\r\ne.g.\r\n") << "left as it was";
  std::string fresh = dir / "ABBREV.$$$";
  ASSERT_EQ(e.Save(id, fresh.c_str()), 'I');
  // Saved elsewhere, the list is written in the plain form: sorted, LF only, blank line dropped.
  EXPECT_EQ(ReadFile(fresh), "approx.\ne.g.\netc.\nz.B.\n");
  EXPECT_EQ(e.Save(id), 'I');

  // A file that is not UTF-8 is refused, not taken apart.
  WriteFile(dir / "latin.lst", "M\xFCller\n");
  char status = 0;
  // Bytes that are not UTF-8 refuse the open with 'E', and the error names the line.
  EXPECT_EQ(e.Open(dir / "latin.lst", true, &status), 0);
  EXPECT_EQ(status, 'E');
  EXPECT_NE(e.LastError().find("line 1"), std::string::npos);
  // With the save option a new list replaces it at the first save.
  std::uint8_t fresh2 = e.Open(dir / "latin.lst", true, &status, 0, /*saveOption=*/1);
  ASSERT_NE(fresh2, 0);
  EXPECT_EQ(e.Save(fresh2), 'I');
  EXPECT_EQ(ReadFile(dir / "latin.lst"), "");
  // A path in no directory yet: the directory comes with the first save.
  std::uint8_t later = e.Open(dir / "missing/x.lst", true, &status);
  ASSERT_NE(later, 0);
  EXPECT_EQ(e.Word(Function::kAddWord, "word", later), 'I');
  EXPECT_EQ(e.Save(later), 'I') << e.LastError();
  EXPECT_EQ(ReadFile(dir / "missing/x.lst"), "word\n");

  // A save that cannot take the target's place answers E and leaves nothing
  // of itself behind.
  ASSERT_TRUE(zev::platform::MakeDirectories(dir / "missing/taken.lst"));
  // A directory standing at the target path makes the save answer 'E'. Afterwards the folder holds
  // only x.lst and that directory, and x.lst keeps its content.
  EXPECT_EQ(e.Save(later, (dir / "missing/taken.lst").c_str()), 'E');
  EXPECT_TRUE(zev::platform::DirectoryExists(dir / "missing/taken.lst"));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir / "missing"))
    ++files;
  EXPECT_EQ(files, 2u) << "x.lst and the directory, no file beside them";
  EXPECT_EQ(ReadFile(dir / "missing/x.lst"), "word\n");
}

namespace {

struct SeenToken {
  std::string text;
  std::uint16_t tokenClass;
  std::vector<std::uint16_t> attributes;
  // Compared field by field, so a test failure shows which token differs.
  bool operator==(const SeenToken&) const = default;
};

// Printer that lets test failure messages show whole tokens.
std::ostream& operator<<(std::ostream& out, const SeenToken& t) {
  out << "{" << t.text << " class " << t.tokenClass << " attrs";
  for (auto a : t.attributes) out << " " << a;
  return out << "}";
}

// Every token of a text, through the token imports, continued as needed.
std::vector<SeenToken> Tokens(EngineClient& e, const std::string& text, std::uint8_t abbreviations,
                              std::uint32_t outputSize = 40000, int* parts = nullptr) {
  // Walks every token through the numbered token imports. The continue flag is 0 on the first
  // request and 1 after that. A status of 'L' means more parts follow and '-' ends the text.
  std::vector<SeenToken> tokens;
  TextDescriptor descriptor{text.data(), static_cast<std::uint32_t>(text.size())};
  auto next = e.Import<EflNextTokenFn>(8);
  auto type = e.Import<EflTokenTypeFn>(15);
  auto tokenClass = e.Import<EflTokenClassFn>(17);
  auto length = e.Import<EflTokenLengthFn>(16);
  auto pointer = e.Import<EflTokenTextFn>(14);
  auto copy = e.Import<EflTokenCopyFn>(13);
  auto firstAttribute = e.Import<EflFirstAttributeFn>(6);
  auto nextAttribute = e.Import<EflNextAttributeFn>(7);
  auto code = e.Import<EflAttributeCodeFn>(12);
  std::uint16_t continued = 0;
  int calls = 0;
  for (;;) {
    e.Prepare(Function::kTokenise, 1, 0, outputSize);
    zev::eflnl26w::Set<TextDescriptor*>(e.block(), pos::kDescriptor, &descriptor);
    zev::eflnl26w::Set<std::uint16_t>(e.block(), pos::kContinue, continued);
    if (abbreviations != 0) {
      zev::eflnl26w::Set<std::uint16_t>(e.block(), pos::kWithAbbreviations, 1);
      e.block()[pos::kAbbreviationDictionary] = abbreviations;
    }
    char result = e.Call();
    ++calls;
    // Any other status fails the test and stops the walk.
    if (result != '-' && result != 'L') {
      ADD_FAILURE() << "status " << result;
      break;
    }
    std::uint16_t token = zev::eflnl26w::Get<std::uint16_t>(e.block(), pos::kFirstToken);
    // A first token of 0xFFFF marks an empty list, so the loop body never runs; otherwise the loop
    // lasts while next answers 'I'.
    int first = token == 0xFFFF ? '-' : 'I';  // an empty list has no first token
    for (int status = first; status == 'I'; status = next(e.handle(), token, &token)) {
      SeenToken seen;
      std::uint16_t t = 0, c = 0;
      std::uint32_t n = 0;
      EXPECT_EQ(type(e.handle(), token, &t), 'I');
      EXPECT_EQ(tokenClass(e.handle(), token, &c), 'I');
      EXPECT_EQ(length(e.handle(), token, 1, &n), 'I');
      seen.tokenClass = c;
      if (t & token_type::kNormalised) {
        // Normalised tokens are copied out and read as a zero-terminated string, so the buffer has
        // room beyond the n text bytes. Other tokens are read in place by pointer and length.
        std::vector<char> buffer(n + 3);
        EXPECT_EQ(copy(e.handle(), token, buffer.data(), n + 3, 1), 'I');
        seen.text = buffer.data();
      } else {
        const char* p = nullptr;
        EXPECT_EQ(pointer(e.handle(), token, &p), 'I');
        seen.text.assign(p, n);
      }
      std::uint16_t attribute = 0;
      for (int s = firstAttribute(e.handle(), token, 0, &attribute); s == 'I';
           s = nextAttribute(e.handle(), attribute, 0, &attribute)) {
        std::uint16_t value = 0;
        // The code call gets a small preset buffer; only the attribute value is kept.
        char buffer[8] = "x";
        EXPECT_EQ(code(e.handle(), attribute, &value, buffer), 'I');
        seen.attributes.push_back(value);
      }
      tokens.push_back(seen);
    }
    if (result == '-') break;
    continued = 1;
  }
  if (parts != nullptr) *parts = calls;
  return tokens;
}

}  // namespace

TEST(EngineProtocol, TokenisesThroughTheTokenImports) {
  EngineClient e;
  e.codePage = 1252;
  ScratchDir dir;
  WriteFile(dir / "en.ABR", "Dr.\netc\n");
  std::uint8_t abbreviations = e.Open(dir / "en.ABR", true);
  ASSERT_NE(abbreviations, 0);
  // Code page 1252 text with the abbreviation list "Dr." and "etc". Expected classes are 0 for
  // words, 1 for numbers, 2 and 3 for punctuation, and 4 for a symbol. The word with the second
  // apostrophe byte is expected in its normalised form "x-ray's".
  std::string text =
      "Dr. Smith's NASA e.g. 12.05.2024 at 10:30, 50% x-ray\x92s (MP3) etc. \x80 Done!";
  std::vector<SeenToken> expected = {
      {"Dr.", 0, {attribute::kAbbreviation}}, {"Smith's", 0, {}},
      {"NASA", 0, {attribute::kAllCapitals}}, {"e.g.", 0, {attribute::kAbbreviation}},
      {"12.05.2024", 1, {attribute::kDate}},  {"at", 0, {}},
      {"10:30", 1, {attribute::kTime}},       {",", 2, {attribute::kPunctuation}},
      {"50%", 1, {attribute::kPercent}},      {"x-ray's", 0, {}},
      {"(", 2, {attribute::kPunctuation}},    {"MP3", 0, {attribute::kWordWithDigits}},
      {")", 2, {attribute::kPunctuation}},    {"etc.", 0, {attribute::kAbbreviation}},
      {"\x80", 4, {attribute::kSymbol}},      {"Done", 0, {}},
      {"!", 3, {attribute::kPunctuation}},
  };
  EXPECT_EQ(Tokens(e, text, abbreviations), expected);
  // Without the abbreviation dictionary, "Dr" and its full stop part.
  auto plain = Tokens(e, "Dr. Smith", 0);
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_EQ(plain[1], (SeenToken{".", 3, {attribute::kPunctuation}}));

  // A long text comes in parts; nothing is lost or repeated between them.
  std::string longText;
  // 300 repeats of three tokens give 900. Token 897 opens repeat 299, and 299 % 10 is 9, hence
  // "word9".
  for (int i = 0; i < 300; ++i) longText += "word" + std::to_string(i % 10) + " and, ";
  int parts = 0;
  auto tokens = Tokens(e, longText, 0, 1000, &parts);
  // A 1000-byte output forces more than five parts.
  EXPECT_GT(parts, 5);
  ASSERT_EQ(tokens.size(), 900u);
  EXPECT_EQ(tokens[897].text, "word9");
  // Empty and blank-only texts give no tokens, which exercises the 0xFFFF first token.
  EXPECT_EQ(Tokens(e, "", 0).size(), 0u);
  EXPECT_EQ(Tokens(e, "   \n ", 0).size(), 0u);
}
