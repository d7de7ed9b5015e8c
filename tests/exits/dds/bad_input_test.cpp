// Sources no DDS compiler would take: the preparation and the export finish,
// quickly, and lose no statement.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "dds_test_support.h"
#include "preparation.h"
#include "test_support.h"
#include "zev/exits/segment_markup.h"

using namespace zev::test;

namespace {

// Each source opens with this record line. Without a record line, the preparation refuses the file
// as NotDds, as BinaryInput shows.
const std::string kRecord = Line("     A          R REC");

// Prepared, cleaned as the host's target and exported untranslated.
std::string RoundTrip(const std::string& source) {
  // Results are compared as Statements, so where the export splits lines and how many trailing
  // blanks it leaves do not matter.
  return ExportText(CleanedTarget(PrepareText(source)));
}

TEST(BadInput, OverlongLinesKeepTheirStatements) {
  // The cases are a constant longer than any line, keywords far past column 80, a 5000-byte line
  // with no DDS layout, and a WINDOW keyword near the end of its read.
  const std::string cases[] = {
      kRecord + Line("     A                                  2  2'" + std::string(150, 'x') + "'"),
      kRecord +
          Line("     A                                  2  2'" + std::string(10000, 'y') + "'"),
      kRecord + Line("     A" + std::string(5000, ' ') + "DSPATR(HI)"),
      kRecord + std::string(5000, 'z') + "\n",
      // A WINDOW keyword that starts near the end of the 79 bytes read for it.
      kRecord + Line("     A", std::string(75, ' ') + "WINDOW(1 2 3 4)"),
  };
  for (const std::string& source : cases)
    EXPECT_EQ(Statements(RoundTrip(source)), Statements(source)) << source.substr(0, 60);
}

TEST(BadInput, ContinuationThatNeverEndsLosesNoLine) {
  std::string source = kRecord;
  // Each keyword text ends in "+", so every line continues into the next and the last continuation
  // is never closed.
  for (int i = 0; i < 5000; ++i) source += Line("     A", "TEXT('word" + std::to_string(i) + " +");
  std::string plain = zev::exits::UnsegmentText(PrepareText(source));
  // Samples words 0, 499, 998 and so on up to 4990. Each must survive the preparation followed by
  // a blank.
  for (int i = 0; i < 5000; i += 499)
    EXPECT_NE(plain.find("word" + std::to_string(i) + " "), std::string::npos) << i;
  EXPECT_NE(RoundTrip(source).find("word4999"), std::string::npos);
}

// Every case leaves a quote or a parenthesis open. The check only asks that each listed word
// present in the source also appears in the export.
TEST(BadInput, UnbalancedQuotesAndParentheses) {
  const std::string cases[] = {
      kRecord + Line("     A                                  2  2'Open quote") +
          Line("     A            F1             5A  B  3  2"),
      kRecord + Line("     A                                  2  2'Open quote") +
          Line("     A", "and more'") + Line("     A", "'next'"),
      kRecord + Line("     A            F1             5A", "COLHDG('One' 'Two'"),
      kRecord + Line("     A            F1             5A", "TEXT('It''s"),
      kRecord + Line("     A            F1             5A", "'''"),
  };
  for (const std::string& source : cases) {
    std::string exported = RoundTrip(source);
    // Every word of the source comes back.
    for (const char* word : {"Open", "quote", "One", "Two", "It", "more", "next"})
      if (source.find(word) != std::string::npos) {
        EXPECT_NE(exported.find(word), std::string::npos) << word << " in\n" << exported;
      }
  }
}

TEST(BadInput, BinaryInput) {
  // The fixed seed makes the 20 random sources the same on every run. The check is only that each
  // export is non-empty.
  std::mt19937 random(14);
  for (int round = 0; round < 20; ++round) {
    std::string source = kRecord;
    for (int i = 0; i < 4000; ++i) source += static_cast<char>(random() % 256);
    std::string exported = RoundTrip(source);
    EXPECT_FALSE(exported.empty());
  }
  // Without a record line it is no DDS source.
  ScratchDir dir;
  // The explicit length of 11 keeps the leading NUL byte in the file.
  WriteFile(dir / "in", std::string("\0\x01\x02\xff binary", 11));
  zev::dds::PrepareRefusal refusal;
  // The refusal comes back as false, with the reason in PrepareRefusal's status.
  EXPECT_FALSE(zev::dds::PrepareDdsFile(dir / "in", dir / "out", &refusal));
  EXPECT_EQ(refusal.status, zev::dds::PrepareStatus::NotDds);
}

TEST(BadInput, LongRecordNameAndRowsBeyondTheTags) {
  std::string longName = Line("     A          R VERYLONGRECORDNAME") +
                         Line("     A                                  2  2'   '");
  std::string tagged = PrepareText(longName);
  // The 18-character name is kept whole in the segment, while the blank-field tag below holds only
  // its first 10 characters.
  EXPECT_NE(tagged.find(":qfn n=3.VERYLONGRECORDNAME:eqfn."), std::string::npos);
  EXPECT_NE(tagged.find("<RTMSB VERYLONGRE2231>X"), std::string::npos) << tagged;
  EXPECT_EQ(Statements(RoundTrip(longName)), Statements(longName));

  // Texts of a database record each take the next row: past 9999 the tags
  // hold 9999.
  std::string many = Line("     A          R REC", "TEXT('Rec')");
  // The record's own TEXT plus 10010 field texts push the row count well past 9999.
  for (int i = 0; i < 10010; ++i) many += Line("     A            F1             5A", "TEXT('t')");
  tagged = PrepareText(many);
  EXPECT_NE(tagged.find("<RTMSR L9999080"), std::string::npos);
  EXPECT_NE(tagged.find("<RTMS TN999900100010050"), std::string::npos);
  // Only the number of statements is compared for this long source.
  EXPECT_EQ(Statements(RoundTrip(many)).size(), Statements(many).size());
}

}  // namespace
