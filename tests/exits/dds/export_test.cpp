// The export: translated texts put back into DDS statements.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "dds_test_support.h"
#include "export_passes.h"
#include "test_support.h"
#include "zev/exits/produced_file.h"
#include "zev/exits/segment_markup.h"

using namespace zev::test;

namespace {

// The source prepared, cleaned as the host's target, every text replaced by
// `translation`, and exported.
std::string ExportWith(const std::string& source, const std::string& translation) {
  // The host side's target is cleaned before translation, so the export sees the same input the
  // workbench would give it after a translator saved.
  std::string target = CleanedTarget(PrepareText(source));
  // The lambda ignores each source text and returns the same `translation` for every translatable
  // text. It captures by reference, which holds because the call ends before `translation` does.
  return ExportText(TranslateTexts(target, [&](const std::string&) { return translation; }));
}

// Each case's source and expected export begin with this record statement, so it must come back
// unchanged around the text under test.
const std::string kRecord = Line("     A          R REC");

TEST(Export, GoldenExports) {
  // Each sample is upper-cased and compared with its golden export; afterwards, the same file
  // untranslated must give back its own statements.
  for (const char* name : {"display", "printer", "database"}) {
    std::string source = DdsData(std::string(name) + ".dds");
    std::string target = CleanedTarget(PrepareText(source));
    std::string exported = ExportText(TranslateTexts(target, Upper));
    ExpectGolden(exported, std::string(name) + ".exported");
    // Untranslated, the export is the source statement for statement; a
    // database line with TEXT and COLHDG comes back as two statements.
    std::vector<std::string> expected = Statements(source);
    if (std::string(name) == "database") {
      // The database sample is the only one holding a statement with both keywords; the assertion
      // below stops the rewrite if that statement is gone.
      auto both = std::find_if(expected.begin(), expected.end(), [](const std::string& s) {
        return s.find("TEXT('City') COLHDG") != std::string::npos;
      });
      ASSERT_NE(both, expected.end());
      *both = Line("     A            CUSCTY        20A", "TEXT('City')");
      both->pop_back();
      // "     A" plus 38 blanks is 44 bytes, so the split-off COLHDG starts at byte 45, right
      // after the TEXT statement.
      expected.insert(both + 1, "     A" + std::string(38, ' ') + "COLHDG('City')");
    }
    EXPECT_EQ(Statements(ExportText(target)), expected) << name;
    // So is the source side, blank-field tags and all (export --source).
    EXPECT_EQ(Statements(ExportText(PrepareText(source))), expected) << name;
  }
}

// One export case: `what` labels a failure, `translation` is applied to every text of `source`,
// and `exported` is the whole expected output.
struct Case {
  const char* what;
  std::string source;
  std::string translation;
  std::string exported;
};

TEST(Export, Cases) {
  const std::string constant =
      kRecord + Line("     A                                  2  2'Customer'");
  const std::string headings =
      kRecord + Line("     A            F1             5A", "COLHDG('A' 'B' 'C')");
  const std::string text =
      kRecord + Line("     A            F1             5A", "TEXT('Customer')");
  // Worked lengths: 'Customer' is 8 bytes, so 'Kunde' goes out as 'Kunde' plus three blanks. With
  // TEXT at byte 45, 44 + 6 for "TEXT('" + 28 + 2 for "')" is exactly 80 bytes. With 29 the text
  // reaches byte 79, so '-' takes byte 80 and "')" moves to a continuation line.
  const Case cases[] = {
      {"a shorter constant is padded to the source's length", constant, "Kunde",
       kRecord + Line("     A                                  2  2'Kunde   '")},
      {"a longer constant goes out as it is", constant, "Kundennummer",
       kRecord + Line("     A                                  2  2'Kundennummer'")},
      {"a text emptied by the translator is one blank", text, "",
       kRecord + Line("     A            F1             5A", "TEXT(' ')")},
      {"a quote in a translation is doubled", text, "Kunde's",
       kRecord + Line("     A            F1             5A", "TEXT('Kunde''s')")},
      {"an empty second heading is a blank between the others", headings, "Eins<COL><COL>Drei",
       kRecord + Line("     A            F1             5A", "COLHDG('Eins' ' ' 'Drei')")},
      {"empty second and third headings leave the first alone", headings, "Eins<COL><COL>",
       kRecord + Line("     A            F1             5A", "COLHDG('Eins')")},
      {"trailing blanks of each heading go", headings, "Eins  <COL>Zwei <COL>Drei",
       kRecord + Line("     A            F1             5A", "COLHDG('Eins' 'Zwei' 'Drei')")},
      {"a statement of exactly 80 bytes stays one line", text, std::string(28, 'x'),
       kRecord +
           Line("     A            F1             5A", "TEXT('" + std::string(28, 'x') + "')")},
      {"one of 81 bytes is folded after byte 79", text, std::string(29, 'x'),
       kRecord +
           Line("     A            F1             5A", "TEXT('" + std::string(29, 'x') + "-") +
           Line("     A", "')")},
      {"a comment line is never folded", kRecord + "     A* " + std::string(90, 'c') + "\n", "",
       kRecord + "     A* " + std::string(90, 'c') + "\n"},
      {"a blank-field text comes back as its blanks",
       kRecord + Line("     A                                  9  2'   '"), "   ",
       kRecord + Line("     A                                  9  2'   '")},
  };
  // Each case goes through `ExportWith` on its own, so a failure names its `what`.
  for (const Case& c : cases) EXPECT_EQ(ExportWith(c.source, c.translation), c.exported) << c.what;
}

TEST(Export, LongStatementsFoldIntoContinuationLines) {
  std::string words;
  // Ten words of 6 bytes and twenty of 7 make 200 bytes, ending in a blank.
  for (int i = 0; i < 30; ++i) words += "word" + std::to_string(i) + " ";
  // Bytes 1 to 5 hold a sequence number, which every continuation line must repeat.
  std::string source = kRecord + Line("12345A            F1            50A", "TEXT('x')");
  std::string exported = ExportWith(source, words);
  std::size_t at = 0;
  int lines = 0;
  // Walks the export line by line; every line, folded or not, must fit in 80 bytes.
  while (at < exported.size()) {
    std::size_t end = exported.find('\n', at);
    std::string line = exported.substr(at, end - at);
    EXPECT_LE(line.size(), 80u) << line;
    if (lines >= 2) {
      EXPECT_EQ(line.substr(0, 6), "12345A") << line;
    }
    at = end + 1;
    ++lines;
  }
  // 200 bytes of text cannot fit on the first statement line plus a few more, so more than four
  // lines are expected in all.
  EXPECT_GT(lines, 4);
  std::string expected = words;
  while (expected.back() == ' ') expected.pop_back();
  std::string statement = Line("12345A            F1            50A", "TEXT('" + expected + "')");
  statement.pop_back();
  // Joined back by `Statements`, the folded lines must equal the one-line statement.
  EXPECT_EQ(Statements(exported).back(), statement);
}

TEST(Export, DoubleByteRunsAreNotCutAndCountTheirShifts) {
  // `FoldStatement` runs under code page 932 while this object lives.
  CodePages doubleByte(932);
  // This table tells `FoldStatement` which bytes open a two-byte character, so a fold never splits
  // one.
  const zev::platform::LeadByteTable& lead = zev::platform::AnsiLeadBytes();
  // 30 single bytes, then double-byte characters from count 30.
  std::string line(44, ' ');
  line += std::string(30, 'a');
  // Ten two-byte characters, 20 bytes, follow the 30 single bytes.
  for (int i = 0; i < 10; ++i) line += "\x82\xa0";
  std::string folded = zev::dds::FoldStatement(line, lead);
  std::size_t feed = folded.find('\n');
  ASSERT_NE(feed, std::string::npos);
  std::string first = folded.substr(0, feed);
  // The run that would start at count 32 or later starts on a new line; it
  // starts at 30 here, and a break inside it comes at count 33: one
  // character (shift-out and two bytes) fits.
  EXPECT_EQ(first, std::string(44, ' ') + std::string(30, 'a') + "\x82\xa0-");
  // One character stayed on the first line, so nine remain, 18 bytes, behind the 44-byte start of
  // the continuation line.
  EXPECT_EQ(folded.size() - feed - 1, 44u + 18u);
}

TEST(Export, MarkingNeedsTheSegmentAfterEachText) {
  // A field tag whose text never ends: the pass fails rather than export a
  // statement without its end.
  ScratchDir dir;
  // The `:qff` segment holds the text, and the input ends with no segment after it.
  WriteFile(dir / "in", ":qfn n=1.     A  2'<RTMS SN000200200040079\n>:eqfn.:qff n=2.Text");
  zev::exits::StdioFile in(dir / "in", "rb");
  zev::exits::StdioFile out(dir / "out", "wb");
  EXPECT_FALSE(zev::dds::MarkTextEnds(in.get(), out.get()));
}

}  // namespace
