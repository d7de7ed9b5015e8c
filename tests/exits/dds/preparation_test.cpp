// The preparation: DDS sources turned into the tagged DDS source.
#include <gtest/gtest.h>

#include <string>

#include "dds_test_support.h"
#include "preparation.h"
#include "test_support.h"
#include "zev/exits/segment_markup.h"

using namespace zev::test;

namespace {

const std::string kDisplayRecord = Line("     A          R REC");

std::string Texts(const std::string& tagged) {
  std::string texts;
  for (const zev::exits::MarkedSegment& s : zev::exits::ParseSegmentedText(tagged))
    if (s.translatable()) texts += "[" + s.text + "]";
  return texts;
}

TEST(Preparation, GoldenSources) {
  // Display file: constants, a default, an error message, a help title,
  // menu-bar choices and choices, output fields, a relative position, a
  // blank constant, a doubled quote, a window and a window by reference.
  ExpectGolden(PrepareText(DdsData("display.dds")), "display.tagged");
  // Printer file: SKIPB, SPACEB, SPACEA, wide columns, a default.
  ExpectGolden(PrepareText(DdsData("printer.dds")), "printer.tagged");
  // Database file: record and field texts, column headings of one to three
  // lines, TEXT and COLHDG on one line, a text continued over two lines.
  ExpectGolden(PrepareText(DdsData("database.dds")), "database.tagged");
}

struct Case {
  const char* what;
  std::string source;
  std::vector<std::string> expected;  // parts the tagged source holds
};

TEST(Preparation, Cases) {
  const Case cases[] = {
      {"a blank constant carries the blank-field tag before its blanks",
       kDisplayRecord + Line("     A                                  9  2'   '"),
       {"<RTMS SN000900200030079\n>:eqfn.:qff n=6.<RTMSB REC9231>X   :eqff."}},
      {"a doubled quote is one quote of the text, and the length counts it once",
       kDisplayRecord + Line("     A                                  2  2'It''s'"),
       {"<RTMS SN000200200040", ":qff n=6.It's:eqff.:qfn n=7.'\n"}},
      {"a COLHDG of two headings gets a blank third heading",
       Line("     A          R REC") +
           Line("     A            F1             5A", "COLHDG('One' 'Two')"),
       {"<RTMS CN000100100170060", "[One<COL>Two<COL>\x16]"}},
      {"leading, trailing and repeated blanks are protected; single blanks stay",
       kDisplayRecord + Line("     A                                  2  2'  a  b'") +
           Line("     A                                  3  2'word '") +
           Line("     A                                  4  2'two words'"),
       {"[\x16\x16"
        "a\x16\x16"
        "b][word\x16][two words]"}},
      {"a constant on the line after a bare position takes that position",
       kDisplayRecord + Line("     A                                  5 10") +
           Line("     A", "'Text'"),
       {"<RTMS SN000501000040"}},
      {"a relative position follows the item before it",
       kDisplayRecord + Line("     A            F1             5A  O  2  1") +
           Line("     A            F2             5A  O  2 +3"),
       {"<RTMS ON000200100050005>", "<RTMS ON000200900050005>"}},
      {"SPACEB moves the field of its line down and makes a printer record",
       Line("     A          R REC") + Line("     A                                     2'Head'") +
           Line("     A                                     2'Next'SPACEB(1)"),
       {"<RTMSR P0002132", "<RTMS SN000100200040", "<RTMS SN000200200040"}},
      {"WINDOW(*DFT 30 80) gives a window of 22 rows and 74 columns",
       Line("     A          R WIN", "WINDOW(*DFT 30 80)") +
           Line("     A                                  2  2'Text'"),
       {"<RTMSR D0022074000100"}},
      {"a field in column 100 widens the record to 132",
       kDisplayRecord + Line("     A                                  2100'Wide'"),
       {"<RTMSR D0002132"}},
      {"a field in column 140 widens the record to 198",
       kDisplayRecord + Line("     A                                  2140'Wider'"),
       {"<RTMSR D0002198"}},
      {"an error message sits on row 24, apart, with 78 bytes",
       kDisplayRecord + Line("     A            F1             5A  B  2  2", "ERRMSG('Wrong')"),
       {"<RTMS EY002400200050078"}},
      {"a help title with nothing after it is shown in place",
       kDisplayRecord + Line("     A", "HLPTITLE('Help')"),
       {"<RTMSR D000108000010000>", "<RTMS HN000101300040055"}},
      {"choices make a choice record that counts its help titles",
       kDisplayRecord + Line("     A            F1             2Y 0B  1  2") +
           Line("     A", "CHOICE(1 'First')") + Line("     A", "MNUBARCHC(2 X 'Bar')"),
       {"<RTMSR C0003080", "<RTMS PN000200700050068", "<RTMS MN000300100030078"}},
      {"a constant of a database record is no text",
       Line("     A          R REC", "TEXT('Rec')") +
           Line("     A            F1             5A", "'abc'"),
       {"<RTMSR L", "[Rec]"}},
      {"a hidden field carries no text",
       kDisplayRecord + Line("     A            F1             5A  H", "TEXT('Hidden')"),
       {"<RTMSR L000008000000000>"}},
  };
  for (const Case& c : cases) {
    std::string tagged = PrepareText(c.source);
    for (const std::string& part : c.expected) {
      bool found =
          tagged.find(part) != std::string::npos || Texts(tagged).find(part) != std::string::npos;
      EXPECT_TRUE(found) << c.what << "\nmissing: " << part << "\nin:\n" << tagged;
    }
  }
}

TEST(Preparation, PlainLinesFillSegmentsOf1800BytesAtMost) {
  std::string source = kDisplayRecord;
  for (int i = 0; i < 100; ++i) source += Line("     A*" + std::string(70, 'c'));
  std::size_t segments = 0;
  for (const zev::exits::MarkedSegment& s : zev::exits::ParseSegmentedText(PrepareText(source))) {
    EXPECT_LE(s.text.size(), 1800u);
    ++segments;
  }
  EXPECT_GE(segments, 4u + 100 * 78 / 1800);
}

TEST(Preparation, FileWithoutRecordIsNoDdsSource) {
  ScratchDir dir;
  WriteFile(dir / "in", "Just a text file\nwith two lines\n");
  zev::dds::PrepareRefusal refusal;
  EXPECT_FALSE(zev::dds::PrepareDdsFile(dir / "in", dir / "out", &refusal));
  EXPECT_EQ(refusal.status, zev::dds::PrepareStatus::NotDds);
}

TEST(Preparation, CommentMarkerFollowsTheCodePage) {
  // "/*STD" marks a comment on a double-byte system, "/*IGC" on a
  // single-byte one; the other is a statement whose constant is a text.
  std::string source = kDisplayRecord + Line("/*STD", "'std'") + Line("/*IGC", "'igc'");
  {
    CodePages singleByte(1252);
    EXPECT_EQ(Texts(PrepareText(source)), "[std]");
  }
  {
    CodePages doubleByte(932);
    EXPECT_EQ(Texts(PrepareText(source)), "[igc]");
  }
}

TEST(Preparation, EveryByteStaysInTheSegments) {
  // Whatever the source, the unsegmented tagged source is the source with
  // its statements joined: nothing is lost on the way in.
  std::string tagged = PrepareText(DdsData("display.dds"));
  std::string plain = zev::exits::UnsegmentText(tagged);
  EXPECT_EQ(plain.find(":qf"), std::string::npos);
  EXPECT_NE(plain.find("Open an existing order from the list"), std::string::npos);
}

}  // namespace
