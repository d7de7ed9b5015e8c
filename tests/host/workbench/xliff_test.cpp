// XLIFF written and read back, the reader's refusals, and the code-page
// conversion of the exchanged texts.
#include <gtest/gtest.h>

#include "test_support.h"
#include "zev/workbench/text_encoding.h"
#include "zev/workbench/xliff.h"

using zev::workbench::XliffFile;
using zev::workbench::XliffPiece;
using zev::workbench::XliffUnit;

// Builds a file whose values need escaping in attributes and in text, writes it with FormatXliff,
// parses it back and demands equal pieces. A piece whose first field is true carries an id; the
// others hold plain text with an empty id.
TEST(Xliff, ReadsBackWhatItWroteByteForByte) {
  XliffFile file;
  // The ampersand and the angle brackets must be escaped in the written attribute and restored on
  // reading.
  file.header.original = "doc & <name>.txt";
  file.header.sourceLanguage = "en-US";
  file.header.targetLanguage = "de-DE";
  file.header.datatype = "x-TEST";
  XliffUnit a;
  a.id = "7";
  a.source = {
      {false, "", "  lead, CR\r\nLF, tab\t, <&>\"' "}, {true, "1", ":HP1."}, {false, "", "end\n"}};
  // Multibyte UTF-8 and a lone trailing CR must come back as the same bytes.
  a.target = std::vector<XliffPiece>{{true, "1", ":HP1."}, {false, "", "\xC3\xA9t\xC3\xA9 \r"}};
  a.state = "translated";
  a.notes = {"markup: :P.", "before: x\ny"};
  XliffUnit b;
  b.id = "9";
  // Unit b holds a piece with an id but no text, and a plain piece with empty text; only the plain
  // one is dropped on reading, which leaves one piece.
  b.source = {{true, "1", ""}, {false, "", ""}};
  // An empty but present target, which must read back as present and empty rather than as no
  // target at all.
  b.target = std::vector<XliffPiece>{};
  file.units = {a, b};

  zev::test::ScratchDir dir;
  zev::test::WriteFile(dir / "f.xlf", zev::workbench::FormatXliff(file));
  XliffFile back;
  std::string error;
  ASSERT_TRUE(zev::workbench::ParseXliff(dir / "f.xlf", &back, &error)) << error;
  EXPECT_EQ(back.header.original, file.header.original);
  EXPECT_EQ(back.header.targetLanguage, "de-DE");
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

// Entities: what the document defines itself is expanded; anything else is
// an error, never text left out or a file read.
TEST(Xliff, RefusesWhatIsNotOneXliffDocument) {
  // Wraps a source text in the smallest document that reaches one trans-unit, after an optional
  // DOCTYPE prefix.
  auto unit = [](const std::string& dtd, const std::string& source) {
    return dtd + "<xliff><file><body><trans-unit id='1'><source>" + source +
           "</source></trans-unit></body></file></xliff>";
  };
  // Eleven million bytes, above a 10 MB limit whether a megabyte is counted as 1000 or 1024
  // squared.
  std::string huge(11 * 1000 * 1000, 'a');
  // The parser compares each attribute of a tag with every other.
  std::string manyAttributes;
  // With 200000 attributes, comparing every pair would take about 2×10^10 steps, so the tag must
  // be refused on its attribute count.
  for (int i = 0; i < 200000; ++i) manyAttributes += " a" + std::to_string(i) + "='x'";
  // Entity a is 10 characters, and each of b to h holds ten references to the one before, so h
  // would expand to 10^8 characters; the reader must refuse rather than build that text.
  std::string laughs = "<!DOCTYPE xliff [<!ENTITY a \"aaaaaaaaaa\">";
  for (char e = 'b'; e <= 'h'; ++e) {
    laughs += std::string("<!ENTITY ") + e + " \"";
    for (int i = 0; i < 10; ++i) laughs += std::string("&") + static_cast<char>(e - 1) + ";";
    laughs += "\">";
  }
  laughs += "]>";
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"<xliff version='1.2'>\n<file>\n",
       "not well-formed XML: the file ends before the "
       "document does (is it cut short?)"},
      {"", "the document is empty"},
      {"<html/>", "no <xliff> root element"},
      {"<xliff xmlns='urn:other'/>", "namespace urn:other"},
      {"<xliff version='1.2'/>", "has no <file>"},
      {"<xliff><file/><file/></xliff>", "more than one <file>"},
      {unit("", "<bpt id='1'/>"), "<bpt> is not supported inside <source>"},
      {unit("<!DOCTYPE x [<!ENTITY e SYSTEM 'file:///etc/passwd'>]>", "&e;"),
       "refers to an outside entity (file:///etc/passwd), which is never read"},
      {unit("", "&undefined;"), "Entity 'undefined' not defined in the document"},
      {unit("<!DOCTYPE xliff SYSTEM 'xliff.dtd'>", "a &undefined; b"),
       "Entity 'undefined' not defined in the document"},
      {unit("", huge), "a text of more than 10 MB, longer than any segment"},
      {"<xliff><file><body><trans-unit id='1' x='" + huge + "'/></body></file></xliff>",
       "a tag or a value of more than 10 MB, longer than any segment"},
      {"<xliff><file><body><trans-unit id='1'" + manyAttributes + "/></body></file></xliff>",
       "a tag holds more than 1000 attributes"},
      {unit(laughs, "&h;"), "its entities expand into themselves or into far too much text"},
  };
  zev::test::ScratchDir dir;
  for (const Case& c : cases) {
    zev::test::WriteFile(dir / "f.xlf", c.text);
    XliffFile file;
    std::string error;
    // Only the first 80 characters are printed on failure, since some texts run to 11 MB.
    EXPECT_FALSE(zev::workbench::ParseXliff(dir / "f.xlf", &file, &error)) << c.text.substr(0, 80);
    // Each refusal is matched by part of its message, so the wording that names the cause is part
    // of what is tested.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // An entity defined in the internal subset may itself hold an escape: &amp; inside it becomes
  // one ampersand, &#13; a CR and &lt; a less-than sign, all in a single text piece.
  zev::test::WriteFile(dir / "f.xlf",
                       unit("<!DOCTYPE xliff [<!ENTITY co \"Zev &amp; Co\">]>", "&co; &#13;&lt;"));
  XliffFile file;
  std::string error;
  ASSERT_TRUE(zev::workbench::ParseXliff(dir / "f.xlf", &file, &error)) << error;
  ASSERT_EQ(file.units.size(), 1u);
  EXPECT_EQ(file.units[0].source, (std::vector<XliffPiece>{{false, "", "Zev & Co \r<"}}));
  // A device and a directory are not files; the error must name the path that was given.
  for (const char* notAFile : {"/dev/null", "/"}) {
    EXPECT_FALSE(zev::workbench::ParseXliff(notAFile, &file, &error));
    EXPECT_NE(error.find(notAFile), std::string::npos) << error;
  }
}

// Round-trips code page 1252 through UTF-8 and checks that each failure names its cause: a byte
// with no mapping is given with its offset, and a UTF-8 character with no form in the code page is
// quoted.
TEST(TextEncoding, ConvertsTheCodePageAndNamesWhatCannotBe) {
  std::string utf8, bytes, error;
  ASSERT_TRUE(zev::workbench::CodePageToUtf8(1252, "Caf\xE9 \x80", &utf8, &error)) << error;
  EXPECT_EQ(utf8, "Caf\xC3\xA9 \xE2\x82\xAC");
  ASSERT_TRUE(zev::workbench::Utf8ToCodePage(1252, utf8, &bytes, &error)) << error;
  EXPECT_EQ(bytes, "Caf\xE9 \x80");
  // The first two bytes convert, so the bad third byte is reported at offset 2.
  EXPECT_FALSE(zev::workbench::CodePageToUtf8(1252, "ok\x81", &utf8, &error));
  EXPECT_NE(error.find("byte 0x81 at offset 2"), std::string::npos) << error;
  EXPECT_FALSE(zev::workbench::Utf8ToCodePage(1252, "x\xE2\x84\xA6y", &bytes, &error));
  EXPECT_NE(error.find("\"\xE2\x84\xA6\" has no form in code page 1252"), std::string::npos)
      << error;
  // Here four input bytes become six bytes of UTF-8, so the conversion is not byte for byte.
  ASSERT_TRUE(zev::workbench::CodePageToUtf8(932, "\x93\xFA\x96\x7B", &utf8, &error)) << error;
  EXPECT_EQ(utf8, "\xE6\x97\xA5\xE6\x9C\xAC");
}
