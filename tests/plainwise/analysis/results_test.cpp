// Results files: what PLWLoadPLWResults keeps of the engine's lines (line
// ends of every kind, Ctrl-Z, overlong lines, hidden findings, unknown rules,
// the last summary line), what PLWSavePLWResults writes back, and the help
// pages and titles of the rules.
#include "plw_fixture.h"
#include "zev/platform/file_ops.h"

namespace zev::test {
namespace {

// Starts from a results file written by hand instead of one made by an engine run.
class Results : public PlwTest {
 protected:
  // A triple whose results file holds `content`, locked as the editor does.
  void OpenResults(const std::string& content) {
    WriteFile(Path("doc.txt"), "Text.\n");
    WriteFile(Path("doc.res"), content);
    // Only the command line and the locks are set up, with no preparation or segmenting; that is
    // enough for loading and saving results.
    ASSERT_NE(Parse({"zevplwed", "/FILES=(" + Path("doc.txt") + "," + Path("doc.seg") + "," +
                                     Path("doc.res") + ")"}),
              0);
    ASSERT_NE(PLWLockFileList(context_), 0);
    UseTriple(Path("doc.txt"), Path("doc.seg"), Path("doc.res"));
  }
  // Results of triple 0, the triple UseTriple makes current.
  const PLWRESULTS& Record() const { return context_->results[0]; }
};

TEST_F(Results, EveryKindOfLineIsReadAsTheEngineMeantIt) {
  // 1100 characters, more than the 1023 a kept line holds, so this finding's line gets cut.
  std::string longMessage(1100, 'x');
  OpenResults(
      " 1 5 0 PASS 0 0 12 1 Passive.&%1is made&%2\r\n"
      " 2 0 0 DUPWORD 0 0 7 0 hidden, show is 0\r\n"
      "  3   1 0 NOSUCH 0 0 4 2 lone carriage return\r"
      " 4 x 0 long 0 0 y 1 lone line feed, no digits\n"
      "SUMMARY 10 2 3 5.0 40\r\n"
      "\r\n"
      " 5 0 0 AN 0 0 2 1 " +
      longMessage +
      "\r\n"
      "SUMMARY 10 2 3 5.0 60\r\n"
      " 6 0 0 AN 0 0 2 1 last\x1A"
      " 7 0 0 AN 0 0 2 1 after the end of the file\r\n");
  // Of the ten lines written, five are kept. Finding 2 is hidden by its 0, the empty line and both
  // SUMMARY lines are not findings, and finding 7 comes after Ctrl-Z, which ends the file.
  ASSERT_NE(PLWLoadPLWResults(context_, 0), 0);
  const PLWRESULTS& r = Record();
  ASSERT_EQ(r.count, 5u);
  struct Expected {
    uint32_t segment;
    uint16_t start, extent, rule;
    std::string message;
  };
  // NOSUCH gives rule 0, "long" gives 19 (ids match without regard to case), PASS gives 26 and AN
  // gives 5. The fields x and y of finding 4 read as 0. The long line keeps 18 characters up to
  // and including the blank before the message, plus 1005 x's, 1023 in all; its message starts at
  // that blank.
  const std::vector<Expected> expected = {
      {1, 5, 12, 26, " Passive.&%1is made&%2"},
      {3, 1, 4, 0, " lone carriage return"},
      {4, 0, 0, 19, " lone line feed, no digits"},
      {5, 0, 2, 5, " " + longMessage.substr(0, 1023 - 18)},
      {6, 0, 2, 5, " last"},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const PLWFINDING& f = r.findings[i];
    EXPECT_EQ(f.segment, expected[i].segment);
    EXPECT_EQ(f.start, expected[i].start);
    EXPECT_EQ(f.extent, expected[i].extent);
    EXPECT_EQ(f.rule, expected[i].rule);
    EXPECT_EQ(f.message, expected[i].message);
    EXPECT_EQ(f.dismissed, 0u);
  }
  // The raw line is kept as well, without its line end.
  EXPECT_STREQ(r.findings[0].line, " 1 5 0 PASS 0 0 12 1 Passive.&%1is made&%2");
  // Index 3 is finding 5, the line that was cut.
  EXPECT_EQ(std::string(r.findings[3].line).size(), 1023u);
  // The last summary line counts, kept with its line end.
  EXPECT_STREQ(r.summaryLine, "SUMMARY 10 2 3 5.0 60\r\n");
  // Clarity is the last field of the last summary line: 60, not the 40 of the first one.
  EXPECT_EQ(r.clarity, 60);
  EXPECT_EQ(std::string(r.documentName), Path("doc.txt"));
  EXPECT_EQ(std::string(r.resultsPath), Path("doc.res"));
  // Hidden findings, unknown rules and cut lines put up no message box.
  EXPECT_TRUE(Titles().empty());
}

TEST_F(Results, ALastLineWithoutItsEndIsRead) {
  // The summary is the file's last line and has no CR LF, so it is kept without one, unlike the
  // summary in the test above.
  OpenResults(" 1 0 0 AN 0 0 2 1 a finding\r\nSUMMARY 4 1 1 4.0 0");
  ASSERT_NE(PLWLoadPLWResults(context_, 0), 0);
  EXPECT_EQ(Record().count, 1u);
  EXPECT_STREQ(Record().summaryLine, "SUMMARY 4 1 1 4.0 0");
}

TEST_F(Results, SavingDropsDismissedFindingsAndMarksTheSummary) {
  OpenResults(
      " 1 0 0 AN 0 0 2 1 one\r\n 2 0 0 AN 0 0 2 1 two\n 3 0 0 AN 0 0 2 1 three\r\n"
      "SUMMARY 10 3 3 3.3 70\r\n");
  ASSERT_NE(PLWLoadPLWResults(context_, 0), 0);
  // Dismisses the second finding, the one that ended with a lone LF.
  context_->results[0].findings[1].dismissed = 1;
  ASSERT_NE(PLWSavePLWResults(context_, 0), 0);
  // The dismissed finding is left out and the summary gets a leading asterisk.
  EXPECT_EQ(ReadFile(Path("doc.res")),
            " 1 0 0 AN 0 0 2 1 one\r\n 3 0 0 AN 0 0 2 1 three\r\n*SUMMARY 10 3 3 3.3 70\r\n");
  // Loaded again, the saved file has no valid clarity.
  ASSERT_NE(PLWLoadPLWResults(context_, 0), 0);
  EXPECT_EQ(Record().count, 2u);
  EXPECT_EQ(Record().clarity, 0);
  // Every finding dismissed: only the summary is left, marked once.
  for (uint32_t i = 0; i < Record().count; ++i) context_->results[0].findings[i].dismissed = 1;
  ASSERT_NE(PLWSavePLWResults(context_, 0), 0);
  EXPECT_EQ(ReadFile(Path("doc.res")), "*SUMMARY 10 3 3 3.3 70\r\n");
  // The results file stays locked after the save.
  EXPECT_NE(context_->lockHandles[2], 0u);
  EXPECT_TRUE(Titles().empty());
}

TEST_F(Results, SavingBeforeAnyLoadFails) {
  OpenResults("SUMMARY 1 1 0 1.0 100\r\n");
  // Nothing is loaded for triple 0, so the save fails and leaves the file as it was.
  EXPECT_EQ(PLWSavePLWResults(context_, 0), 0);
  EXPECT_EQ(ReadFile(Path("doc.res")), "SUMMARY 1 1 0 1.0 100\r\n");
}

// 450 findings with 100-character messages each; the array's capacity must reach at least the
// count.
TEST_F(Results, ManyFindingsGrowTheArrayAndThePool) {
  std::string content;
  for (int i = 1; i <= 450; ++i)
    content += " " + std::to_string(i) + " 0 0 LONG 0 0 9 1 " + std::string(100, 'm') + "\r\n";
  OpenResults(content);
  ASSERT_NE(PLWLoadPLWResults(context_, 0), 0);
  ASSERT_EQ(Record().count, 450u);
  EXPECT_GE(Record().capacity, 450u);
  EXPECT_EQ(Record().findings[449].segment, 450u);
  // A file without a SUMMARY line leaves summaryLine null.
  EXPECT_EQ(Record().summaryLine, nullptr);
}

// Two triples, and only the first has a results file.
TEST_F(Results, AnotherTriplesMissingResultsAreNotMadeFromTheCurrentDocument) {
  WriteFile(Path("a.txt"), "Text.\n");
  WriteFile(Path("b.txt"), "Text.\n");
  WriteFile(Path("a.res"), "SUMMARY 1 1 0 1.0 100\r\n");
  ASSERT_NE(Parse({"zevplwed", "/FILES=(" + Path("a.txt") + "," + Path("a.seg") + "," +
                                   Path("a.res") + "," + Path("b.txt") + "," + Path("b.seg") + "," +
                                   Path("b.res") + ")"}),
            0);
  ASSERT_NE(PLWLockFileList(context_), 0);
  UseTriple(Path("a.txt"), Path("a.seg"), Path("a.res"));
  FakeEngine engine([](int32_t*, const std::string&, const std::string&) { return uint16_t{0}; });
  // Loading with index 3 instead of the current 0. No results file exists for it, and the engine
  // is not run on the current document to make one: the load fails with error 43.
  EXPECT_EQ(PLWLoadPLWResults(context_, 3), 0);
  EXPECT_EQ(engine.calls(), 0);
  EXPECT_EQ(Titles(), std::vector<std::string>{"Error 43"});
  // The current triple still loads afterwards.
  EXPECT_NE(PLWLoadPLWResults(context_, 0), 0);
}

TEST(RuleHelp, TitlesAndHelpPages) {
  ScopedEnv help("ZADIZOV", "/opt/zev");
  // Starts with junk to show that a failed lookup clears the path.
  char path[ZEV_MAX_PATH] = "junk";
  // 41 is the last row, X_WORDS; its page path is built under HELP in the ZADIZOV directory.
  EXPECT_EQ(PLWGetHTMLFileName(41, path), 1);
  EXPECT_STREQ(path, "/opt/zev/HELP/X_WORDS.HTM");
  // 42 lies past rows 0 to 41: the result is 0 and an empty path.
  EXPECT_EQ(PLWGetHTMLFileName(42, path), 0);
  EXPECT_STREQ(path, "");
  // Without ZADIZOV the pages installed beside the libraries.
  {
    ScopedEnv unset("ZADIZOV", nullptr);
    EXPECT_EQ(PLWGetHTMLFileName(1, path), 1);
    // In this case the page must exist on disk; with ZADIZOV set, only the path was compared.
    EXPECT_TRUE(platform::FileExists(path)) << path;
    EXPECT_NE(std::string(path).find("/HELP/ABBR.HTM"), std::string::npos) << path;
  }
  // Titles by number, as RuleTitle gives them in the rule table test, with the same fallback for
  // 42.
  EXPECT_STREQ(PLWGetExcptFromType(26), "Ambiguous passive");
  EXPECT_STREQ(PLWGetExcptFromType(42), "Unknown exception");
}

}  // namespace
}  // namespace zev::test
