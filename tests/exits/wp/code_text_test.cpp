// The WP code text of small documents: golden texts for documents with
// characters of several sets, attributes, notes, headers and a table, and
// the forms of single codes as a table of cases.
#include <gtest/gtest.h>

#include <cstdlib>

#include "wp_code_table.h"
#include "wp_documents.h"
#include "wp_test_support.h"
#include "zev/workbench/markup_table.h"
#include "zev/workbench/markup_tokens.h"

namespace {

using namespace std::string_literals;

using namespace zev::test::wp;

// Golden texts live here, one file per document name with a .txt ending.
const std::string kGolden = ZEV_TEST_DATA_DIR "/wp/code_text";

// The text of a document without its first line (the document head).
std::string Render(const Document& d) {
  // Builds and imports the document, requires import code 0, and drops the first line; a text with
  // no line end is returned whole.
  ImportResult r = ImportBytes(Build(d));
  EXPECT_EQ(r.code, 0);
  std::size_t line = r.text.find('\n');
  return line == std::string::npos ? r.text : r.text.substr(line + 1);
}

std::string Render(const std::string& body) {
  Document d;
  d.body = body;
  return Render(d);
}

// The small documents of the golden texts.
Document Characters() {
  Document d;
  // ASCII, accented letters of set 1 (as bytes 0x01-0x20 and as extended
  // characters), typographic symbols, mathematics, box drawing, Greek and a
  // character no code page holds.
  d.body = Words("Plain ASCII: a-z.") + kHardReturn + Words("Low bytes:") + kSoftSpace +
           std::string("\x01\x07\x0D\x1C\x20", 5) + kHardReturn + Words("Set 1:") + kSoftSpace +
           Ext(38, 1) + Ext(71, 1) + Ext(81, 1) + Ext(239, 1) + kHardReturn +
           "Symbols:" + kSoftSpace + Ext(11, 4) + Ext(12, 4) + Ext(19, 4) + Ext(39, 6) + Ext(1, 6) +
           kHardReturn + "Boxes:" + kSoftSpace + Ext(8, 3) + Ext(19, 3) + Ext(0, 3) + kHardReturn +
           "Greek:" + kSoftSpace + Ext(0, 8) + Ext(1, 8) + Ext(33, 8) + kHardReturn +
           "Elsewhere:" + kSoftSpace + Ext(200, 5) + kHardReturn + "Hard" + "\x81" + "space," +
           kSoftSpace + "soft" + "\x82" + Words("hyphen, [Bold] as text.") + kHardReturn;
  return d;
}

Document Attributes() {
  Document d;
  // Each attribute pair wraps one word and the runs are parted by soft spaces, so every code in
  // the golden text stands between plain words.
  d.body = Code(0xD3, 0x04, std::string("\x01\x02\x03\x04", 4)) + On(12) + "Bold" + Off(12) +
           kSoftSpace + On(8) + "italic" + Off(8) + kSoftSpace + On(14) + "underlined" + Off(14) +
           kSoftSpace + Code(0xD4, 0x18, std::string("\x10\x20\x30", 3)) + "red" +
           Code(0xD4, 0x1B, std::string(6, '\x05')) + kSoftSpace + "small" + Code(0xE0, 0x11) +
           "tab" + Code(0xD4, 0x42) + "hidden" + Code(0xD4, 0x43) + kHardReturn;
  return d;
}

Document Notes() {
  Document d;
  // The note texts sit in packets, the first with two codes and a bold pair of its own, so the
  // golden text covers codes inside a note.
  d.packets.push_back(TextPacket(Code(0xDD, 0x0A) + Code(0xDD, 0x0B) + "The" + kSoftSpace +
                                 "note." + kSoftSpace + On(12) + "Bold" + Off(12)));
  d.packets.push_back(TextPacket("An" + kSoftSpace + "endnote."));
  d.body = Words("A sentence") + Footnote(1) + FootnoteEnd() + kSoftSpace + Words("with notes") +
           Code(0xD7, 0x02, std::string(2, '\0'), {2}) + Code(0xD7, 0x03) + "." + kHardReturn;
  return d;
}

Document Headers() {
  Document d;
  d.packets.push_back(TextPacket("Header" + kSoftSpace + "text"));
  d.packets.push_back(TextPacket("Page" + kSoftSpace + Code(0xD8, 0x02)));
  d.packets.push_back(TextPacket("DRAFT"));
  d.body = Header(0, 1) + Header(3, 2) + Header(4, 3) + "Body" + kSoftSpace + "text." + kHardReturn;
  return d;
}

Document Table() {
  Document d;
  // One cell code, reused between the cells of the table.
  std::string cell = Code(0xD0, 0x0B, std::string(4, '\x01'));
  d.body = "Before." + kHardReturn + Code(0xD4, 0x2A, "tbl") + Code(0xD4, 0x2C, "c1") +
           Code(0xD4, 0x2C, "c2") + cell + "One" + cell + "Two" + Code(0xD0, 0x0C, "rw") + "Three" +
           cell + "Four" + Code(0xD0, 0x11, "off") + "After." + kHardReturn;
  return d;
}

// With ZEV_UPDATE_GOLDEN set to any value, the import's text is written as the new golden file and
// not compared; unlike Render, the head line is kept.
TEST(WpCodeText, GoldenTextsOfSmallDocuments) {
  const std::pair<const char*, Document> documents[] = {
      {"characters", Characters()}, {"attributes", Attributes()}, {"notes", Notes()},
      {"headers", Headers()},       {"table", Table()},
  };
  bool update = std::getenv("ZEV_UPDATE_GOLDEN") != nullptr;
  for (const auto& [name, document] : documents) {
    ImportResult r = ImportBytes(Build(document));
    ASSERT_EQ(r.code, 0) << name;
    std::string golden = kGolden + "/" + name + ".txt";
    if (update) {
      zev::test::WriteFile(golden, r.text);
      continue;
    }
    EXPECT_EQ(r.text, zev::test::ReadFile(golden)) << name;
  }
}

// Each document is imported and exported again, and the two files are compared by the text libwpd
// reads, not byte for byte.
TEST(WpCodeText, SmallDocumentsComeBackWithTheSameText) {
  if (!HaveWpdText()) GTEST_SKIP() << "wpd2text (libwpd-tools) is not installed";
  for (const Document& d : {Characters(), Attributes(), Notes(), Headers(), Table()}) {
    std::string original = Build(d);
    std::string back = RoundTrip(original);
    EXPECT_EQ(WpdText(back), WpdText(original));
  }
}

// Each body is rendered without its head line. A literal bracket is written as an XChar code only
// where the following text would read as a code name, as "[HRt" would; "[see" stays as it is.
TEST(WpCodeText, FormsOfSingleCodes) {
  struct Case {
    const char* what;
    std::string body;
    std::string text;
  };
  const Case cases[] = {
      {"a hard return ends the line", "one" + kHardReturn + "two", "one[HRt]\ntwo"},
      {"the multi-byte hard return as its single-byte code", "a" + Code(0xD0, 0x04) + "b",
       "a[HRt]\nb"},
      {"attribute on upper case, off lower case", On(12) + "x" + Off(12), "[BOLD]x[bold]"},
      {"a character of the code page", Ext(38, 1), "\x80"},
      {"a character it lacks: set first", Ext(1, 8), "[XChar:8,1]"},
      {"a single-byte code not in the table", "\x9E", "[SFUNC: 9e]"},
      {"a multi-byte code not in the table", Code(0xD5, 0x01), "[MFUNC (d5,01): 30,39]\n"},
      {"a fixed-length code", "\xF4\x01\xF4", "[FFUNC (f4): 30,32]"},
      {"tabs by name", Code(0xE0, 0x11) + Code(0xE0, 0x30), "[Left Tab][Hd Left Ind]"},
      {"the hex form cuts deletable data",
       std::string("\xD3\x01\x0E\x00\x00\x02\x00\x07\x08\xAA\xBB\x0E\x00\xD3", 14) + "xyz",
       "[SpacingSet:d3010c0000020007080c00d3]xyz"},
      {"the colour form", Code(0xD4, 0x18, "\xAA\xBB\xCC"), "[Color:aabbcc]"},
      {"a deleted stretch is left out",
       "a\xF1\x00\x01\x00\xF1gone\xF1\x01\x01\x00\xF1"s
       "b",
       "ab"},
      {"a literal bracket that would read as a code",
       "[HRt" + kSoftSpace + "is" + kSoftSpace + "text]", "[XChar:0,91]HRt is text]"},
      {"a literal bracket that would not", "[see" + kSoftSpace + "note]", "[see note]"},
      {"the soft line end after a hyphen stands for nothing", "cross-\xBCword", "cross-word"},
      {"deletable hard returns are named",
       "a\xB7"
       "b",
       "a[DelHRt]\nb"},
  };
  for (const Case& c : cases) EXPECT_EQ(Render(c.body), c.text) << c.what;
}

// Render would drop the head line, so the bytes are imported directly; the extended header changes
// only the numbers of the head code.
TEST(WpCodeText, HeaderOfSixteenOrTwentyFourBytes) {
  Document shortHeader;
  shortHeader.body = "Text";
  Document longHeader = shortHeader;
  longHeader.extendedHeader = true;
  ImportResult a = ImportBytes(Build(shortHeader));
  ImportResult b = ImportBytes(Build(longHeader));
  EXPECT_EQ(a.text, "[WPCDOCHEAD: 0,29]\nText");
  EXPECT_EQ(b.text, "[WPCDOCHEAD: 0,525]\nText");
}

// The body starts at offset 30, so 970 bytes of padding put the code at 1000; its form carries the
// document offsets of its first and last bytes, 1000 and 1011, not offsets within the body.
TEST(WpCodeText, PositionsAreOffsetsInTheDocument) {
  Document d;
  d.body = std::string(1000 - 30, 'x') + Code(0xD2, 0x00, "ab") + "y";
  ASSERT_EQ(TextOffset(d), 30u);
  std::string text = Render(d);
  EXPECT_NE(text.find("[Lft Mar: 1000,1011]y"), std::string::npos) << text;
}

// The note code starts one byte after the body's "a", and last is its final byte; the packet's
// text, not the "x" between the codes, is what appears.
TEST(WpCodeText, NoteForm) {
  Document d;
  d.packets.push_back(TextPacket("Note"));
  std::string note = Footnote(1) + "x" + FootnoteEnd();
  d.body = "a" + note + "b";
  std::uint32_t first = TextOffset(d) + 1;
  std::uint32_t last = first + static_cast<std::uint32_t>(note.size()) - 1;
  EXPECT_EQ(Render(d), "a[FtN#][Footnote : " + std::to_string(first) + "," + std::to_string(last) +
                           "]Note[/Footnote]b");
}

// Twenty words of five columns each: twelve words and their blanks fill 60 columns and the
// thirteenth word reaches 64, so its blank becomes the line end.
TEST(WpCodeText, SoftSpacesWrapAfterColumnSixtyFour) {
  std::string body;
  for (int i = 0; i < 20; ++i) body += "word" + kSoftSpace;  // 5 characters each
  std::string text = Render(body);
  std::size_t line = text.find('\n');
  ASSERT_NE(line, std::string::npos);
  EXPECT_EQ(line, 64u);  // 13 words and their blanks would be 65
  // Two soft spaces in a row are not broken between; nor one after a code,
  // whose line end the export would take back.
  std::string two = std::string(63, 'x') + kSoftSpace + kSoftSpace + "y";
  // 63 columns and two soft spaces: the first blank would reach 64, but both stay on the line.
  EXPECT_EQ(Render(two), std::string(63, 'x') + "  y");
  std::string afterCode = std::string(60, 'x') + On(12) + kSoftSpace + "y";
  // 60 columns plus the six of [BOLD] pass 64, yet the blank after the code is kept.
  EXPECT_EQ(Render(afterCode), std::string(60, 'x') + "[BOLD] y");
}

// The same WP character maps to different bytes by code page, and a code page lacking it yields
// the XChar form with the set first.
TEST(WpCodeText, CodePagesDecideWhatIsACharacter) {
  struct Case {
    int codePage;
    std::string body;
    std::string text;
  };
  const Case cases[] = {
      {437, Ext(19, 4), "\x9B"},  // the cent sign
      {850, Ext(19, 4), "\xBD"},
      {850, Ext(81, 1), "\x9B"},          // o slash
      {437, Ext(81, 1), "[XChar:1,81]"},  // 437 has none
      {813, Ext(1, 8), "\xE1"},           // Greek alpha
      {869, Ext(1, 8), "\xD6"},
      {850, "\x81", "\xFF"},  // the hard space as the no-break space
      {437, "\x82", ""},      // 437 has no soft hyphen
  };
  for (const Case& c : cases) {
    // Declared inside the loop, so each case renders under its own code page and the page object
    // ends with the iteration.
    OemCodePage page(c.codePage);
    EXPECT_EQ(Render(c.body), c.text) << c.codePage;
  }
}

TEST(WpCodeText, EveryNameOfTheCodeTableIsATagOfTheMarkup) {
  // The names the import writes must be tags of ZEVWP6 for the host, or a
  // translation could change them as text.
  zev::workbench::MarkupTable table;
  std::string error;
  ASSERT_TRUE(zev::workbench::LoadMarkupTable("ZEVWP6", &table, &error)) << error;
  // Every name beginning with a bracket is cut at its first line end and given positions if it has
  // none, then tried again with two-digit positions: a name "[HRt]" would give "[HRt]" and "[HRt:
  // 10,20]". Each form must tokenize to a single Tag spanning all of it.
  zev::wp::CodeTableView codes = zev::wp::AllCodes();
  for (std::size_t i = 0; i < codes.size; ++i) {
    std::string name = codes.entries[i].name;
    if (name.empty() || name[0] != '[') continue;
    name = name.substr(0, name.find('\n'));
    if (name.back() != ']') name += ": 1,2]";
    for (const std::string& form : {name, name.substr(0, name.size() - 1) + ": 10,20]"}) {
      std::vector<zev::workbench::Token> tokens = zev::workbench::Tokenize(table, form);
      ASSERT_FALSE(tokens.empty()) << form;
      EXPECT_EQ(tokens[0].kind, zev::workbench::TokenKind::Tag) << form;
      EXPECT_EQ(tokens[0].end, form.size()) << form;
    }
  }
}

}  // namespace

namespace {

// The bundled sample (samples/report.wpd) is made here; ZEV_UPDATE_GOLDEN=1
// writes it again.
Document Report() {
  // Built from the same helpers as the small documents: a header, a bold title, a footnote, tabbed
  // lines and characters of sets 1 and 6.
  Document d;
  d.packets.push_back(TextPacket(Words("Figures are rounded to the nearest thousand.")));
  d.packets.push_back(TextPacket(Words("Northwind Trading - internal")));
  d.body = Header(0, 2) + On(12) + Words("Quarterly report") + Off(12) + kHardReturn + kHardReturn +
           Words("This report covers the sales of the first quarter") + Footnote(1) +
           FootnoteEnd() + Words(". All regions grew.") + kHardReturn + kHardReturn +
           Words("Sales by region:") + kHardReturn + Code(0xE0, 0x11) + Words("North:") +
           Code(0xE0, 0x11) + Words("120 units") + kHardReturn + Code(0xE0, 0x11) +
           Words("South:") + Code(0xE0, 0x11) + Words("95 units") + kHardReturn + kHardReturn +
           Words("The caf") + Ext(41, 1) + Words(" in the main office sold ") + Ext(1, 6) +
           Words("5 % more coffee.") + kHardReturn + Words("Please send questions to ") + On(8) +
           Words("Mrs. M") + Ext(71, 1) + Words("ller") + Off(8) + "." + kHardReturn;
  return d;
}

TEST(WpSample, TheBundledReportIsMadeHere) {
  std::string path = ZEV_SAMPLES_DIR "/report.wpd";
  // The sample is rewritten before the comparison, so an update run also passes; otherwise the
  // file on disk must equal a fresh build.
  if (std::getenv("ZEV_UPDATE_GOLDEN") != nullptr) zev::test::WriteFile(path, Build(Report()));
  EXPECT_EQ(zev::test::ReadFile(path), Build(Report()));
}

}  // namespace
