/*
 * Tests the document run over the real engine: splitting input into lines, the finding lines and
 * summary written to the results, the clarity figure, list headers across lines, cancellation
 * between sentences, the length limit and control characters of finding lines, and collecting term
 * candidates.
 */
#include "document_run.h"

#include <gtest/gtest.h>

#include "checker_support.h"

namespace zev::intrnplw {
namespace {

TEST(DocumentRun, InputLinesEndWithCrLfOrLfAndTheLastNeedsNone) {
  EXPECT_EQ(SplitInputLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
  // A final line end does not start another line, but the line end before it still yields an empty
  // line.
  EXPECT_EQ(SplitInputLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_TRUE(SplitInputLines("").empty());
}

TEST(DocumentRun, FindingLinesCarryTheLineNumberAndTheSummaryCountsTheDocument) {
  test::RealChecker real;
  Checker& checker = real.checker;
  std::string results;
  Summary summary;
  ASSERT_EQ(CheckDocument(checker,
                          {"The server restarts.", "", "Click the the button. Restart the server."},
                          {}, "\r\n", &results, &summary),
            RunEnd::Done);
  // Only the third input line has a finding; the empty second line yields nothing.
  EXPECT_EQ(results,
            " 3 6 1 DUPWORD 17 7 13 1 The word \"the\" is written twice.&%1the the&%2the\r\n");
  EXPECT_EQ(summary.sentences, 3u);
  EXPECT_EQ(summary.words, 10u);
  EXPECT_EQ(summary.findings, 1u);
  // The last figure is the clarity: two of the three sentences have no finding, giving 67.
  EXPECT_EQ(FileSummaryLine(summary), "SUMMARY 10 3 1 3.3 67");
  EXPECT_EQ(SentenceSummaryLine(summary), "SUMMARY 10 67");
}

TEST(DocumentRun, ClarityIsTheShareOfCleanSentencesAndNeverZero) {
  Summary s;
  // An empty summary has no sentences and counts as fully clear.
  EXPECT_EQ(Clarity(s), 100);
  s.sentences = 3;
  s.cleanSentences = 2;
  // 2 clean sentences of 3 is 66.7, rounded to 67.
  EXPECT_EQ(Clarity(s), 67);
  s.cleanSentences = 0;
  // No clean sentence still gives 1, not 0.
  EXPECT_EQ(Clarity(s), 1);
}

TEST(DocumentRun, AListItemOnTheNextLineMakesAListHeader) {
  test::RealChecker real;
  Checker& checker = real.checker;
  std::string results;
  Summary summary;
  CheckDocument(checker, {"The kit contains these parts.", "<li orig=\":li.\">A cable"}, {}, "\r\n",
                &results, &summary);
  EXPECT_NE(results.find(" 1 28 1 LISTINTRO 18 1 29 1 "), std::string::npos) << results;
}

TEST(DocumentRun, ACancelledRunStopsBetweenSentences) {
  test::RealChecker real;
  Checker& checker = real.checker;
  int asked = 0;
  std::string results;
  Summary summary;
  RunEnd end = CheckDocument(
      checker, {"Click the the button.", "Click the the button.", "Click the the button."},
      [&] { return ++asked > 2; }, "\r\n", &results, &summary);
  EXPECT_EQ(end, RunEnd::Cancelled);
  EXPECT_LT(checker.stats().sentences, 3u);
}

TEST(DocumentRun, ALineTooLongForTheResultsFileKeepsItsMarkers) {
  LineFinding f;
  f.rule = plainwise::Rule::Long;
  f.start = 0;
  f.end = 2000;
  f.sentence = 1;
  f.message = "Long sentence.&%1" + std::string(2000, 'x') + "&%2";
  std::string line = FindingLine(7, f);
  // The message is cut so the line is exactly kMaxResultsLine long, yet it still ends with the
  // "&%2" marker.
  EXPECT_EQ(line.size(), kMaxResultsLine);
  EXPECT_EQ(line.substr(0, 30), " 7 0 1 LONG 19 2000 2000 1 Lon");
  EXPECT_EQ(line.substr(line.size() - 3), "&%2");
}

TEST(DocumentRun, ControlCharactersOfTheMarkedTextDoNotEndTheLineOrTheFile) {
  // The length 19 keeps the embedded null byte in the string; each control character of the marked
  // text, the null included, becomes a blank in the line.
  LineFinding f{.rule = plainwise::Rule::DupWord,
                .end = 7,
                .sentence = 1,
                .message = std::string("Twice.&%1a\x1A\ra\n\0&%2a", 19)};
  EXPECT_EQ(FindingLine(1, f), " 1 0 1 DUPWORD 17 7 7 1 Twice.&%1a  a  &%2a");
}

TEST(DocumentRun, TermCollectionListsUnknownWordsAndNounCompoundsOnce) {
  UserWords terms;
  AddUserWord("print queue", &terms);
  test::RealChecker real(terms);
  Checker& checker = real.checker;
  std::string results;
  // Frobnitz appears in both sentences and is listed once with a count of 2; "print queue" is one
  // of the given terms and is left out.
  CollectTerms(checker,
               {"Open the Frobnitz console.",
                "The configuration file and the print queue are in the Frobnitz folder."},
               terms, {}, &results);
  EXPECT_NE(
      results.find(" 1 9 1 UNKNOWN 40 8 17 1 Term candidate, used 2 times.&%1Frobnitz&%2\r\n"),
      std::string::npos)
      << results;
  EXPECT_NE(results.find("NOTECH 25 18 22 1 Term candidate, used 1 time.&%1configuration file&%2"),
            std::string::npos)
      << results;
  EXPECT_EQ(results.find("print queue"), std::string::npos)
      << "terms of the term file are not candidates";
  // The summary still ends in 100 although candidates were listed.
  EXPECT_NE(results.find("SUMMARY 16 2 4 8.0 100\r\n"), std::string::npos) << results;
}

}  // namespace
}  // namespace zev::intrnplw
