// The road of a folder document through the analysis library as the style
// editor walks it: imported by zevhost, checked by the engine, two proposals
// applied, one sentence checked, a term added, written back, and exported by
// zevhost. The exported document carries the two changes and nothing else
// changed. The engine loads its dictionary once here (two seconds or so).
#include <gtest/gtest.h>

#include <set>

#include "document_road.h"
#include "dynamic_symbols.h"
#include "zev/plainwise/finding_message.h"
#include "zev/plainwise/zevplw.h"
#include "zev/platform/c_buffer.h"

// Link Grammar keeps one string of its own for the life of the process; the
// leak checker asks the program for its suppressions by this name.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  // Suppresses leak reports from that one library only.
  return "leak:liblink-grammar.so\n";
}

namespace zev::test {
namespace {

// Two problems for the engine to find: the doubled "the the" and "e.g."; the first proposal for
// each turns the text into `changed` below.
constexpr const char* kDocument =
    "Connect the cable to the the back of the printer.\n"
    "Press the power button, e.g. with a pen.\n"
    "The printer starts.\n";

TEST(PlainwiseRoad, ImportCheckApplyWriteBackExport) {
  // Gives a scratch system root and runs zevhost against it.
  Workbench bench;
  // Points leak checking at the test suppressions file while the engine library is loaded.
  ScopedEnv lsan("LSAN_OPTIONS", "suppressions=" ZEV_TEST_DATA_DIR "/plainwise/lsan.supp");
  WriteFile(bench.Scratch("guide.txt"), kDocument);
  ASSERT_EQ(bench.Run({"folder", "create", "DOCS"}).code, 0);
  // The library works on the folder's copies under SOURCE and SSOURCE, not on the scratch file.
  ZevhostRun r = bench.Run({"import", "DOCS", bench.Scratch("guide.txt"), "--markup", "ZEVANSI"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::string folder = bench.FolderPath("DOCS");
  std::string source = folder + "/SOURCE/guide.txt", segmented = folder + "/SSOURCE/guide.txt";
  std::string results = bench.Scratch("guide.res"), terms = bench.Scratch("terms.trm");
  // A comment line and two terms in order; the added term must land between them.
  WriteFile(terms, "/* the writer's terms\r\nbutton\r\nprinter\r\n");

  {
    // Scoped so that the environment, the recorder and the library's state all end before zevhost
    // runs the export.
    ScopedEnv root("ZEV_ROOT", bench.root().c_str());
    // Unset, so ZEVANSI is not looked up in the test markup directory.
    ScopedEnv markups("ZEV_MARKUPDIR", nullptr);
    BoxRecorder boxes;
    // The same allocation as the PlwTest fixture, written out because this test has no fixture.
    void* block = nullptr;
    ASSERT_NE(UtlAlloc(&block, 0, sizeof(PlwContext), ZEV_NOMSG), 0);
    auto* context = static_cast<PlwContext*>(block);
    SetupUtils(nullptr, nullptr);
    std::vector<std::string> words = {"zevplwed",
                                      "/FILES=(" + source + "," + segmented + "," + results + ")",
                                      "/MARKUP=ZEVANSI", "/SRCLNG=English(U.S.)", "/TRM=" + terms};
    // Unlike PlwTest::Parse, no null entry ends this vector; the count passed is its size.
    std::vector<char*> vector;
    for (std::string& w : words) vector.push_back(w.data());
    uint8_t flags = 0;
    ASSERT_NE(CheckCmdLine(static_cast<uint16_t>(vector.size()), vector.data(), context, &flags),
              0);
    ASSERT_NE(PLWLockFileList(context), 0);
    ASSERT_NE(PLWHandlers(nullptr), 0);
    ASSERT_NE(PLWCreateFolderStruct(context, PLW_WORKING_FOLDER), 0);
    context->currentTriple = 0;
    context->resultsLockIndex = 2;
    platform::CopyToBuffer(source, context->documentPath, sizeof context->documentPath);
    platform::CopyToBuffer(segmented, context->workbenchSegFile, sizeof context->workbenchSegFile);
    platform::CopyToBuffer(results, context->resultsPath, sizeof context->resultsPath);
    ASSERT_NE(PLWPrepFile(context), 0);
    // Makes the working segmented file and runs the engine installed in the library on it; the
    // load then reads that engine's results.
    ASSERT_NE(PLWCopySegFile(context), 0);
    ASSERT_NE(PLWLoadPLWResults(context, 0), 0);
    PLWRESULTS& found = context->results[0];
    // One finding for each planted problem.
    ASSERT_EQ(found.count, 2u);

    // The first proposal of each finding, as the style editor applies it.
    for (uint32_t i = 0; i < found.count; ++i) {
      PLWFINDING& f = found.findings[i];
      plainwise::FindingMessage message = plainwise::SplitFindingMessage(f.message, f.rule);
      ASSERT_TRUE(message.hasProblem);
      ASSERT_FALSE(message.proposals.empty());
      // Copies, because PLWConvertToSourcePos rewrites both in place with positions in the source
      // document.
      uint16_t start = f.start, extent = f.extent;
      ASSERT_NE(PLWConvertToSourcePos(context, f.segment, &start, &extent), 0);
      // The length replaced is the problem text's length, not the finding's extent. An insertion
      // proposal is passed as PLW_PROPOSAL_INSERT and any other as PLW_PROPOSAL_REPLACE. 1 is
      // success.
      ASSERT_EQ(PLWUseProposal(
                    context, f.segment, start, static_cast<uint16_t>(message.problem.size()),
                    message.proposals[0].text.c_str(),
                    message.proposals[0].insertion ? PLW_PROPOSAL_INSERT : PLW_PROPOSAL_REPLACE),
                1);
      // Dismissed, so the save below leaves it out.
      f.dismissed = 1;
    }

    // One sentence checked again: the changed first one is clean now.
    context->document.currentSegment = found.findings[0].segment;
    ASSERT_NE(PLWSentence(context), 0);
    // 0 means the sentence has no finding; the text buffer then starts with its clarity.
    EXPECT_EQ(PLWLoadPLWResultSentence(context), 0) << context->textBuffer;
    EXPECT_EQ(std::string(context->textBuffer).rfind("Clarity: ", 0), 0u) << context->textBuffer;
    // Releases the sentence's result buffer before the term file and the document are written.
    PLWSentenceFreeBuf(context);

    // Adds the term to the file named by /TRM.
    ASSERT_NE(PLWUpdateTermFile(context, context->termFile, "power button"), 0);
    // Writes the changed segments back to the source document. The results are saved next, the
    // files unlocked, and only then is the context freed.
    ASSERT_NE(PLWWriteDoc(context), 0);
    ASSERT_NE(PLWSavePLWResults(context, 0), 0);
    PLWUnLockFileList(context);
    PLWFreeContext(context);
    UtlAlloc(&block, 0, 0, ZEV_NOMSG);
    UtlTerminateUtils();
    // On this road any box at all is a failure.
    for (const platform::Box& box : boxes.boxes()) ADD_FAILURE() << box.title << ": " << box.text;
  }

  const std::string changed =
      "Connect the cable to the back of the printer.\n"
      "Press the power button, for example with a pen.\n"
      "The printer starts.\n";
  EXPECT_EQ(ReadFile(source), changed);
  std::string saved = ReadFile(results);
  // The saved results start with the marked summary, since both findings were dismissed.
  EXPECT_EQ(saved.rfind("*SUMMARY ", 0), 0u) << saved;
  // The new term is placed in order between button and printer, and the comment line and the CR LF
  // ends are kept.
  EXPECT_EQ(ReadFile(terms), "/* the writer's terms\r\nbutton\r\npower button\r\nprinter\r\n");

  // Exports the source form, which lands in SOURCE.EXP.
  r = bench.Run({"export", "DOCS", "guide.txt", "--source"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ReadFile(folder + "/SOURCE.EXP/guide.txt"), changed);
  // The folder's checks still hold: zevhost reads the written-back files.
  r = bench.Run({"check", "DOCS", "guide.txt"});
  // Exit code 0 from check means zevhost accepts the files the library wrote back.
  EXPECT_EQ(r.code, 0) << r.out << r.err;
}

// Reads the defined dynamic symbols of the built zevplw.so; each name listed must appear there
// exactly once.
TEST(ZevplwExports, EveryCallOfTheLibraryIsExported) {
  std::set<std::string> exported;
  for (const DynamicSymbol& symbol : DefinedDynamicSymbols(LibraryDir() + "/zevplw.so"))
    exported.insert(symbol.name);
  for (const char* name : {"SetupUtils",
                           "CheckCmdLine",
                           "PLWHandlers",
                           "PLWCreateFolderStruct",
                           "PLWRemoveFolderStruct",
                           "PLWPrepFile",
                           "PLWCopySegFile",
                           "PLWFileExist",
                           "PLWLockFileList",
                           "PLWUnLockFileList",
                           "PLWFileLock",
                           "PLWQueryChanges",
                           "PLWCutCopyEnabled",
                           "PLWGetStyle",
                           "PLWLoadPLWResults",
                           "PLWSavePLWResults",
                           "PLWGetExcptFromType",
                           "PLWGetHTMLFileName",
                           "PLWConvertToSourcePos",
                           "PLWAnalyseFile",
                           "PLWAnalyse",
                           "PLWTermCollect",
                           "PLWFile",
                           "PLWSentence",
                           "PLWLoadPLWResultSentence",
                           "PLWSentenceFreeBuf",
                           "PLWUseProposal",
                           "PLWWriteDoc",
                           "PLWFreeDoc",
                           "PLWFreeSegTables",
                           "PLWUpdateTermFile",
                           "PLWVisualStart",
                           "ZevEFChg",
                           "ZevEFChgEnd",
                           "PLWSetViewReceiver",
                           "PLWVisualEnd",
                           "PLWDocumentMessage"})
    EXPECT_EQ(exported.count(name), 1u) << name;
}

}  // namespace
}  // namespace zev::test
