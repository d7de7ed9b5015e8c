// gencat as the oracle: a catalogue that goes through import, export and the
// host's removal of the markup compiles to the same catalogue, and the
// translations put into its segments are the messages the compiled
// catalogue gives back.
#include <gtest/gtest.h>

#include "msgcat_support.h"
#include "zev/platform/file_ops.h"

using namespace zev::test;

namespace {

struct Fixture {
  std::string name;
  std::string path;
  bool shiftJis;
};

// The project's own catalogues.
std::vector<Fixture> Fixtures() {
  std::string data = std::string(ZEV_TEST_DATA_DIR) + "/msgcat/";
  return {
      {"messages", data + "messages.msg", false},
      {"keycolon-hash", data + "keycolon-hash.msg", false},
      {"keycolon-bang", data + "keycolon-bang.msg", false},
      {"sjis", data + "sjis.msg", true},
  };
}

// Catalogues written by others, from the shared corpus beside the project
// when there is one.
const std::string kCorpus = std::string(ZEV_SHARED_DIR) + "/corpus/xpg4";

std::vector<Fixture> CorpusFixtures() {
  std::vector<Fixture> fixtures;
  for (const std::string& name : ListNames(kCorpus))
    if (name.ends_with(".msg")) fixtures.push_back({name, kCorpus + "/" + name, false});
  return fixtures;
}

class Xpg4RoundTrip : public ::testing::Test {
 protected:
  // Compiles a catalogue source given as text.
  Catalogue Compile(const std::string& text, const std::string& name,
                    const std::vector<std::string>& environment) {
    std::string path = host_.dir() / name;
    WriteFile(path, text);
    return Gencat(path, host_.dir().path(), environment);
  }

  // Compiles the round trip of `catalogue` with `translations` and keeps the
  // result where CatGets can read it.
  std::string CompileTranslated(
      const std::string& catalogue,
      const std::vector<std::pair<std::string, std::string>>& translations,
      const std::vector<std::string>& environment) {
    std::string exported = host_.RoundTrip(catalogue, translations);
    Catalogue compiled = Compile(exported, "translated.msg", environment);
    EXPECT_EQ(compiled.status, 0) << compiled.diagnostics << exported;
    std::string path = host_.dir() / "translated.cat";
    WriteFile(path, compiled.binary);
    return path;
  }

  // A catalogue compiles to the same binary after import, export and the
  // host's removal of the markup.
  void ExpectSameCatalogue(const Fixture& f, const std::vector<std::string>& shiftJis) {
    SCOPED_TRACE(f.name);
    CodePages pages(f.shiftJis ? 932 : 1252, f.shiftJis ? 932 : 850);
    std::vector<std::string> environment = f.shiftJis ? shiftJis : Utf8Environment();
    ASSERT_TRUE(zev::platform::FileExists(f.path)) << f.path;
    std::string original = ReadFile(f.path);
    std::string exported = host_.RoundTrip(original);
    Catalogue before = Compile(original, f.name + ".msg", environment);
    Catalogue after = Compile(exported, f.name + ".out.msg", environment);
    ASSERT_FALSE(before.binary.empty()) << before.diagnostics;
    EXPECT_EQ(after.status, before.status) << after.diagnostics;
    EXPECT_TRUE(after.binary == before.binary) << "exported source:\n" << exported;
  }

  Xpg4Host host_;
};

}  // namespace

TEST_F(Xpg4RoundTrip, EveryCatalogueCompilesToTheSameCatalogueAfterImportAndExport) {
  ScratchDir localeDir;
  std::vector<std::string> shiftJis = ShiftJisEnvironment(localeDir.path());
  ASSERT_FALSE(shiftJis.empty()) << "localedef could not build a Shift-JIS locale";
  for (const Fixture& f : Fixtures()) ExpectSameCatalogue(f, shiftJis);
}

TEST_F(Xpg4RoundTrip, CorpusCataloguesCompileToTheSameCatalogue) {
  if (!zev::platform::DirectoryExists(kCorpus))
    GTEST_SKIP() << "no shared corpus at " << kCorpus << " (a clone without ../shared)";
  std::vector<Fixture> fixtures = CorpusFixtures();
  ASSERT_FALSE(fixtures.empty()) << "no catalogue in " << kCorpus;
  for (const Fixture& f : fixtures) ExpectSameCatalogue(f, {});
}

TEST_F(Xpg4RoundTrip, TranslationsAreTheMessagesOfTheCompiledCatalogue) {
  std::string catalogue = DataFile("messages.msg");
  std::string compiled = CompileTranslated(
      catalogue,
      {
          {"Open a file.", "Öffne eine \"Datei\"."},
          {"The file was saved.", "Die Datei ist gespeichert."},
          // broken over two lines by the translator
          {"It can be closed now.", "Sie kann\njetzt geschlossen werden."},
          {"Line one\\n\nLine two\\n\nLine three\\n", "Zeile eins\\n\nZeile zwei\\nZeile drei\\n"},
          // \q was in the source, \w was not; a lone backslash stands for itself
          {"Unknown escapes: \\q and \\% stay as written.",
           "Unbekannt: \\q bleibt, \\w nicht, C:\\ auch nicht."},
          {"Backslash pairs \\\\ and a \\\"double quote\\\".",
           "Backslash-Paare \\\\ und ein \\\"Zeichen\\\"."},
          {"This message goes on over three lines.", "Diese Nachricht geht\nweiter."},
          {"Quoted message.", "Zitierte \"Nachricht\"."},
          {"Two sentences.", "Zwei Sätze."},
          {"Say \\\"yes\\\" or \\\"no\\\".", "Sag \\\"ja\\\" oder \"nein\"."},
          {"A quoted message over two lines.", "Eine zitierte Nachricht\nüber zwei Zeilen."},
          // the translator ends a quoted message with a line end
          {"Ends with an escaped line end.\\n", "Endet mit\neinem Zeilenende.\\n\n"},
          {"No longer \"quoted\" here.", "Nicht mehr \"zitiert\"."},
      },
      Utf8Environment());
  struct Expected {
    int set, number;
    std::string message;
  } expected[] = {
      {1, 1, "Öffne eine \"Datei\"."},
      {1, 2, "Die Datei ist gespeichert. Sie kann jetzt geschlossen werden."},
      {1, 4, "Zeile eins\nZeile zwei\nZeile drei\n"},
      {1, 6, "Diese Nachricht geht weiter. The second sentence   ends here."},
      {1, 8, "Unbekannt: q bleibt, \\w nicht, C:\\ auch nicht."},
      {1, 9, "Backslash-Paare \\ und ein \"Zeichen\"."},
      {2, 1, "Zitierte \"Nachricht\". Zwei Sätze."},
      {2, 3, "Sag \"ja\" oder \"nein\". Then go on."},
      {2, 4, "Eine zitierte Nachricht über zwei Zeilen. With a second sentence."},
      {2, 5, "Endet mit einem Zeilenende.\n"},
      {2, 6, "Nicht mehr \"zitiert\"."},
      {3, 3, "Final message. It has no line end."},
  };
  for (const Expected& e : expected)
    EXPECT_EQ(CatGets(compiled, e.set, e.number), e.message) << e.set << "," << e.number;
}

TEST_F(Xpg4RoundTrip, DoubleByteTranslationsKeepTheirBytes) {
  ScratchDir localeDir;
  std::vector<std::string> shiftJis = ShiftJisEnvironment(localeDir.path());
  ASSERT_FALSE(shiftJis.empty());
  CodePages pages(932, 932);
  std::string compiled =
      CompileTranslated(DataFile("sjis.msg"),
                        {
                            // second bytes 0x5C in ソ and 表 are no backslashes
                            {Cp932("ファイルを開きます。"), Cp932("ソフトを表示します。")},
                            // broken after a double-byte character: no blank comes in
                            {Cp932("保存しますか？"), Cp932("保存\nしますか？")},
                            {Cp932("ソフトウェアの表示。"), Cp932("\"表示\"を確認。")},
                        },
                        shiftJis);
  EXPECT_EQ(CatGets(compiled, 1, 1), Cp932("ソフトを表示します。保存しますか？"));
  EXPECT_EQ(CatGets(compiled, 1, 5), Cp932("\"表示\"を確認。確認しますか？"));
  EXPECT_EQ(CatGets(compiled, 1, 4),
            Cp932("ソフトウェアの設定を変更しました。再起動してください。"));
}
