/*
 * Installs a test engine through plainwise::SetEngine and gives the PlwTest fixture its context
 * and document setup. The engine callbacks are free functions that share globals guarded by
 * gMutex: the File callback set by the FakeEngine constructor, the answer and flags set by
 * Analyze, and the last text analysed. Atomic counters hold the calls made and the buffers handed
 * out. A FakeEngine must be alive while the library calls the engine; its destructor resets the
 * analysis answer and reinstalls the table it replaced. PlwTest allocates the context with
 * UtlAlloc and runs SetupUtils on construction, and undoes both in reverse on destruction.
 */
#include "plw_fixture.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "zev/platform/c_buffer.h"
#include "zev/platform/file_ops.h"

namespace zev::test {
namespace {

// Guards gFile, gAnalyzeResult, gAnalyzeFlags and gAnalyzed, which the test thread and the engine
// callbacks both touch.
std::mutex gMutex;
// Callback run by EngineFile and EngineTerms; the FakeEngine constructor sets it, and each engine
// call copies it out under the lock.
FakeEngine::File gFile;
// Counts EngineFile entries, and EngineTerms goes through EngineFile too. Each FakeEngine
// constructor resets it to 0. It is atomic because calls() may read it while the engine runs on
// another thread.
std::atomic<int> gCalls{0};

// Copies the callback under the lock and calls it unlocked, so a callback that blocks for seconds
// (as the Cancel test's does) never holds gMutex against Analyze or analyzedText. Null paths
// become empty strings because File takes std::string. The last three paths are ignored.
uint16_t EngineFile(int32_t* continueWord, const char* input, const char* results, const char*,
                    const char*, const char*) {
  ++gCalls;
  FakeEngine::File file;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    file = gFile;
  }
  return file(continueWord, input != nullptr ? input : "", results != nullptr ? results : "");
}

// Forwards to EngineFile, so a term collection runs the same callback and counts in gCalls; the
// kept-input test relies on this when it expects two calls after one analysis and one term
// collection.
uint16_t EngineTerms(int32_t* continueWord, const char* input, const char* results, const char*,
                     const char*) {
  return EngineFile(continueWord, input, results, nullptr, nullptr, nullptr);
}

std::string gAnalyzeResult;
// While this is nonzero, EngineAnalyze returns it and hands out no buffer. 0x020 is both the
// starting value and the value the FakeEngine destructor restores, so a test must call Analyze to
// get a result text.
uint16_t gAnalyzeFlags = 0x020;
std::string gAnalyzed;
// Buffers EngineAnalyze allocated that have not yet reached EngineFreeBuf; buffersHeld lets a test
// check that each result was freed.
std::atomic<int> gHeld{0};

// The whole call runs under gMutex. The text is recorded before the flags are checked, so
// analyzedText shows the input even when the call fails. On success a NUL-terminated copy of
// gAnalyzeResult is allocated with new[] and counted in gHeld, until EngineFreeBuf releases it.
uint16_t EngineAnalyze(const char* text, char** result, const char*, const char*, const char*) {
  std::lock_guard<std::mutex> lock(gMutex);
  gAnalyzed = text != nullptr ? text : "";
  if (gAnalyzeFlags != 0) return gAnalyzeFlags;
  *result = new char[gAnalyzeResult.size() + 1];
  std::copy(gAnalyzeResult.begin(), gAnalyzeResult.end(), *result);
  (*result)[gAnalyzeResult.size()] = '\0';
  ++gHeld;
  return 0;
}

uint16_t EngineFreeBuf(char* result) {
  // Only a non-null buffer lowers the count, so freeing nothing leaves gHeld unchanged; delete[]
  // on null does nothing.
  if (result != nullptr) --gHeld;
  delete[] result;
  return 0;
}

// A fixed cause text, which the runs tests look for on its own line in the error box.
const char* EngineLastError() {
  return "the fake engine's cause";
}

}  // namespace

// Stores the callback and zeroes the count before the table is installed, so no engine call can
// run with the previous test's callback or be counted against it.
FakeEngine::FakeEngine(File file) {
  {
    std::lock_guard<std::mutex> lock(gMutex);
    gFile = std::move(file);
  }
  gCalls = 0;
  previous_ = plainwise::SetEngine(
      {EngineFile, EngineTerms, EngineAnalyze, EngineFreeBuf, EngineLastError});
}

// Resets the analysis answer to an empty text with flags 0x020 so that a later engine does not
// inherit a result, then reinstalls the saved table. Nested engines, as in the loading test,
// unwind in reverse order, and each one restores the table it replaced.
FakeEngine::~FakeEngine() {
  Analyze("", 0x020);
  plainwise::SetEngine(previous_);
}

int FakeEngine::calls() const {
  return gCalls;
}

void FakeEngine::Analyze(const std::string& result, uint16_t flags) {
  std::lock_guard<std::mutex> lock(gMutex);
  gAnalyzeResult = result;
  gAnalyzeFlags = flags;
}

std::string FakeEngine::analyzedText() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gAnalyzed;
}

int FakeEngine::buffersHeld() {
  return gHeld;
}

// Each test gets its own scratch directory as ZEV_ROOT, no ZEV_PROFILE, and the test markup
// directory. Members are initialised in declaration order, so scratch_ exists before root_ reads
// its path.
PlwTest::PlwTest()
    : root_("ZEV_ROOT", scratch_.path().c_str()),
      profile_("ZEV_PROFILE", nullptr),
      markups_("ZEV_MARKUPDIR", ZEV_TEST_DATA_DIR "/plainwise/markup") {
  void* block = nullptr;
  UtlAlloc(&block, 0, sizeof(PlwContext), ZEV_NOMSG);
  context_ = static_cast<PlwContext*>(block);
  SetupUtils(nullptr, nullptr);
}

// PLWFreeContext releases what the context holds, then UtlAlloc with size 0 frees the block
// itself; the utilities are terminated last, the reverse of the constructor's order.
PlwTest::~PlwTest() {
  PLWFreeContext(context_);
  void* block = context_;
  UtlAlloc(&block, 0, 0, ZEV_NOMSG);
  UtlTerminateUtils();
}

// Keeps its own copies of the words because CheckCmdLine receives char pointers into them. A null
// entry follows the counted words, as in argv. Each call rebuilds both vectors, so pointers from
// an earlier call are no longer valid.
int32_t PlwTest::Parse(const std::vector<std::string>& words, uint8_t* flags) {
  words_ = words;
  vector_.clear();
  for (std::string& w : words_) vector_.push_back(w.data());
  vector_.push_back(nullptr);
  return CheckCmdLine(static_cast<uint16_t>(words_.size()), vector_.data(), context_, flags);
}

// Sets the fields the library reads for the current document: triple 0, the results lock at index
// 2 (the third file of the triple), and the three paths, each limited to its field's size by
// CopyToBuffer.
void PlwTest::UseTriple(const std::string& document, const std::string& segmented,
                        const std::string& results) {
  context_->currentTriple = 0;
  context_->resultsLockIndex = 2;
  platform::CopyToBuffer(document, context_->documentPath, sizeof context_->documentPath);
  platform::CopyToBuffer(segmented, context_->workbenchSegFile, sizeof context_->workbenchSegFile);
  platform::CopyToBuffer(results, context_->resultsPath, sizeof context_->resultsPath);
}

void PlwTest::OpenDocument(const std::string& name, const std::string& text) {
  // The seg directory must exist before the segmented path inside it is handed to the library.
  platform::MakeDirectories(Path("seg"));
  WriteFile(Path(name), text);
  std::string document = Path(name), segmented = Path("seg/" + name), results = Path(name + ".res");
  // In double quotes: a name may hold blanks.
  ASSERT_NE(
      Parse({"zevplwed", "/FILES=(\"" + document + "\",\"" + segmented + "\",\"" + results + "\")",
             "/MARKUP=PLWTEST", "/SRCLNG=English(U.S.)"}),
      0);
  // Each step must succeed before the next. An ASSERT failing here returns from this helper only,
  // not from the calling test.
  ASSERT_NE(PLWLockFileList(context_), 0);
  ASSERT_NE(PLWHandlers(nullptr), 0);
  ASSERT_NE(PLWCreateFolderStruct(context_, PLW_WORKING_FOLDER), 0);
  UseTriple(document, segmented, results);
  ASSERT_NE(PLWPrepFile(context_), 0);
}

void PlwTest::SegmentDocument(const std::string& name, const std::string& text) {
  OpenDocument(name, text);
  // Lives only for this call. It writes a one-line summary as the results, so the segmenting run
  // sees a successful engine, and the previous engine comes back when it leaves scope.
  FakeEngine engine([](int32_t*, const std::string&, const std::string& results) {
    WriteFile(results, "SUMMARY 1 1 0 1.0 100\r\n");
    return uint16_t{0};
  });
  ASSERT_NE(PLWCopySegFile(context_), 0);
  // Any message box here means the segmenting or the analysis reported a problem.
  ASSERT_TRUE(Titles().empty());
}

// Titles are kept in the order they were recorded, so tests compare whole sequences such as
// {"Error 43"}.
std::vector<std::string> PlwTest::Titles() const {
  std::vector<std::string> titles;
  for (const platform::Box& box : boxes_.boxes()) titles.push_back(box.title);
  return titles;
}

}  // namespace zev::test
