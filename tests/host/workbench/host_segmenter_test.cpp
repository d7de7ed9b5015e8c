// The host segmenter against each shipped table, on small prepared files as
// the exits hand them over.
#include <gtest/gtest.h>

#include "shipped_tables.h"
#include "test_support.h"
#include "zev/exits/segment_markup.h"
#include "zev/workbench/host_segmenter.h"
#include "zev/workbench/markup_tokens.h"

namespace {

// Besides the expected output, unsegmenting the result must give back the prepared text byte for
// byte. Segmenting may only insert markup; it may never drop or change text.
void ExpectSegments(const std::string& markup, const std::string& prepared,
                    const std::string& expected) {
  std::string segmented =
      zev::workbench::SegmentPreparedText(zev::test::ShippedTable(markup), prepared);
  EXPECT_EQ(segmented, expected) << markup;
  EXPECT_EQ(zev::exits::UnsegmentText(segmented), prepared) << "every byte in one segment";
}

}  // namespace

// Each tag starts a segment. Comment lines, .IM lines and tags with no text after them become qfn
// segments, while tags followed by text become qff. :HP1. stays inside its text. A sentence ends
// after "objects. ", but "&AMP." and "e.g." do not end one.
TEST(HostSegmenter, UimSegmentsStartWithTheirTag) {
  ExpectSegments(
      "VORNXUIM",
      ".* Test panel group\n"
      ":PNLGRP.\n"
      ":PANEL NAME=MAIN WIDTH=40\n   DEPTH=10 TITLE='a. B'.Work with objects\n"
      ":DATAI.Object name . . . :HP1.name:EHP1.\n"
      ":EPANEL.\n"
      ":HELP NAME='MAIN/HELP'.Help\n"
      ":P.This shows objects. Type &AMP. hold, e.g. this.\n"
      "Press Enter.\n"
      ".IM QHLPINC\n"
      ":EHELP.\n",
      ":qfn n=1..* Test panel group\n"
      ":eqfn.:qfn n=2.:PNLGRP.\n"
      ":eqfn.:qff n=3.:PANEL NAME=MAIN WIDTH=40\n   DEPTH=10 TITLE='a. B'.Work with objects\n"
      ":eqff.:qff n=4.:DATAI.Object name . . . :HP1.name:EHP1.\n"
      ":eqff.:qfn n=5.:EPANEL.\n"
      ":eqfn.:qff n=6.:HELP NAME='MAIN/HELP'.Help\n"
      ":eqff.:qff n=7.:P.This shows objects. "
      ":eqff.:qff n=8.Type &AMP. hold, e.g. this.\n"
      ":eqff.:qff n=9.Press Enter.\n"
      ":eqff.:qfn n=10..IM QHLPINC\n"
      ":eqfn.:qfn n=11.:EHELP.\n"
      ":eqfn.");
}

// ID lines and comment lines are qfn, and FL: and SL: open text that splits at sentences. A
// comment line inside the text still stands alone as qfn. A blank line stays in the segment before
// it. FL: with no blank after it does not open text.
TEST(HostSegmenter, MessageFileKeysOpenTextsAndClosingKeysProtectLines) {
  ExpectSegments("VORVAMSG",
                 "* Messages\n"
                 "ID: MSG001\n"
                 "FL: The file cannot be opened. Check the\n"
                 "name.\n"
                 "* inside the text\n"
                 "More text.\n"
                 "\n"
                 "After a blank line.\n"
                 "SL:Second level\n"
                 "EML:\n"
                 "FL:no blank after the key\n",
                 ":qfn n=1.* Messages\n"
                 ":eqfn.:qfn n=2.ID: MSG001\n"
                 ":eqfn.:qff n=3.FL: The file cannot be opened. "
                 ":eqff.:qff n=4.Check the\nname.\n"
                 ":eqff.:qfn n=5.* inside the text\n"
                 ":eqfn.:qff n=6.More text.\n\n"
                 ":eqff.:qff n=7.After a blank line.\n"
                 ":eqff.:qff n=8.SL:Second level\n"
                 ":eqff.:qfn n=9.EML:\n"
                 ":eqfn.:qfn n=10.FL:no blank after the key\n"
                 ":eqfn.");
}

// Both tables must give the same result. Hex runs set off by twboff and twbl are joined into one
// qfn segment, twbon opens the text "Save", and twbln starts protected content again.
TEST(HostSegmenter, CdbTextKeepsHexProtectedInJoinedSegments) {
  std::string text =
      "<twboff>01020304<twbl>04<twboff>54455854<twbon\r\n>Save<twbln>00AB<twboff>00"
      "<twbl>02<twboff>4F4B<twboff>";
  std::string expected =
      ":qfn n=1.<twboff>01020304<twbl>04<twboff>54455854"
      ":eqfn.:qff n=2.<twbon\r\n>Save"
      ":eqff.:qfn n=3.<twbln>00AB<twboff>00<twbl>02<twboff>4F4B<twboff>:eqfn.";
  ExpectSegments("ZEVANSI", text, expected);
  ExpectSegments("VORNXCDB", text, expected);
}

// The leading blank line and the first paragraph form one segment that ends with the blank line
// after it. Each sentence after that is its own segment, and the blanks after a sentence stay with
// it.
TEST(HostSegmenter, PlainTextBreaksAtSentencesAndBlankLines) {
  ExpectSegments("ZEVANSI", "\nFirst line one\nline two.\n\nSecond. Third (really).  Fourth?\n",
                 ":qff n=1.\nFirst line one\nline two.\n\n"
                 ":eqff.:qff n=2.Second. :eqff.:qff n=3.Third (really).  "
                 ":eqff.:qff n=4.Fourth?\n:eqff.");
}

// Progress must be reported at least once, must never go down and must end at exactly 100.
TEST(HostSegmenter, ReportsProgressUpToTheEnd) {
  std::vector<int> reports;
  zev::workbench::SegmentPreparedText(zev::test::ShippedTable("ZEVANSI"), "One. Two. Three.",
                                      [&](int p) { reports.push_back(p); });
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), 100);
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
}

// The stop callback answers yes on its second call. Segmenting must then return false, ask no more
// and leave the output string untouched. The 20000 repeats make the text long enough to be asked
// twice.
TEST(HostSegmenter, AStopRequestEndsTheRunWithoutOutput) {
  // Between tags, and inside a long stretch of plain text.
  for (const char* markup : {"VORNXUIM", "ZEVANSI"}) {
    SCOPED_TRACE(markup);
    std::string text;
    for (int i = 0; i < 20000; ++i) text += ":P.Some words. ";
    int asked = 0;
    std::string segmented = "untouched";
    EXPECT_FALSE(zev::workbench::SegmentPreparedText(
        zev::test::ShippedTable(markup), text, {}, [&] { return ++asked == 2; }, &segmented));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(segmented, "untouched");
  }
  // A callback that never asks to stop gives the normal output and true.
  std::string segmented;
  EXPECT_TRUE(zev::workbench::SegmentPreparedText(
      zev::test::ShippedTable("ZEVANSI"), "One.", {}, [] { return false; }, &segmented));
  EXPECT_EQ(segmented, ":qff n=1.One.:eqff.");
}

// WordPerfect code names hold blanks and slashes; codes between paragraphs
// stand alone with their line end, codes inside the text stay in it.
TEST(HostSegmenter, WordPerfectCodesAloneOrInline) {
  // Codes that stand between paragraphs, or after the text's last word, become qfn segments with
  // their line end. [BOLD]…[bold] and [XChar:8,1] stay inside their text.
  ExpectSegments("ZEVWP6",
                 "[WPCDOCHEAD: 0,29]\n"
                 "[Lft Mar: 30,41]First sentence. [BOLD]Second[bold][/Footnote]\n"
                 "[HRt]\n"
                 "[HRt]\n"
                 "[T/B Cntr: 50,60]Last[XChar:8,1]",
                 ":qfn n=1.[WPCDOCHEAD: 0,29]\n"
                 ":eqfn.:qfn n=2.[Lft Mar: 30,41]:eqfn.:qff n=3.First sentence. "
                 ":eqff.:qff n=4.[BOLD]Second[bold]:eqff.:qfn n=5.[/Footnote]\n"
                 ":eqfn.:qfn n=6.[HRt]\n"
                 ":eqfn.:qfn n=7.[HRt]\n"
                 ":eqfn.:qfn n=8.[T/B Cntr: 50,60]:eqfn.:qff n=9.Last[XChar:8,1]:eqff.");
}

// A stop comes while a long text is still being cut into tokens, before the
// first segment is made.
TEST(HostSegmenter, TheTokenizerAsksForAStopOnItsWayThroughALongText) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += ":P.Some words. ";
  const zev::workbench::MarkupTable& table = zev::test::ShippedTable("VORNXUIM");
  // The full token count is the reference. Stopped on its second question, the tokenizer has to
  // return some tokens but fewer than half.
  std::size_t all = zev::workbench::Tokenize(table, text).size();
  int asked = 0;
  std::size_t some =
      zev::workbench::Tokenize(table, text, true, [&] { return ++asked == 2; }).size();
  EXPECT_EQ(asked, 2);
  EXPECT_GT(some, 0u);
  EXPECT_LT(some, all / 2);
}
