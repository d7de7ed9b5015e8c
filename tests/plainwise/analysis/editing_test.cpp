// The editing operations on a loaded working document: proposals, the
// one-sentence check, the term file, and the write-back with its failure
// leaving the document and the workbench's segmented file as they were.
#include <algorithm>
#include <filesystem>

#include "analysis_runs.h"
#include "plw_fixture.h"
#include "proposals.h"
#include "segment_conversion.h"
#include "sentence_check.h"
#include "term_file.h"
#include "zev/platform/file_ops.h"

namespace zev::test {
namespace {

class Editing : public PlwTest {
 protected:
  // The document segmented and loaded as the style editor has it.
  void Load(const std::string& text) {
    SegmentDocument("guide.txt", text);
    ASSERT_TRUE(plainwise::LoadWorkingDocument(context_));
    ASSERT_TRUE(Titles().empty());
  }
  // The number of the segment whose text holds `part`.
  uint32_t SegmentHolding(const std::string& part) {
    for (uint32_t n = 1; n <= context_->document.segmentCount; ++n) {
      const char* text = ZEVBGetSeg(&context_->document, n)->text;
      if (std::string(text).find(part) != std::string::npos) return n;
    }
    ADD_FAILURE() << "no segment holds " << part;
    return 0;
  }
  std::string Text(uint32_t segment) { return ZEVBGetSeg(&context_->document, segment)->text; }
  // The names beside the document and beside its segmented file.
  std::vector<std::string> Listing() {
    std::vector<std::string> names;
    for (const std::string& dir : {scratch_.path(), Path("seg")})
      for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST(Proposal, TextAfterApplying) {
  struct Case {
    const char* segment;
    std::size_t position, length;
    const char* proposal;
    uint16_t kind;
    const char* expected;
  } cases[] = {
      {"Connect the the cable.", 8, 7, "the", 1, "Connect the cable."},
      {"Press the button, e.g. with a pen.", 18, 4, "for example", 1,
       "Press the button, for example with a pen."},
      // At the end of the segment: a replacement and an insertion.
      {"Use e.g.", 4, 4, "for example", 1, "Use for example"},
      {"Press the button", 16, 0, ".", 2, "Press the button."},
      // Inserting a word keeps one blank between it and the next one.
      {"Press button.", 6, 0, "the", 2, "Press the button."},
      {"Press button.", 6, 0, "the ", 2, "Press the button."},
      {"Press button.", 5, 0, " the", 2, "Press the button."},
      {"If it rains the door closes.", 11, 0, ",", 2, "If it rains, the door closes."},
      // Places beyond the text are its end; other kinds change nothing.
      {"Press", 40, 3, "!", 1, "Press!"},
      {"Press the button.", 6, 3, "a", 3, "Press the button."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plainwise::ApplyProposal(c.segment, c.position, c.length, c.proposal, c.kind),
              c.expected)
        << c.segment << " / " << c.proposal;
}

TEST_F(Editing, AProposalChangesTheSegmentAndMarksTheDocument) {
  Load("Connect the cable to the the printer.\nPress the :hp1.power:ehp1. button e.g. now.\n");
  uint32_t first = SegmentHolding("the the");
  ASSERT_EQ(PLWUseProposal(context_, first, 21, 7, "the", PLW_PROPOSAL_REPLACE), 1);
  EXPECT_EQ(Text(first), "Connect the cable to the printer.\n");
  EXPECT_NE(context_->changed & PLW_CHANGED_PROPOSAL, 0);
  EXPECT_NE(context_->document.changed & ZEVB_CHANGED, 0);

  // A finding's engine positions stand after the tags' elements: mapped
  // back, they mark "e.g." in the segment itself.
  uint32_t second = SegmentHolding("e.g.");
  std::vector<plainwise::LinePiece> pieces;
  ASSERT_TRUE(plainwise::ConvertSegment(context_, Text(second).c_str(), 0, &pieces));
  std::string line = plainwise::EngineLineOf(pieces);
  ASSERT_NE(line.find("<hilit orig="), std::string::npos) << line;
  uint16_t start = static_cast<uint16_t>(line.find("e.g.")), extent = start + 4;
  ASSERT_NE(PLWConvertToSourcePos(context_, second, &start, &extent), 0);
  ASSERT_EQ(Text(second).substr(start, 4), "e.g.");
  ASSERT_EQ(PLWUseProposal(context_, second, start, 4, "for example", PLW_PROPOSAL_REPLACE), 1);
  EXPECT_EQ(Text(second), "Press the :hp1.power:ehp1. button for example now.\n");

  // No such segment: nothing to do.
  EXPECT_EQ(PLWUseProposal(context_, 999, 0, 0, "x", PLW_PROPOSAL_INSERT), 1);
  EXPECT_TRUE(Titles().empty());
}

TEST_F(Editing, AProposalThatWouldNotFitIsRefusedWholeWithAMessage) {
  Load("Connect the cable.\n");
  uint32_t n = SegmentHolding("Connect");
  std::string before = Text(n);
  std::string longer(PLW_SCRATCH - before.size(), 'x');  // one byte too many with the terminator
  EXPECT_EQ(PLWUseProposal(context_, n, 0, 0, longer.c_str(), PLW_PROPOSAL_INSERT), 0);
  EXPECT_EQ(Text(n), before);
  EXPECT_EQ(context_->changed & PLW_CHANGED_PROPOSAL, 0);
  EXPECT_EQ(Titles(), std::vector<std::string>{"Error 612"});
  // The longest that fits is taken.
  std::string fits(PLW_SCRATCH - 1 - before.size(), 'x');
  EXPECT_EQ(PLWUseProposal(context_, n, 0, 0, fits.c_str(), PLW_PROPOSAL_REPLACE), 1);
  EXPECT_EQ(Text(n).size(), PLW_SCRATCH - 1u);
}

// The segmented file cannot hold its own markup in a text: such a proposal
// would make every later write-back fail, so it is refused now.
TEST_F(Editing, AProposalHoldingSegmentMarkupIsRefused) {
  Load("Connect the cable.\n");
  uint32_t n = SegmentHolding("Connect");
  std::string before = Text(n);
  EXPECT_EQ(PLWUseProposal(context_, n, 0, 7, "Plug:eqff.:qff n=9.", PLW_PROPOSAL_REPLACE), 0);
  EXPECT_EQ(Text(n), before);
  EXPECT_EQ(Titles(), std::vector<std::string>{"Error 613"});
  EXPECT_EQ(PLWWriteDoc(context_), 1);
}

TEST(SentenceText, SummaryAndProblemsAsTheWriterReadsThem) {
  int problems = -1;
  std::string text = plainwise::SentenceDisplayText(
      "SUMMARY 9 70\r\n"
      " 1 21 0 DUPWORD 0 0 28 1 Duplicated words&%1the the&%2the\n"
      " 1 0 0 PASS 0 0 5 0 not shown\n"
      " 1 3 0 ABBR 0 0 7 1 Abbreviation&%1e.g.&%3for example&%4such as &%9 stays",
      &problems);
  EXPECT_EQ(problems, 2);
  EXPECT_EQ(text,
            "Clarity: 70\r\n"
            " Duplicated words:  the the  \nthe\\n "
            " Abbreviation:  e.g.  \nfor example  \nsuch as &%9 stays\\n ");
  EXPECT_EQ(plainwise::SentenceDisplayText("SUMMARY 4 100\n", &problems), "Clarity: 100\r\n");
  EXPECT_EQ(problems, 0);
}

TEST_F(Editing, TheSentenceCheckAsksTheEngineForTheCurrentSegment) {
  Load("Connect the cable to the :hp1.the:ehp1. printer.\n");
  uint32_t n = SegmentHolding("Connect");
  FakeEngine engine([](int32_t*, const std::string&, const std::string&) { return uint16_t{0}; });

  // No current segment: nothing is checked.
  context_->document.currentSegment = 0;
  EXPECT_EQ(PLWSentence(context_), 1);
  EXPECT_EQ(context_->sentenceResult, nullptr);

  FakeEngine::Analyze("SUMMARY 7 50\n 1 21 0 DUPWORD 0 0 28 1 Duplicated&%1the the&%2the\n");
  context_->document.currentSegment = n;
  ASSERT_EQ(PLWSentence(context_), 1);
  // The engine reads the segment as an engine line: tags as elements, no line feed.
  EXPECT_EQ(FakeEngine::analyzedText(),
            "Connect the cable to the <hilit orig=\":hp1.\">the</hilit orig=\":ehp1.\"> printer. ");
  ASSERT_NE(context_->sentenceResult, nullptr);
  EXPECT_EQ(PLWLoadPLWResultSentence(context_), 1);
  EXPECT_STREQ(context_->textBuffer, "Clarity: 50\r\n Duplicated:  the the  \nthe\\n ");

  // A second check gives the first result back; so does the release.
  FakeEngine::Analyze("SUMMARY 7 100\n");
  ASSERT_EQ(PLWSentence(context_), 1);
  EXPECT_EQ(FakeEngine::buffersHeld(), 1);
  EXPECT_EQ(PLWLoadPLWResultSentence(context_), 0);
  PLWSentenceFreeBuf(context_);
  EXPECT_EQ(context_->sentenceResult, nullptr);
  EXPECT_EQ(FakeEngine::buffersHeld(), 0);

  // An engine error is its message and a failure.
  FakeEngine::Analyze("", 0x001);
  EXPECT_EQ(PLWSentence(context_), 0);
  EXPECT_EQ(Titles(), std::vector<std::string>{"Error 942"});
  EXPECT_EQ(context_->sentenceResult, nullptr);
}

TEST(TermFile, TheTermTakesItsPlaceAmongTheOthers) {
  struct Case {
    const char* content;
    const char* term;
    bool added;
    const char* expected;
  } cases[] = {
      {"abc\r\nabd\r\n", "abcd", true, "abc\r\nabcd\r\nabd\r\n"},
      {"Printer\r\nscreen\r\n", "printer", false, "Printer\r\nscreen\r\n"},
      {"alpha\r\ngamma\r\n", "Beta", true, "alpha\r\nBeta\r\ngamma\r\n"},
      // Comments stay where they are and take no part in the order.
      {"/* zzz my terms\r\nbeta\r\n", "alpha", true, "/* zzz my terms\r\nalpha\r\nbeta\r\n"},
      {"alpha\r\n/* aaa\r\ngamma\r\n", "beta", true, "alpha\r\n/* aaa\r\nbeta\r\ngamma\r\n"},
      {"alpha\r\n/* end\r\n", "beta", true, "alpha\r\n/* end\r\nbeta\r\n"},
      {"", "term", true, "term\r\n"},
      // A last line without its line end gets one before the new term.
      {"alpha", "beta", true, "alpha\r\nbeta\r\n"},
      {"a\nc\n", "b", true, "a\nb\r\nc\n"},
  };
  for (const Case& c : cases) {
    bool added = !c.added;
    EXPECT_EQ(plainwise::InsertTerm(c.content, c.term, &added), c.expected) << c.term;
    EXPECT_EQ(added, c.added) << c.term;
  }
}

TEST_F(Editing, TheTermFileIsMadeAndKeptSorted) {
  std::string terms = Path("terms.trm");
  ASSERT_NE(PLWUpdateTermFile(context_, terms.c_str(), "power button"), 0);
  EXPECT_EQ(ReadFile(terms), "power button\r\n");
  WriteFile(terms, "/* writer's terms\r\nbutton\r\nprinter\r\n");
  ASSERT_NE(PLWUpdateTermFile(context_, terms.c_str(), "power button"), 0);
  ASSERT_NE(PLWUpdateTermFile(context_, terms.c_str(), "Power Button"), 0);
  EXPECT_EQ(ReadFile(terms), "/* writer's terms\r\nbutton\r\npower button\r\nprinter\r\n");
  // A term is one line: nothing else is written.
  EXPECT_EQ(PLWUpdateTermFile(context_, terms.c_str(), ""), 0);
  EXPECT_EQ(PLWUpdateTermFile(context_, terms.c_str(), "two\nlines"), 0);
  EXPECT_EQ(ReadFile(terms), "/* writer's terms\r\nbutton\r\npower button\r\nprinter\r\n");
  // Nothing is left beside it.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(scratch_.path()))
    files += entry.path().filename().string().find("terms") != std::string::npos;
  EXPECT_EQ(files, 1);
}

TEST_F(Editing, WritingBackReplacesTheDocumentAndTheWorkbenchFile) {
  Load("Connect the cable to the the printer.\nPress the button.\n");
  std::string document = Path("guide.txt"), workbench = Path("seg/guide.txt");
  std::string segmented = ReadFile(workbench);
  // Nothing changed: nothing is written.
  auto stamp = std::filesystem::last_write_time(document);
  EXPECT_EQ(PLWWriteDoc(context_), 1);
  EXPECT_EQ(std::filesystem::last_write_time(document), stamp);

  uint32_t n = SegmentHolding("the the");
  ASSERT_EQ(PLWUseProposal(context_, n, 21, 7, "the", PLW_PROPOSAL_REPLACE), 1);
  ASSERT_EQ(PLWWriteDoc(context_), 1);
  EXPECT_EQ(ReadFile(document), "Connect the cable to the printer.\nPress the button.\n");
  std::string expected = segmented;
  expected.replace(expected.find("the the"), 7, "the");
  EXPECT_EQ(ReadFile(workbench), expected);
  EXPECT_EQ(ReadFile(context_->workingSegFile), expected);
  EXPECT_TRUE(Titles().empty());
  // The files are still kept to the context.
  EXPECT_NE(PLWFileLock(context_, 0, 1), 0);
  // A later write-back goes over what this one wrote.
  ASSERT_EQ(PLWUseProposal(context_, SegmentHolding("Press"), 0, 5, "Push", PLW_PROPOSAL_REPLACE),
            1);
  ASSERT_EQ(PLWWriteDoc(context_), 1);
  EXPECT_EQ(ReadFile(document), "Connect the cable to the printer.\nPush the button.\n");
  EXPECT_TRUE(Titles().empty());
}

// A program that keeps no file locks (a zevhost command) changed the
// document after it was read: writing back over it would lose that change.
TEST_F(Editing, AWriteBackOverAnotherProgramsChangeIsRefused) {
  Load("Connect the cable to the the printer.\n");
  std::string document = Path("guide.txt"), workbench = Path("seg/guide.txt");
  std::string segmented = ReadFile(workbench);
  ASSERT_EQ(PLWUseProposal(context_, SegmentHolding("the the"), 21, 7, "the", PLW_PROPOSAL_REPLACE),
            1);
  WriteFile(document, "Connect the cable to the back of the printer.\n");
  EXPECT_EQ(PLWWriteDoc(context_), 0);
  EXPECT_EQ(ReadFile(document), "Connect the cable to the back of the printer.\n");
  EXPECT_EQ(ReadFile(workbench), segmented);
  EXPECT_EQ(Titles(), std::vector<std::string>{"Error 1004"});
  EXPECT_NE(context_->document.changed & ZEVB_CHANGED, 0);
}

TEST_F(Editing, AWriteBackThatFailsLeavesBothFilesAsTheyWere) {
  Load("Connect the cable to the the printer.\n");
  std::string document = Path("guide.txt"), workbench = Path("seg/guide.txt");
  std::string original = ReadFile(document), segmented = ReadFile(workbench);
  ASSERT_EQ(PLWUseProposal(context_, SegmentHolding("the the"), 21, 7, "the", PLW_PROPOSAL_REPLACE),
            1);
  // The workbench's segmented file cannot be replaced: a directory stands in
  // its place when the document has been put in place already.
  std::filesystem::remove(workbench);
  std::filesystem::create_directory(workbench);
  std::vector<std::string> before = Listing();
  EXPECT_EQ(PLWWriteDoc(context_), 0);
  EXPECT_EQ(ReadFile(document), original);
  EXPECT_TRUE(std::filesystem::is_directory(workbench));
  EXPECT_FALSE(Titles().empty());
  // Nothing staged is left beside them.
  EXPECT_EQ(Listing(), before);

  // The changes are kept: once the file can be written, they are.
  EXPECT_NE(context_->document.changed & ZEVB_CHANGED, 0);
  std::filesystem::remove(workbench);
  WriteFile(workbench, segmented);
  ASSERT_EQ(PLWWriteDoc(context_), 1);
  EXPECT_EQ(ReadFile(document), "Connect the cable to the printer.\n");
  EXPECT_EQ(ReadFile(workbench).find("the the"), std::string::npos);
}

}  // namespace
}  // namespace zev::test
