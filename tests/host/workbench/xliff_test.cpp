// XLIFF written and read back, the reader's refusals, and the code-page
// conversion of the exchanged texts.
#include <gtest/gtest.h>

#include "test_support.h"
#include "zev/workbench/text_encoding.h"
#include "zev/workbench/xliff.h"

using zev::workbench::XliffFile;
using zev::workbench::XliffPiece;
using zev::workbench::XliffUnit;

TEST(Xliff, ReadsBackWhatItWroteByteForByte) {
  XliffFile file;
  file.original = "doc & <name>.txt";
  file.sourceLanguage = "en-US";
  file.targetLanguage = "de-DE";
  file.datatype = "x-TEST";
  XliffUnit a;
  a.id = "7";
  a.source = {
      {false, "", "  lead, CR\r\nLF, tab\t, <&>\"' "}, {true, "1", ":HP1."}, {false, "", "end\n"}};
  a.target = std::vector<XliffPiece>{{true, "1", ":HP1."}, {false, "", "\xC3\xA9t\xC3\xA9 \r"}};
  a.state = "translated";
  a.notes = {"markup: :P.", "before: x\ny"};
  XliffUnit b;
  b.id = "9";
  b.source = {{true, "1", ""}, {false, "", ""}};
  b.target = std::vector<XliffPiece>{};
  file.units = {a, b};

  zev::test::ScratchDir dir;
  zev::test::WriteFile(dir / "f.xlf", zev::workbench::FormatXliff(file));
  XliffFile back;
  std::string error;
  ASSERT_TRUE(zev::workbench::ParseXliff(dir / "f.xlf", &back, &error)) << error;
  EXPECT_EQ(back.original, file.original);
  EXPECT_EQ(back.targetLanguage, "de-DE");
  ASSERT_EQ(back.units.size(), 2u);
  EXPECT_EQ(back.units[0].source, a.source);
  ASSERT_TRUE(back.units[0].target.has_value());
  EXPECT_EQ(*back.units[0].target, *a.target);
  EXPECT_EQ(back.units[0].state, "translated");
  EXPECT_EQ(back.units[0].notes, a.notes);
  EXPECT_EQ(back.units[1].source.size(), 1u) << "an empty text is no piece";
  ASSERT_TRUE(back.units[1].target.has_value());
  EXPECT_TRUE(back.units[1].target->empty());
}

TEST(Xliff, RefusesWhatIsNotOneXliffDocument) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"<xliff version='1.2'>\n<file>\n", "f.xlf:3: not well-formed XML"},
      {"<html/>", "no <xliff> root element"},
      {"<xliff xmlns='urn:other'/>", "namespace urn:other"},
      {"<xliff version='1.2'/>", "has no <file>"},
      {"<xliff><file/><file/></xliff>", "more than one <file>"},
      {"<xliff><file><body><trans-unit id='1'><source><bpt id='1'/></source></trans-unit>"
       "</body></file></xliff>",
       "<bpt> is not supported inside <source>"},
      {"<!DOCTYPE x [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><xliff><file><body>"
       "<trans-unit id='1'><source>&e;</source></trans-unit></body></file></xliff>",
       ""},
  };
  zev::test::ScratchDir dir;
  for (const Case& c : cases) {
    zev::test::WriteFile(dir / "f.xlf", c.text);
    XliffFile file;
    std::string error;
    bool ok = zev::workbench::ParseXliff(dir / "f.xlf", &file, &error);
    if (*c.message == '\0') {
      // External entities are never loaded.
      ASSERT_TRUE(ok) << error;
      ASSERT_EQ(file.units.size(), 1u);
      for (const XliffPiece& p : file.units[0].source)
        EXPECT_EQ(p.text.find("root:"), std::string::npos);
      continue;
    }
    EXPECT_FALSE(ok) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(TextEncoding, ConvertsTheCodePageAndNamesWhatCannotBe) {
  std::string utf8, bytes, error;
  ASSERT_TRUE(zev::workbench::CodePageToUtf8(1252, "Caf\xE9 \x80", &utf8, &error)) << error;
  EXPECT_EQ(utf8, "Caf\xC3\xA9 \xE2\x82\xAC");
  ASSERT_TRUE(zev::workbench::Utf8ToCodePage(1252, utf8, &bytes, &error)) << error;
  EXPECT_EQ(bytes, "Caf\xE9 \x80");
  EXPECT_FALSE(zev::workbench::CodePageToUtf8(1252, "ok\x81", &utf8, &error));
  EXPECT_NE(error.find("byte 0x81 at offset 2"), std::string::npos) << error;
  EXPECT_FALSE(zev::workbench::Utf8ToCodePage(1252, "x\xE2\x84\xA6y", &bytes, &error));
  EXPECT_NE(error.find("\"\xE2\x84\xA6\" has no form in code page 1252"), std::string::npos)
      << error;
  ASSERT_TRUE(zev::workbench::CodePageToUtf8(932, "\x93\xFA\x96\x7B", &utf8, &error)) << error;
  EXPECT_EQ(utf8, "\xE6\x97\xA5\xE6\x9C\xAC");
}
