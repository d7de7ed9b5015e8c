// The engine's C face as the analysis library calls it: the results file of
// a small document, byte for byte; the error flags; a cancelled run.
#include "zev/intrnplw/intrnplw.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "test_support.h"

namespace {

using zev::test::ReadFile;
using zev::test::ScratchDir;
using zev::test::WriteFile;

// Runs a stored document through plwFile and compares the results file with a stored reference
// byte for byte; go is the continue word, and empty strings for profile, dictionary and term file
// mean none.
TEST(IntrnplwFace, TheResultsFileOfADocument) {
  ScratchDir dir;
  WriteFile(dir / "doc.PLW", ReadFile(std::string(ZEV_TEST_DATA_DIR) + "/plainwise/document.PLW"));
  std::int32_t go = 1;
  ASSERT_EQ(plwFile(&go, (dir / "doc.PLW").c_str(), (dir / "doc.res").c_str(), "", "", ""), 0)
      << plwLastError();
  EXPECT_EQ(ReadFile(dir / "doc.res"),
            ReadFile(std::string(ZEV_TEST_DATA_DIR) + "/plainwise/document.results"));
  EXPECT_STREQ(plwLastError(), "");
}

TEST(IntrnplwFace, TheTermFileAndTheDictionaryAreTheWritersWords) {
  ScratchDir dir;
  WriteFile(dir / "doc.PLW", "Start Frobnitz and open the Gizmotron.\r\n");
  WriteFile(dir / "terms.trm", "/* terms */\r\nFrobnitz\r\n");
  WriteFile(dir / "words.dic", "Gizmotron\n");
  std::int32_t go = 1;
  ASSERT_EQ(plwFile(&go, (dir / "doc.PLW").c_str(), (dir / "doc.res").c_str(), "",
                    (dir / "words.dic").c_str(), (dir / "terms.trm").c_str()),
            0);
  // With both files, neither unusual word is reported and only the summary line is left; the
  // document has six words in one sentence.
  EXPECT_EQ(ReadFile(dir / "doc.res"), "SUMMARY 6 1 0 6.0 100\r\n");
  ASSERT_EQ(plwFile(&go, (dir / "doc.PLW").c_str(), (dir / "doc.res").c_str(), "", "", ""), 0);
  // The same document without those files reports an unknown word.
  EXPECT_NE(ReadFile(dir / "doc.res").find("UNKNOWN"), std::string::npos);
}

TEST(IntrnplwFace, FailuresAreFlagsAndLeaveTheResultsFileAsItWas) {
  ScratchDir dir;
  WriteFile(dir / "doc.PLW", "Click the the button.\r\n");
  WriteFile(dir / "doc.res", "old results\r\n");
  WriteFile(dir / "bad.prf", "long-sentence = 10\n");
  std::int32_t go = 1;
  std::string input = dir / "doc.PLW", results = dir / "doc.res";
  struct Case {
    const char* what;
    std::uint16_t flags;
  };
  // Each failure returns its own flag, and none of them writes the results file, as checked after
  // the last one.
  EXPECT_EQ(plwFile(&go, (dir / "none.PLW").c_str(), results.c_str(), "", "", ""), PLW_ERR_INPUT);
  EXPECT_NE(std::string(plwLastError()).find("none.PLW"), std::string::npos);
  EXPECT_EQ(plwFile(&go, input.c_str(), results.c_str(), (dir / "bad.prf").c_str(), "", ""),
            PLW_ERR_PROFILE);
  EXPECT_EQ(plwFile(&go, input.c_str(), results.c_str(), "", (dir / "none.dic").c_str(), ""),
            PLW_ERR_DICT);
  // A directory given as the term file yields the term file flag.
  EXPECT_EQ(plwFile(&go, input.c_str(), results.c_str(), "", "", dir.path().c_str()),
            PLW_ERR_TERMS);
  EXPECT_EQ(plwFile(&go, nullptr, results.c_str(), "", "", ""), PLW_ERR_ARGUMENT);
  EXPECT_EQ(plwFile(&go, input.c_str(), (dir / "no/such/dir/doc.res").c_str(), "", "", ""),
            PLW_ERR_RESULTS);
  EXPECT_EQ(ReadFile(results), "old results\r\n");
  // Null profile, dictionary and term file are none.
  EXPECT_EQ(plwFile(&go, input.c_str(), results.c_str(), nullptr, nullptr, nullptr), 0);
  EXPECT_NE(ReadFile(results).find("DUPWORD"), std::string::npos);
}

TEST(IntrnplwFace, AClearedContinueWordCancelsTheRun) {
  ScratchDir dir;
  std::string text;
  // 400 long lines give the run enough work that it is still going when the continue word is
  // cleared.
  for (int i = 0; i < 400; ++i)
    text += "If the network connection fails, the client retries the request " + std::to_string(i) +
            " times before it reports an error to the user.\r\n";
  WriteFile(dir / "doc.PLW", text);
  WriteFile(dir / "doc.res", "old\r\n");
  // A continue word already zero cancels the run, leaving the results file as it was.
  std::int32_t go = 0;
  EXPECT_EQ(plwFile(&go, (dir / "doc.PLW").c_str(), (dir / "doc.res").c_str(), "", "", ""),
            PLW_ERR_CANCELLED);

  go = 1;
  std::atomic<bool> started{false};
  // The thread waits until the main thread is about to call plwFile, then clears the continue word
  // 200 ms later; an atomic store is used because the engine reads the same int32 while it runs.
  std::thread cancel([&] {
    while (!started) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    __atomic_store_n(&go, 0, __ATOMIC_RELAXED);
  });
  started = true;
  auto begin = std::chrono::steady_clock::now();
  std::uint16_t flags =
      plwFile(&go, (dir / "doc.PLW").c_str(), (dir / "doc.res").c_str(), "", "", "");
  auto took = std::chrono::steady_clock::now() - begin;
  cancel.join();
  EXPECT_EQ(flags, PLW_ERR_CANCELLED);
  // Bounds how long the cancelled run may take.
  EXPECT_LT(took, std::chrono::seconds(30));
  // A cancelled run leaves the old results file as it was.
  EXPECT_EQ(ReadFile(dir / "doc.res"), "old\r\n");
}

TEST(IntrnplwFace, OneSentenceComesBackInABufferOfTheEngine) {
  // The output pointer starts as a non-null dummy so the checks show that plwAnalyze writes it.
  char* result = reinterpret_cast<char*>(1);
  ASSERT_EQ(plwAnalyze("Click the the button.\r\nThen wait.", &result, "", "", ""), 0);
  ASSERT_NE(result, nullptr);
  // Here the summary comes first and lines end in LF; the clarity of 50 follows from one of the
  // two sentences having a finding.
  EXPECT_STREQ(result,
               "SUMMARY 6 50\n"
               " 1 6 1 DUPWORD 17 7 13 1 The word \"the\" is written twice.&%1the the&%2the\n");
  EXPECT_EQ(plwFreeBuf(result), 0);
  // Freeing a null buffer is accepted.
  EXPECT_EQ(plwFreeBuf(nullptr), 0);
  result = reinterpret_cast<char*>(1);
  EXPECT_EQ(plwAnalyze(nullptr, &result, "", "", ""), PLW_ERR_ARGUMENT);
  // On a null text the output pointer is set to null.
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(plwAnalyze("Text.", nullptr, "", "", ""), PLW_ERR_ARGUMENT);
}

TEST(IntrnplwFace, TermsGoToTheResultsFile) {
  ScratchDir dir;
  WriteFile(dir / "doc.PLW", "Open the Frobnitz console.\r\n");
  std::int32_t go = 1;
  ASSERT_EQ(plwTerms(&go, (dir / "doc.PLW").c_str(), (dir / "doc.res").c_str(), "", ""), 0)
      << plwLastError();
  // The unknown word and the noun compound it starts are both listed, each used once, before the
  // summary.
  EXPECT_EQ(ReadFile(dir / "doc.res"),
            " 1 9 1 UNKNOWN 40 8 17 1 Term candidate, used 1 time.&%1Frobnitz&%2\r\n"
            " 1 9 1 NOTECH 25 16 25 1 Term candidate, used 1 time.&%1Frobnitz console&%2\r\n"
            "SUMMARY 4 1 2 4.0 100\r\n");
}

}  // namespace
