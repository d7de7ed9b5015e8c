// zevsuomi loaded by name and called through its entry points, as the host's
// linguistic services call it: the dictionary found through the host's
// paths, the output buffers and lists in the host's allocator, the added
// words in the user's dictionary directory, and only the entry points in its
// dynamic symbol table.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "dynamic_symbols.h"
#include "test_support.h"
#include "zev/morph/entry_points.h"
#include "zev/platform/file_ops.h"
#include "zev/zevdll.h"

using zev::test::ExitLibrary;
using zev::test::ReadFile;
using zev::test::ScopedEnv;
using zev::test::ScratchDir;
using zev::test::WriteFile;

namespace {

// Little-endian numbers of the output forms.
std::string U16(unsigned v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
std::string U32(std::uint32_t v) {
  return U16(v & 0xFFFF) + U16(v >> 16);
}
std::string Z(const char* s) {
  return std::string(s) + '\0';
}

// The bytes of a list as zevdll builds it: the terms, then the empty term.
std::string TermListOf(const std::vector<std::string>& terms, std::uint16_t type = 1) {
  void* list = nullptr;
  std::uint32_t size = 0, used = 0;
  for (const std::string& t : terms)
    EXPECT_EQ(MorphAddTermToList(&list, &size, &used, t.data(),
                                 static_cast<std::uint16_t>(t.size()), 0, 0, type),
              0);
  EXPECT_EQ(MorphAddTermToList(&list, &size, &used, nullptr, 0, 0, 0, type), 0);
  std::string bytes(static_cast<const char*>(list), used);
  UtlAlloc(&list, size, 0, ZEV_NOMSG);
  return bytes;
}

// A system root of its own (its dictionary directory made only when a test
// puts files there) and zevsuomi started on it.
class Zevsuomi {
 public:
  Zevsuomi() : root_("ZEV_ROOT", scratch_.path().c_str()), module_("zevsuomi") {}
  ~Zevsuomi() {
    if (handle_ != nullptr) {
      EXPECT_EQ(Entry<MORPH_TERMINATE>("TERMINATE")(handle_), MORPH_OK);
    }
    if (list_ != nullptr) UtlAlloc(&list_, 0, 0, ZEV_NOMSG);
  }
  Zevsuomi(const Zevsuomi&) = delete;
  Zevsuomi& operator=(const Zevsuomi&) = delete;

  std::uint16_t Start() { return Entry<MORPH_INIT>("INIT")(&handle_, nullptr, 850, 0); }
  std::string Dictionaries() const {
    char path[ZEV_MAX_PATH] = {};
    return UtlMakeZEVPath(path, 0, ZEV_PATH_DICTIONARY, "");
  }
  template <typename Fn>
  Fn Entry(const char* name) const {
    return module_.Entry<Fn>(name);
  }
  MORPHHANDLE handle() const { return handle_; }

  std::uint16_t Verify(const std::string& word) {
    return Entry<MORPH_VERIFY>("VERIFY")(handle_, word.c_str());
  }
  // TOKENIZE, LEMMA and SPELLAID into the one buffer this caller keeps.
  std::uint16_t Tokenize(const std::string& text, std::uint16_t mode) {
    return Entry<MORPH_TOKENIZE>("TOKENIZE")(handle_, text.c_str(), &count_, &list_, mode);
  }
  std::uint16_t Words(const char* entry, const std::string& word) {
    return Entry<MORPH_WORDLIST>(entry)(handle_, word.c_str(), &count_, &list_, 1);
  }
  std::uint16_t List(std::uint16_t type, std::uint16_t kind) {
    return Entry<MORPH_LISTDICT>("LISTDICT")(handle_, type, &count_, &list_, kind);
  }
  std::uint32_t count() const { return count_; }
  std::string Output(std::size_t n) const { return std::string(static_cast<char*>(list_), n); }

 private:
  ScratchDir scratch_;
  ScopedEnv root_;
  ExitLibrary module_;
  MORPHHANDLE handle_ = nullptr;
  void* list_ = nullptr;
  std::uint32_t count_ = 0;
};

TEST(Zevsuomi, StartsWithTheSuitesDictionaryOrTheUsersOwn) {
  {
    Zevsuomi m;  // a new root: no dictionary directory yet
    ASSERT_EQ(m.Start(), MORPH_OK);
    EXPECT_EQ(m.Verify("talossa"), MORPH_OK);
    // The suite's abbreviations: "esim." stays one word.
    ASSERT_EQ(m.Tokenize("esim. talo", 1), MORPH_OK);
    EXPECT_EQ(m.Output(m.count()), Z("esim.") + Z("talo") + Z(""));
  }
  {
    Zevsuomi m;  // the user's own abbreviations take the place of the suite's
    zev::platform::MakeDirectories(m.Dictionaries());
    WriteFile(m.Dictionaries() + "/suomi.abr", "tal.\n");
    ASSERT_EQ(m.Start(), MORPH_OK);
    ASSERT_EQ(m.Tokenize("esim. tal. x", 1), MORPH_OK);
    EXPECT_EQ(m.Output(m.count()), Z("esim") + Z("tal.") + Z("x") + Z(""));
  }
  {
    Zevsuomi m;  // a dictionary the module cannot read: 7006, yet a handle
    zev::platform::MakeDirectories(m.Dictionaries());
    WriteFile(m.Dictionaries() + "/suomi.dic", "not a dictionary");
    WriteFile(m.Dictionaries() + "/suomi.add", "talo\n");
    EXPECT_EQ(m.Start(), MORPH_DICTIONARY_NOT_OPEN);
    ASSERT_NE(m.handle(), nullptr);
    EXPECT_EQ(m.Verify("talossa"), MORPH_DICTIONARY_NOT_OPEN);
    EXPECT_EQ(m.Verify("talossa."), MORPH_OK);  // a full stop needs no dictionary
    EXPECT_EQ(m.Verify("TALO"), MORPH_OK);      // nor do the added words
    EXPECT_EQ(m.Words("LEMMA", "talossa"), MORPH_DICTIONARY_NOT_OPEN);
    EXPECT_EQ(m.Words("SPELLAID", "talosa"), MORPH_DICTIONARY_NOT_OPEN);
    EXPECT_EQ(m.Tokenize("talo on", 1), MORPH_OK);
  }
}

// One text through the four modes; the offsets and flags written out by hand.
TEST(Zevsuomi, TokenizeInItsFourModes) {
  Zevsuomi m;
  ASSERT_EQ(m.Start(), MORPH_OK);
  // "Hän osti esim. 2 KIRJAA. Kirja-" and "kauppa" on the next line.
  const std::string text = "H\x84n osti esim. 2 KIRJAA. Kirja-\nkauppa";
  const std::string oneWord = "H\x84n" + std::string(1, '\0');
  const std::string golden[] = {
      // 1: the words, without numbers and sentence ends
      oneWord + Z("osti") + Z("esim.") + Z("KIRJAA") + Z("Kirjakauppa") + Z(""),
      // 2: length and offset of the same words
      U16(3) + U16(0) + U16(4) + U16(4) + U16(5) + U16(9) + U16(6) + U16(17) + U16(13) + U16(25) +
          U32(0),
      // 3: every step with its flags
      U32(0x100) + oneWord + U32(0) + Z("osti") + U32(0x04) + Z("esim.") + U32(0x02) + Z("2") +
          U32(0x108) + Z("KIRJAA") + U32(0x10) + Z("") + U32(0x100) + Z("Kirjakauppa") + U32(0) +
          Z(""),
      // 4: the sentence-start term, then flags, length and offset of every step
      U32(16) + U16(1) + U16(0) + U32(0x100) + U16(3) + U16(0) + U32(0) + U16(4) + U16(4) +
          U32(0x04) + U16(5) + U16(9) + U32(0x02) + U16(1) + U16(15) + U32(0x108) + U16(6) +
          U16(17) + U32(0x10) + U16(1) + U16(23) + U32(0x100) + U16(13) + U16(25) + U32(0) + U32(0),
  };
  for (std::uint16_t mode = 1; mode <= 4; ++mode) {
    SCOPED_TRACE(mode);
    // The buffer of the previous call is passed back and reused.
    ASSERT_EQ(m.Tokenize(text, mode), MORPH_OK);
    EXPECT_EQ(m.count(), golden[mode - 1].size());
    EXPECT_EQ(m.Output(m.count()), golden[mode - 1]);
  }

  // Too many words for mode 1: 7013, count 0, and the buffer as it was.
  std::string many;
  while (many.size() <= 31744) many += "sana ";
  ASSERT_EQ(m.Tokenize("talo", 1), MORPH_OK);
  EXPECT_EQ(m.Tokenize(many, 1), MORPH_ENGINE_ERROR);
  EXPECT_EQ(m.count(), 0u);
  EXPECT_EQ(m.Output(6), Z("talo") + Z(""));
  // The same words fit the buffer's 32000 bytes as offsets.
  EXPECT_EQ(m.Tokenize(many, 2), MORPH_OK);
  EXPECT_EQ(m.count(), many.size() / 5 * 4 + 4);
  EXPECT_EQ(m.Tokenize(many, 5), MORPH_NOT_SUPPORTED);
  EXPECT_EQ(m.Tokenize(many, 0), MORPH_NOT_SUPPORTED);
}

TEST(Zevsuomi, WordsAnswerWithTheHostsTermLists) {
  Zevsuomi m;
  ASSERT_EQ(m.Start(), MORPH_OK);
  struct Case {
    const char* entry;
    std::string word;
    std::uint16_t code;
    std::vector<std::string> list;
  } cases[] = {
      {"LEMMA", "kirjakaupassa", MORPH_OK, {"kirjakauppa"}},
      {"LEMMA", "tapaan", MORPH_OK, {"tavata", "tapa"}},
      {"LEMMA", "xqzt", MORPH_OK, {"xqzt"}},  // no base form: the word itself
      {"LEMMA", "", MORPH_WORD_NOT_FOUND, {}},
      {"LEMMA", std::string(1100, 'q'), MORPH_ENGINE_ERROR, {}},  // more than its 1024 bytes
      {"SPELLAID", "talossa", MORPH_OK, {"talossa"}},             // known: itself
      {"SPELLAID", "kisssa", MORPH_OK, {"kissa"}},                // three equal letters
      {"SPELLAID", "p\x84yt\x84", MORPH_OK, {"p\x94yt\x84"}},     // päytä: pöytä
      {"SPELLAID", "qqqxxxzzz", MORPH_OK, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " " + c.word.substr(0, 20));
    ASSERT_EQ(m.Words(c.entry, c.word), c.code);
    if (c.code != MORPH_OK) {
      EXPECT_EQ(m.count(), 0u);
      continue;
    }
    std::string expected = TermListOf(c.list);
    // The length counts up to the last word's zero, not the empty word.
    EXPECT_EQ(m.count(), expected.size() - 1);
    EXPECT_EQ(m.Output(expected.size()), expected);
  }
  struct Verified {
    const char* word;
    std::uint16_t code;
  } verified[] = {
      {"talossa", MORPH_OK}, {"TALOSSA", MORPH_OK},           {"talosa", MORPH_WORD_NOT_FOUND},
      {"xyz.", MORPH_OK},    {"talo2", MORPH_WORD_NOT_FOUND}, {"", MORPH_WORD_NOT_FOUND},
  };
  for (const Verified& v : verified) EXPECT_EQ(m.Verify(v.word), v.code) << v.word;
  EXPECT_EQ(m.Verify(std::string(600, 'a')), MORPH_WORD_NOT_FOUND);
}

// The words of a chained list (kind 5): blocks led by the next block's
// address.
std::vector<std::string> ChainedWords(const void* list) {
  std::vector<std::string> words;
  for (const char* block = static_cast<const char*>(list); block != nullptr;) {
    for (const char* p = block + sizeof(void*); *p != '\0'; p += std::strlen(p) + 1)
      words.emplace_back(p);
    std::memcpy(&block, block, sizeof block);
  }
  return words;
}

TEST(Zevsuomi, AddedWordsAreAddedReadAgainListedAndReplaced) {
  Zevsuomi m;
  ASSERT_EQ(m.Start(), MORPH_OK);
  auto termadd = m.Entry<MORPH_ADDWORD>("TERMADD");
  auto actadd = m.Entry<MORPH_ACTADD>("ACTADD");
  auto builddict = m.Entry<MORPH_BUILDDICT>("BUILDDICT");
  const std::string added = m.Dictionaries() + "/suomi.add";

  // The dictionary directory is made with the first word.
  EXPECT_EQ(m.Verify("zevhost"), MORPH_WORD_NOT_FOUND);
  EXPECT_EQ(termadd(m.handle(), "Zevhost"), MORPH_OK);
  EXPECT_EQ(termadd(m.handle(), "ZEVHOST"), MORPH_OK);  // there already, in another case
  EXPECT_EQ(termadd(m.handle(), "two\nlines"), MORPH_DICTIONARY_NOT_OPEN);
  EXPECT_EQ(termadd(m.handle(), ""), MORPH_DICTIONARY_NOT_OPEN);
  EXPECT_EQ(ReadFile(added), "Zevhost\n");
  EXPECT_EQ(m.Verify("zevhost"), MORPH_OK);

  // Changed behind the module's back: known after ACTADD.
  WriteFile(added, "Zevhost\r\n\r\nNokia2\n");
  EXPECT_EQ(m.Verify("nokia2"), MORPH_WORD_NOT_FOUND);
  EXPECT_EQ(actadd(m.handle(), nullptr), MORPH_OK);
  EXPECT_EQ(m.Verify("nokia2"), MORPH_OK);

  ASSERT_EQ(m.List(2, 1), MORPH_OK);
  std::string expected = TermListOf({"Zevhost", "Nokia2"});
  EXPECT_EQ(m.Output(expected.size()), expected);
  EXPECT_EQ(m.List(1, 1), MORPH_NOT_SUPPORTED);  // abbreviations are not listed
  EXPECT_EQ(m.List(2, 9), MORPH_NOT_SUPPORTED);

  // A chained list, as LISTDICT gives it, builds the list anew.
  void* chained = nullptr;
  std::uint32_t size = 0;
  auto listdict = m.Entry<MORPH_LISTDICT>("LISTDICT");
  ASSERT_EQ(listdict(m.handle(), 2, &size, &chained, 5), MORPH_OK);
  EXPECT_EQ(ChainedWords(chained), (std::vector<std::string>{"Zevhost", "Nokia2"}));
  EXPECT_EQ(listdict(m.handle(), 2, &size, &chained, 5), MORPH_NOT_SUPPORTED);  // not reusable
  WriteFile(added, "yksi\n");
  ASSERT_EQ(builddict(m.handle(), 2, 0, chained, 5), MORPH_OK);
  UtlAlloc(&chained, 0, 0, ZEV_NOMSG);
  EXPECT_EQ(ReadFile(added), "Zevhost\nNokia2\n");

  // A flat list replaces it; the old words are gone at once.
  ASSERT_EQ(builddict(m.handle(), 2, 0, "yksi\0kaksi\0", 1), MORPH_OK);
  EXPECT_EQ(ReadFile(added), "yksi\nkaksi\n");
  EXPECT_EQ(m.Verify("zevhost"), MORPH_WORD_NOT_FOUND);

  // Bad lists and other types change nothing.
  EXPECT_EQ(builddict(m.handle(), 2, 0, "kolme\nnelj\x84\0", 1), MORPH_DICTIONARY_NOT_OPEN);
  EXPECT_EQ(builddict(m.handle(), 2, 0, nullptr, 1), MORPH_DICTIONARY_NOT_OPEN);
  EXPECT_EQ(builddict(m.handle(), 1, 0, "viisi\0", 1), MORPH_NOT_SUPPORTED);
  EXPECT_EQ(builddict(m.handle(), 3, 0, "viisi\0", 1), MORPH_NOT_SUPPORTED);
  EXPECT_EQ(ReadFile(added), "yksi\nkaksi\n");
  EXPECT_EQ(m.Verify("kaksi"), MORPH_OK);
}

TEST(Zevsuomi, CallsWithoutAStartedModuleAreRefused) {
  Zevsuomi m;
  MORPHHANDLE handle = nullptr;
  ASSERT_EQ(m.Entry<MORPH_INIT>("INIT")(&handle, "", 0, 0), MORPH_OK);
  ASSERT_EQ(m.Entry<MORPH_TERMINATE>("TERMINATE")(handle), MORPH_OK);
  EXPECT_EQ(m.Entry<MORPH_INIT>("INIT")(nullptr, "", 0, 0), MORPH_DICTIONARY_NOT_OPEN);

  // Before INIT (no handle) and after TERMINATE (its handle): every call.
  for (MORPHHANDLE h : {static_cast<MORPHHANDLE>(nullptr), handle}) {
    SCOPED_TRACE(h == nullptr ? "before INIT" : "after TERMINATE");
    void* list = nullptr;
    std::uint32_t count = 7;
    const std::uint16_t refused = MORPH_DICTIONARY_NOT_OPEN;
    EXPECT_EQ(m.Entry<MORPH_TERMINATE>("TERMINATE")(h), refused);
    EXPECT_EQ(m.Entry<MORPH_TOKENIZE>("TOKENIZE")(h, "talo", &count, &list, 1), refused);
    EXPECT_EQ(m.Entry<MORPH_VERIFY>("VERIFY")(h, "talo"), refused);
    EXPECT_EQ(m.Entry<MORPH_WORDLIST>("LEMMA")(h, "talo", &count, &list, 1), refused);
    EXPECT_EQ(m.Entry<MORPH_WORDLIST>("SPELLAID")(h, "talo", &count, &list, 1), refused);
    EXPECT_EQ(m.Entry<MORPH_ACTADD>("ACTADD")(h, nullptr), refused);
    EXPECT_EQ(m.Entry<MORPH_ADDWORD>("TERMADD")(h, "talo"), refused);
    EXPECT_EQ(m.Entry<MORPH_LISTDICT>("LISTDICT")(h, 2, &count, &list, 1), refused);
    EXPECT_EQ(m.Entry<MORPH_BUILDDICT>("BUILDDICT")(h, 2, 0, "talo\0", 1), refused);
    EXPECT_EQ(list, nullptr);
  }
  EXPECT_FALSE(zev::platform::FileExists(m.Dictionaries() + "/suomi.add"));
}

TEST(Zevsuomi, TheRestIsNotSupported) {
  Zevsuomi m;
  ASSERT_EQ(m.Start(), MORPH_OK);
  void* list = nullptr;
  std::uint32_t size = 0, pos = 0;
  EXPECT_EQ(m.Entry<MORPH_GETPOS>("GETPOS")(m.handle(), "talo", &pos), MORPH_NOT_SUPPORTED);
  EXPECT_EQ(m.Entry<MORPH_WORDLIST>("COMPISOL")(m.handle(), "kirjakauppa", &size, &list, 1),
            MORPH_NOT_SUPPORTED);
  EXPECT_EQ(m.Entry<MORPH_ADDWORD>("ABBREVADD")(m.handle(), "esim."), MORPH_NOT_SUPPORTED);
  EXPECT_EQ(list, nullptr);
}

// The names a library exports.
std::set<std::string> ExportedSymbols(const std::string& path) {
  std::set<std::string> names;
  for (const zev::test::DynamicSymbol& symbol : zev::test::DefinedDynamicSymbols(path))
    names.insert(symbol.name);
  return names;
}

TEST(Zevsuomi, ExportsTheEntryPointsOnly) {
  const std::set<std::string> entryPoints = {
      "INIT",    "TERMINATE", "TOKENIZE",  "VERIFY", "LEMMA",    "SPELLAID", "ACTADD",
      "TERMADD", "LISTDICT",  "BUILDDICT", "GETPOS", "COMPISOL", "ABBREVADD"};
  EXPECT_EQ(ExportedSymbols(zev::test::LibraryDir() + "/zevsuomi.so"), entryPoints);
}

}  // namespace
