// Markup tables: the format's errors name their line, the shipped tables
// read, and lookup by name stays inside the table directories.
#include <gtest/gtest.h>

#include <cstdlib>

#include "test_support.h"
#include "zev/workbench/markup_table.h"
#include "zev/workbench/markup_tokens.h"

using zev::workbench::LineKind;
using zev::workbench::MarkupTable;
using zev::workbench::TagKind;

// "markup" sets the name and "library" the exit library. The mode is "IMPORT" when no mode line is
// given. One "line" directive with two quoted prefixes gives two line entries.
TEST(MarkupTable, ReadsDirectivesQuotesAndWildcards) {
  MarkupTable t;
  std::string error;
  ASSERT_TRUE(zev::workbench::ParseMarkupTable(
      "# comment\nmarkup DEMO  # trailing comment\nlibrary demoexit\n"
      "tag-start \"<\"\ntag-end \">\"\nquotes \"'\\\"\"\ncase sensitive\n"
      "tag break P H1\ntag inline HP*\nline text \"FL: \" \"\\r\\n\"\njoin-protected yes\n"
      "code-page 932\nmax-bytes 255 P hex-tail H1\nclass 3 P HP*\nflags 1 P\n",
      "demo", &t, &error))
      << error;
  ASSERT_EQ(t.byteLimits.size(), 1u);
  EXPECT_EQ(t.byteLimits[0].bytes, 255u);
  EXPECT_EQ(t.byteLimits[0].hexTailTag, "H1");
  EXPECT_EQ(t.name, "DEMO");
  EXPECT_EQ(t.quotes, "'\"");
  EXPECT_EQ(t.mode, "IMPORT");
  EXPECT_TRUE(t.joinProtected);
  EXPECT_EQ(t.DocumentCodePage(), 932);
  ASSERT_EQ(t.lines.size(), 2u);
  EXPECT_EQ(t.lines[1].prefix, "\r\n");
  EXPECT_EQ(t.lines[0].kind, LineKind::Text);
  // HP* matches HP12 by its wildcard. P has no wildcard, so PX is not found, and with "case
  // sensitive" the name "p" is not found either. A tag that no class line names keeps class 0.
  ASSERT_NE(t.FindTag("HP12"), nullptr);
  EXPECT_EQ(t.FindTag("HP12")->kind, TagKind::Inline);
  EXPECT_EQ(t.FindTag("p"), nullptr) << "case sensitive";
  EXPECT_EQ(t.FindTag("PX"), nullptr) << "no wildcard on P";
  EXPECT_EQ(t.FindTag("HP12")->tagClass, 3);
  EXPECT_EQ(t.FindTag("P")->flags, 1);
  EXPECT_EQ(t.FindTag("H1")->tagClass, 0);
}

TEST(MarkupTable, AloneTagsAndWiderNames) {
  MarkupTable t;
  std::string error;
  ASSERT_TRUE(zev::workbench::ParseMarkupTable(
      "library x\ntag-start \"[\"\ntag-end \"]\"\nname-characters \" /\"\n"
      "tag alone \"Lft Mar\" /Footnote\n",
      "wide", &t, &error))
      << error;
  EXPECT_EQ(t.nameCharacters, " /");
  // This table has no "case sensitive" line, so lookup finds "lft mar" whatever its case.
  ASSERT_NE(t.FindTag("lft mar"), nullptr);
  EXPECT_EQ(t.FindTag("Lft Mar")->kind, TagKind::Alone);
  std::vector<zev::workbench::Token> tokens =
      zev::workbench::Tokenize(t, "[Lft Mar: 1,2]\nx[/Footnote ]y[Lft]");
  ASSERT_EQ(tokens.size(), 4u);
  // An alone tag takes the line end after it; blanks that end a name are no
  // part of it; a name the table lacks is text.
  EXPECT_EQ(tokens[0].end, 15u);
  EXPECT_EQ(tokens[2].kind, zev::workbench::TokenKind::Tag);
  EXPECT_EQ(tokens[3].kind, zev::workbench::TokenKind::Text);
}

TEST(MarkupTable, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"library x\nfrobnicate 1\n", "line 2: unknown directive \"frobnicate\""},
      {"library x\ntag sometimes P\n", "line 2: unknown tag kind \"sometimes\""},
      {"library x\nline text\n", "line 2: line takes a kind"},
      {"library x\ntag-start \"<\n", "line 2: quote not closed"},
      {"library x\nsegmentation maybe\n", "expected \"exit\" or \"host\""},
      {"library x\nmode \"\"\n", "mode must not be empty"},
      {"library x\ncode-page latin\n", "code-page takes"},
      {"library x\nmax-bytes many twbon\n", "line 2: max-bytes takes a number and a tag"},
      {"library x\nmax-bytes 255 twbon tail twbln\n", "max-bytes takes a number"},
      {"markup X\n", "names no exit library"},
      {"library x\ntag-start \":\"\n", "has tag-start but no tag-end"},
      {"library x\ntag break p\nclass 2 q\n", "line 3: class names \"q\", which no tag"},
      {"library x\ntag break p\nflags 70000 p\n", "flags takes a number (0 to 65535)"},
      {"library x\ntag break p\nclass p\n", "class takes a number"},
      {"library x\ntag-end \"]\"\nname-characters \" ]\"\n", "must not hold the tag end"},
      {"library x\nfield-tag \"<F \" 19\n", "line 2: field-tag takes the tag's start"},
      {"library x\nfield-tag \"<F \" x 4\n", "field-tag takes"},
  };
  // Each case is a table with one fault, and the error must hold the given fragment.
  for (const Case& c : cases) {
    MarkupTable t;
    std::string error;
    EXPECT_FALSE(zev::workbench::ParseMarkupTable(c.text, "T", &t, &error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(MarkupTable, ShippedTablesReadAndNameTheirExits) {
  struct Case {
    const char* name;
    const char* library;
    bool exitSegments;
  } cases[] = {{"VORNXUIM", "vornxuim", false}, {"VORVAMSG", "vorvamsg", false},
               {"ZEVANSI", "ZEVANSI", false},   {"VORNXCDB", "vornxcdb", false},
               {"VORXPG4", "vorxpg4", true},    {"ZEVWP6", "zevwp6", false},
               {"VORNXDDS", "vornxdds", true}};
  // Each table is read from the source tree. Its name must equal the file's name and its library
  // the given one, and only VORXPG4 and VORNXDDS leave segmenting to their exit.
  for (const Case& c : cases) {
    MarkupTable t;
    std::string error;
    std::string text =
        zev::test::ReadFile(std::string(ZEV_MARKUP_SOURCE_DIR) + "/" + c.name + ".tbl");
    ASSERT_TRUE(zev::workbench::ParseMarkupTable(text, c.name, &t, &error)) << error;
    EXPECT_EQ(t.name, c.name);
    EXPECT_EQ(t.library, c.library);
    EXPECT_EQ(t.exitSegments, c.exitSegments) << c.name;
  }
}

TEST(MarkupTable, LookupIgnoresCaseAndRefusesPaths) {
  zev::test::ScratchDir dir;
  zev::test::WriteFile(dir / "MINE.tbl", "library mineexit\n");
  // ZEV_MARKUPDIR is a colon-separated list, and a directory that does not exist in it is passed
  // over.
  setenv("ZEV_MARKUPDIR", (std::string("/nonexistent:") + dir.path()).c_str(), 1);
  MarkupTable t;
  std::string error;
  EXPECT_TRUE(zev::workbench::LoadMarkupTable("mine", &t, &error)) << error;
  // "mine" finds MINE.tbl, yet the table keeps the name as it was asked for.
  EXPECT_EQ(t.name, "mine");
  EXPECT_FALSE(zev::workbench::LoadMarkupTable("../MINE", &t, &error));
  EXPECT_NE(error.find("invalid markup name"), std::string::npos);
  EXPECT_FALSE(zev::workbench::LoadMarkupTable("OTHER", &t, &error));
  EXPECT_NE(error.find("unknown markup \"OTHER\""), std::string::npos);
  std::vector<std::string> names = zev::workbench::ListMarkupTables();
  EXPECT_NE(std::find(names.begin(), names.end(), "MINE"), names.end());
  // The variable is removed so that later tests use the default directories.
  unsetenv("ZEV_MARKUPDIR");
}
