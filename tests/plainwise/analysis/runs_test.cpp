// The runs: the engine's error flags as messages, the kept engine input, the
// progress dialog's Cancel (the writer asked first, the engine told through
// the continue word), a dialog that cannot be shown, a work order whose
// segmenting fails, and the dialog's events as a presenter sees them.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine_calls.h"
#include "plw_fixture.h"
#include "zev/platform/file_ops.h"

namespace zev::test {
namespace {

using namespace std::chrono_literals;

// Each test starts from a document already segmented and analysed once, as the editor has it
// before a new run.
class Runs : public PlwTest {
 protected:
  // The document's segmented file made and analysed once by a quiet engine.
  void Prepare(const std::string& text) { SegmentDocument("guide.txt", text); }
};

// Flags are read from the lowest bit up: 0x003 gives the same message as 0x001, and 0x0C0 the same
// as 0x040, so the lowest set bit decides.
TEST(EngineFlags, TheFirstSetFlagChoosesTheMessage) {
  const std::pair<uint16_t, uint16_t> cases[] = {
      {0x001, 942}, {0x003, 942}, {0x002, 943}, {0x004, 944}, {0x008, 945}, {0x010, 946},
      {0x020, 1},   {0x040, 947}, {0x0C0, 947}, {0x080, 948}, {0x100, 949}, {0x200, 2},
  };
  for (auto [flags, message] : cases)
    EXPECT_EQ(plainwise::MessageOfEngineFlags(flags), message) << std::hex << flags;
}

TEST_F(Runs, AnEngineErrorIsOneMessageWithTheEnginesCause) {
  Prepare(":p.Connect the cable.\n");
  FakeEngine engine(
      [](int32_t*, const std::string&, const std::string&) { return uint16_t{0x003}; });
  // Flags 0x003 give one box, for the lowest bit only, not one box per bit.
  EXPECT_EQ(PLWAnalyse(context_), 0);
  ASSERT_EQ(Titles(), std::vector<std::string>{"Error 942"});
  const std::string& text = boxes_.boxes().back().text;
  // The cause from EngineLastError follows the message on a line of its own.
  EXPECT_NE(text.find("\nthe fake engine's cause"), std::string::npos) << text;
}

TEST_F(Runs, AnEmptyResultsFileIsMadeByTheEngineWhenLoaded) {
  Prepare(":p.Connect the cable.\n");
  // An empty results file counts as missing, so loading runs the engine to fill it.
  WriteFile(Path("guide.txt.res"), "");
  uint16_t mode = 0;
  FakeEngine engine([&](int32_t*, const std::string&, const std::string& results) {
    // Records, from inside the engine call, the mode the library set for this run.
    mode = context_->analysisMode;
    WriteFile(results, " 1 3 0 AN 0 0 5 1 x\r\nSUMMARY 3 1 1 3.0 0\r\n");
    return uint16_t{0};
  });
  ASSERT_NE(PLWLoadPLWResults(context_, 0), 0);
  EXPECT_EQ(engine.calls(), 1);
  // The segmented file is there: the engine alone runs.
  EXPECT_EQ(mode, PLW_MODE_ENGINE);
  // Each finding is there once, though the worker loaded them before.
  EXPECT_EQ(context_->results[0].count, 1u);

  // An engine that fails leaves no results to load.
  WriteFile(Path("guide.txt.res"), "");
  // Made while `engine` is still alive and destroyed first, so it reinstalls `engine`'s table,
  // which then reinstalls the one before it.
  FakeEngine failing(
      [](int32_t*, const std::string&, const std::string&) { return uint16_t{0x002}; });
  EXPECT_EQ(PLWLoadPLWResults(context_, 0), 0);
  EXPECT_EQ(Titles(), std::vector<std::string>{"Error 943"});
}

TEST_F(Runs, KeptInputStandsBesideTheResultsFile) {
  Prepare(":p.Connect the cable.\n");
  // Asks the library to keep a copy of the engine input beside the results file.
  context_->keepInput = 1;
  std::string input;
  FakeEngine engine([&](int32_t* continueWord, const std::string& in, const std::string& results) {
    // The continue word is 1 while a run goes on.
    EXPECT_EQ(*continueWord, 1);
    input = ReadFile(in);
    WriteFile(results, "SUMMARY 3 1 0 3.0 100\r\n");
    return uint16_t{0};
  });
  ASSERT_NE(PLWAnalyse(context_), 0);
  // The copy is the results path with PLW appended, holding what the engine read.
  EXPECT_EQ(ReadFile(Path("guide.txt.resPLW")), input);
  std::string shortName = context_->shortName;
  // The engine input itself sits in the working folder's SSOURCE, under the short name with its
  // last extension replaced: a short name a.b gives a.PLW.
  EXPECT_EQ(std::string(context_->engineInputFile),
            WorkingFolder() + "/SSOURCE/" + shortName.substr(0, shortName.rfind('.')) + ".PLW");
  // The term collection keeps no copy.
  platform::RemoveFile(Path("guide.txt.resPLW"));
  ASSERT_NE(PLWTermCollect(context_), 0);
  // The term collection goes through the same engine callback, so the count reaches 2.
  EXPECT_EQ(engine.calls(), 2);
  EXPECT_FALSE(platform::FileExists(Path("guide.txt.resPLW")));
  EXPECT_TRUE(Titles().empty());
}

TEST_F(Runs, CancelAsksTheWriterAndStopsTheEngineOnYes) {
  Prepare(":p.Connect the cable.\n");
  // Answers the two confirmation boxes in turn, No first and then Yes.
  BoxRecorder answers({platform::BoxAnswer::No, platform::BoxAnswer::Yes});
  std::atomic<bool> running{false}, sawGoOn{false};
  FakeEngine engine([&](int32_t* continueWord, const std::string&, const std::string&) {
    running = true;
    // Polls the continue word for up to 10 s, reading it atomically because the user thread writes
    // it. A run that is never cancelled lasts that long and fails the 5 s bound below.
    auto until = std::chrono::steady_clock::now() + 10s;
    while (std::atomic_ref<int32_t>(*continueWord).load() != 0 &&
           std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(5ms);
    return uint16_t{0x080};
  });
  // Plays the writer pressing Cancel while PLWFile runs on this test's thread.
  std::thread user([&] {
    while (!running) std::this_thread::sleep_for(5ms);
    // No: the engine goes on.
    while (PLWProgressCancel(context_) == 0) std::this_thread::sleep_for(5ms);
    while (answers.boxes().empty()) std::this_thread::sleep_for(5ms);
    // Gives the library time to act on the No; the continue word must still be 1 after it.
    std::this_thread::sleep_for(50ms);
    sawGoOn = std::atomic_ref<int32_t>(context_->continueWord).load() == 1;
    // Yes: it stops.
    PLWProgressCancel(context_);
  });
  // Engine only, because the document is already segmented.
  context_->analysisMode = PLW_MODE_ENGINE;
  auto started = std::chrono::steady_clock::now();
  // The cancelled run returns 0.
  EXPECT_EQ(PLWFile(context_), 0);
  user.join();
  EXPECT_TRUE(sawGoOn);
  // Well under the engine's 10 s, so the engine saw the continue word drop to 0.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
  EXPECT_EQ(context_->continueWord, 0);
  // The dialog is gone after the run, which is why the last Cancel returns 0.
  EXPECT_EQ(context_->progressDialog, nullptr);
  ASSERT_GE(answers.boxes().size(), 2u);
  // Both questions are message 410, asked with Yes and No buttons.
  EXPECT_NE(answers.boxes()[0].title.find("410"), std::string::npos) << answers.boxes()[0].title;
  EXPECT_EQ(answers.boxes()[0].title, answers.boxes()[1].title);
  EXPECT_EQ(answers.boxes()[0].buttons, platform::BoxButtons::YesNo);
  // Nothing to cancel once the dialog is gone.
  EXPECT_EQ(PLWProgressCancel(context_), 0);
}

TEST_F(Runs, ADialogThatCannotBeShownIsMessage24) {
  Prepare(":p.Connect the cable.\n");
  // Only run is set, and it returns -1, as a dialog that cannot be shown does.
  PLWPROGRESSPRESENTER none{};
  none.run = [](void*, PLWPROGRESS*, ZEVHWND) { return int32_t{-1}; };
  PLWSetProgressPresenter(&none);
  FakeEngine engine([](int32_t*, const std::string&, const std::string&) { return uint16_t{0}; });
  context_->analysisMode = PLW_MODE_ENGINE;
  EXPECT_EQ(PLWFile(context_), 0);
  PLWSetProgressPresenter(nullptr);
  // The engine does not run when the dialog fails.
  EXPECT_EQ(engine.calls(), 0);
  EXPECT_EQ(Titles(), std::vector<std::string>{"Error 24"});
}

TEST_F(Runs, AWorkOrderWhoseSegmentingFailsRunsNoEngine) {
  Prepare(":p.Connect the cable.\n");
  // The working copy is gone.
  platform::RemoveFile(WorkingFolder() + "/SOURCE/" + context_->shortName);
  FakeEngine engine([](int32_t*, const std::string&, const std::string&) { return uint16_t{0}; });
  // Both steps are ordered; the segment step fails on the missing working copy, so the engine step
  // is skipped.
  context_->analysisMode = PLW_MODE_SEGMENT | PLW_MODE_ENGINE;
  EXPECT_EQ(PLWFile(context_), 0);
  EXPECT_EQ(engine.calls(), 0);
  // Some message is shown; its number is not checked here.
  EXPECT_FALSE(Titles().empty());
}

// A presenter of its own, as a window program installs one: events on the
// dialog's thread, the timer's ticks, the texts shown.
struct Recording {
  // Guards posted, ended and value, and wakes the dialog loop when post adds an event.
  std::mutex mutex;
  std::condition_variable wake;
  // Events posted from other threads, handled in order by the run loop.
  std::deque<std::pair<uint32_t, intptr_t>> posted;
  // The loop stops once end sets this; value is then what run returns.
  bool ended = false;
  int32_t value = 0;
  // Milliseconds of the running timer, 0 when it is stopped; the loop sends ticks only while this
  // is nonzero.
  uint32_t timer = 0;
  // Texts shown in the document control, and in every other control (the moving dots).
  std::vector<std::string> documents, dots;
};

TEST_F(Runs, APresenterSeesTheDocumentMovingDotsAndTheEnd) {
  Prepare(":p.Connect the cable.\n");
  Recording rec;
  PLWPROGRESSPRESENTER presenter{};
  presenter.context = &rec;
  // The dialog's loop sends create first, then the posted events in order, and a timer tick after
  // each 20 ms without events while a timer runs. The lock is released around each
  // PLWProgressEvent because a handler may call post, which takes the same lock.
  presenter.run = [](void* c, PLWPROGRESS* dialog, ZEVHWND) {
    auto* r = static_cast<Recording*>(c);
    PLWProgressEvent(dialog, PLW_PROGRESS_CREATE, 0);
    std::unique_lock<std::mutex> lock(r->mutex);
    while (!r->ended) {
      if (r->posted.empty() && !r->wake.wait_for(lock, 20ms, [&] { return !r->posted.empty(); })) {
        // No timer is running, so the loop just waits again.
        if (r->timer == 0) continue;
        lock.unlock();
        PLWProgressEvent(dialog, PLW_PROGRESS_TIMER, 0);
        lock.lock();
        continue;
      }
      auto [message, value] = r->posted.front();
      r->posted.pop_front();
      lock.unlock();
      PLWProgressEvent(dialog, message, value);
      lock.lock();
    }
    return r->value;
  };
  presenter.setText = [](void* c, PLWPROGRESS*, uint16_t control, const char* text) {
    auto* r = static_cast<Recording*>(c);
    (control == PLW_PROGRESS_DOCUMENT ? r->documents : r->dots).push_back(text);
  };
  presenter.setTimer = [](void* c, PLWPROGRESS*, uint32_t ms) {
    static_cast<Recording*>(c)->timer = ms;
  };
  presenter.post = [](void* c, PLWPROGRESS*, uint32_t message, intptr_t value) {
    auto* r = static_cast<Recording*>(c);
    std::lock_guard<std::mutex> lock(r->mutex);
    r->posted.emplace_back(message, value);
    r->wake.notify_one();
  };
  presenter.end = [](void* c, PLWPROGRESS*, int32_t value) {
    auto* r = static_cast<Recording*>(c);
    r->ended = true;  // called on the dialog's thread, under no lock of ours
    r->value = value;
  };
  PLWSetProgressPresenter(&presenter);
  // Sleeps 150 ms so the timer ticks and the dots move at least twice before the results appear.
  FakeEngine engine([](int32_t*, const std::string&, const std::string& results) {
    std::this_thread::sleep_for(150ms);
    WriteFile(results, " 1 0 0 AN 0 0 2 1 x&%1a&%2an\r\nSUMMARY 3 1 1 3.0 0\r\n");
    return uint16_t{0};
  });
  context_->analysisMode = PLW_MODE_ENGINE;
  int32_t result = PLWFile(context_);
  PLWSetProgressPresenter(nullptr);
  // 1: the run succeeded and its results were loaded.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(rec.documents, std::vector<std::string>{context_->documentPath});
  ASSERT_GE(rec.dots.size(), 2u);
  // The first tick shows one dot followed by 33 blanks, the next two dots with the same 33 blanks.
  EXPECT_EQ(rec.dots[0], "." + std::string(33, ' '));
  EXPECT_EQ(rec.dots[1], ".." + std::string(33, ' '));
  EXPECT_EQ(rec.timer, 0u);  // stopped at the end
  // The finding written by the engine was loaded once.
  EXPECT_EQ(context_->results[0].count, 1u);
}

}  // namespace
}  // namespace zev::test
