// zevhost check: a folder document checked through zevplw and the engine as
// a writer runs it, the findings printed, the exit code telling whether
// there were any; a document changed since its import is segmented again;
// files that another program holds are refused. Each check loads the
// parser's dictionary (two seconds or so), so the cases are few.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "document_road.h"
#include "zev/platform/file_ops.h"

namespace zev::test {
namespace {

class CheckCommand : public ::testing::Test {
 protected:
  void Import(const std::string& text) {
    WriteFile(bench_.Scratch("guide.txt"), text);
    ASSERT_EQ(bench_.Run({"folder", "create", "DOCS"}).code, 0);
    ZevhostRun r =
        bench_.Run({"import", "DOCS", bench_.Scratch("guide.txt"), "--markup", "ZEVANSI"});
    ASSERT_EQ(r.code, 0) << r.err;
  }
  std::string Source() const { return bench_.FolderPath("DOCS") + "/SOURCE/guide.txt"; }
  std::string Segmented() const { return bench_.FolderPath("DOCS") + "/SSOURCE/guide.txt"; }

  Workbench bench_;
  // Under the leak checker: Link Grammar keeps a string of its own until the
  // process ends.
  ScopedEnv lsan_{"LSAN_OPTIONS", "suppressions=" ZEV_TEST_DATA_DIR "/plainwise/lsan.supp"};
};

TEST_F(CheckCommand, FindingsArePrintedAndTheResultsFileKept) {
  Import(
      "Connect the cable to the the back of the printer.\n"
      "Press the power button, e.g. with a pen.\n");
  std::string segmented = ReadFile(Segmented());
  std::string kept = bench_.Scratch("guide.res");
  ZevhostRun r = bench_.Run({"check", "DOCS", "guide.txt", "--results", kept});
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.out.find("segment 1, column 22: DUPWORD (Duplicated words): \"the the\"\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("    replace with: \"the\"\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("segment 2, column 25: ABBR (Latin abbreviation): \"e.g.\"\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("    replace with: \"for example\"\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("guide.txt: 2 findings in 2 sentences"), std::string::npos) << r.out;

  // The engine's own lines: a finding line per finding and the summary.
  std::string results = ReadFile(kept);
  EXPECT_EQ(results.rfind(" 1 21 ", 0), 0u) << results;
  EXPECT_NE(results.find(" DUPWORD "), std::string::npos);
  EXPECT_NE(results.find("\r\nSUMMARY "), std::string::npos);
  // The folder's files are left as they were; the working folder holds the copy.
  EXPECT_EQ(ReadFile(Segmented()), segmented);
  EXPECT_TRUE(platform::FileExists(bench_.root() + "/ZEV/$$PLW$$.F00/SOURCE/guide.txt"));
}

TEST_F(CheckCommand, ACleanDocumentExitsWithZero) {
  Import("Connect the cable to the back of the printer.\n");
  ZevhostRun r = bench_.Run({"check", "DOCS", "guide.txt"});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("guide.txt: no findings in 1 sentences"), std::string::npos) << r.out;
}

TEST_F(CheckCommand, ADocumentChangedSinceItsImportIsSegmentedAgain) {
  Import("Connect the cable to the back of the printer.\n");
  WriteFile(Source(), "Connect the cable to the back of the the printer.\n");
  // Later than the segmented file by more than the two seconds of a stamp.
  std::filesystem::last_write_time(
      Source(), std::filesystem::last_write_time(Segmented()) + std::chrono::seconds(10));
  ZevhostRun r = bench_.Run({"check", "DOCS", "guide.txt"});
  EXPECT_EQ(r.code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("DUPWORD"), std::string::npos) << r.out;
  // The folder's segmented file was replaced by the new segmentation.
  EXPECT_NE(ReadFile(Segmented()).find("of the the printer"), std::string::npos);
}

TEST_F(CheckCommand, ApplyingProposalsWritesTheDocumentBack) {
  Import(
      "Connect the cable to the the back of the printer.\n"
      "Press the power button, e.g. with a pen.\n");
  std::string kept = bench_.Scratch("guide.res");
  ZevhostRun r = bench_.Run({"check", "DOCS", "guide.txt", "--apply-proposals", "--results", kept});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("applied: segment 1, column 22: replaced by \"the\"\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("guide.txt: 2 proposals applied and written back\n"), std::string::npos)
      << r.out;
  const std::string changed =
      "Connect the cable to the back of the printer.\n"
      "Press the power button, for example with a pen.\n";
  EXPECT_EQ(ReadFile(Source()), changed);
  EXPECT_EQ(ReadFile(Segmented()).find("the the"), std::string::npos);
  // The applied findings are gone from the results; the summary is marked.
  EXPECT_EQ(ReadFile(kept).rfind("*SUMMARY ", 0), 0u) << ReadFile(kept);
  r = bench_.Run({"export", "DOCS", "guide.txt", "--source"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ReadFile(bench_.FolderPath("DOCS") + "/SOURCE.EXP/guide.txt"), changed);
}

TEST_F(CheckCommand, RefusalsAndFailures) {
  Import("Connect the cable to the back of the printer.\n");
  ZevhostRun r = bench_.Run({"check", "DOCS", "missing.txt"});
  EXPECT_EQ(r.code, 2) << r.err;
  r = bench_.Run({"check", "DOCS"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("usage: zevhost check"), std::string::npos) << r.err;

  // The engine's refusal is its message with the cause, and a failure.
  r = bench_.Run({"check", "DOCS", "guide.txt", "--profile", bench_.Scratch("no.profile")});
  EXPECT_EQ(r.code, 4) << r.out << r.err;
  EXPECT_NE(r.err.find("Error 944"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("no.profile"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");

  // A style editor holds the segmented file: the check is refused with
  // message 43 and leaves no results file.
  int fd = open(Segmented().c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  std::string kept = bench_.Scratch("guide.res");
  r = bench_.Run({"check", "DOCS", "guide.txt", "--results", kept});
  close(fd);
  EXPECT_EQ(r.code, 4) << r.out << r.err;
  EXPECT_NE(r.err.find("Error 43"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(Segmented()), std::string::npos) << r.err;
  EXPECT_FALSE(platform::FileExists(kept));
}

// A segment longer than the findings' 16-bit positions reach is left
// unchecked with a warning naming it; the others are checked, and the
// exit code does not call the document clean.
TEST_F(CheckCommand, ASegmentTooLongForTheAnalysisIsLeftWithAWarning) {
  std::string sentence;
  while (sentence.size() <= 70000) sentence += "connect the cable to the back of the printer and ";
  Import(sentence + "stop.\n\nPress the the button.\n");
  ZevhostRun r = bench_.Run({"check", "DOCS", "guide.txt"});
  EXPECT_EQ(r.code, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("Warning 958"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Segment 1 of "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("lines of up to 65535 bytes"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("segment 2, column 7: DUPWORD"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("guide.txt: 1 segment not checked"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("segment 1,"), std::string::npos) << r.out;
}

// A check ended by a signal removes its results file from the temporary
// directory, and the next check is not troubled by the killed one.
TEST_F(CheckCommand, AKilledCheckLeavesNoResultsFile) {
  Import("Connect the cable to the the back of the printer.\n");
  const std::string tmp = bench_.Scratch("tmp");
  std::filesystem::create_directory(tmp);
  // The engine waits for a writer of this profile, long after the check
  // made its results file.
  const std::string held = bench_.Scratch("held.prf");
  ASSERT_EQ(mkfifo(held.c_str(), 0600), 0);
  auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(tmp))
      names.push_back(e.path().filename().string());
    return names;
  };
  const std::string program = ProgramDir() + "/zevhost";
  for (int signal : {SIGTERM, SIGHUP, SIGPIPE}) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int s : {SIGTERM, SIGHUP, SIGPIPE, SIGINT}) std::signal(s, SIG_DFL);
      setenv("TMPDIR", tmp.c_str(), 1);
      setenv("ZEV_ROOT", bench_.root().c_str(), 1);
      int null = open("/dev/null", O_RDWR);
      for (int fd : {0, 1, 2}) dup2(null, fd);
      execl(program.c_str(), "zevhost", "check", "DOCS", "guide.txt", "--profile", held.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    bool started = false;
    for (int wait = 0; wait < 2000 && !started; ++wait) {
      for (const std::string& name : entries())
        if (name.rfind("zevcheck-", 0) == 0) started = true;
      if (!started) usleep(5000);
    }
    EXPECT_TRUE(started) << signal;
    kill(child, signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << ": " << status;
    EXPECT_EQ(entries(), std::vector<std::string>{}) << signal;
  }
  ScopedEnv tmpdir("TMPDIR", tmp.c_str());
  ZevhostRun r = bench_.Run({"check", "DOCS", "guide.txt"});
  EXPECT_EQ(r.code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("DUPWORD"), std::string::npos) << r.out;
  EXPECT_EQ(entries(), std::vector<std::string>{});
}

TEST_F(CheckCommand, OnlyEnglishDocumentsAreChecked) {
  WriteFile(bench_.Scratch("guide.txt"), "Schließen Sie das Kabel an.\n");
  ASSERT_EQ(bench_
                .Run({"folder", "create", "DE", "--source-lang", "German(national)",
                      "--target-lang", "English(U.S.)"})
                .code,
            0);
  ASSERT_EQ(bench_.Run({"import", "DE", bench_.Scratch("guide.txt"), "--markup", "ZEVANSI"}).code,
            0);
  ZevhostRun r = bench_.Run({"check", "DE", "guide.txt"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("the check is for English documents"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zev::test
