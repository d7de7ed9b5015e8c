// Folder changes survive being killed at any point: each changing command
// is stopped at every file step in turn (as kill -9 would stop it), and the
// next command finds the folder wholly as it was before or wholly as the
// command leaves it. Parallel writers wait for each other instead of losing
// each other's work.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <set>
#include <thread>

#include "document_road.h"
#include "zev/platform/durable_file.h"
#include "zev/platform/file_ops.h"
#include "zev/workbench/folder_lock.h"

using zev::test::ReadFile;
using zev::test::ScopedEnv;
using zev::test::Workbench;
using zev::test::WriteFile;
using zev::test::ZevhostRun;

namespace {

namespace fs = std::filesystem;

const std::string kData = ZEV_TEST_DATA_DIR "/host";

zev::workbench::LockWait NoWait() {
  zev::workbench::LockWait wait;
  wait.seconds = 0;
  return wait;
}

// The files of `found` that differ from both.
std::string Difference(const std::map<std::string, std::string>& found,
                       const std::map<std::string, std::string>& before,
                       const std::map<std::string, std::string>& after) {
  std::string text;
  std::set<std::string> names;
  for (const auto* m : {&found, &before, &after})
    for (const auto& [name, content] : *m) names.insert(name);
  auto shown = [](const std::map<std::string, std::string>& m, const std::string& name) {
    auto it = m.find(name);
    return it == m.end() ? std::string("(none)") : "\"" + it->second + "\"";
  };
  for (const std::string& name : names) {
    std::string f = shown(found, name), b = shown(before, name), a = shown(after, name);
    if (f != b || f != a) text += name + ": " + f + " / before " + b + " / after " + a + "\n";
  }
  return text;
}

class Crash : public ::testing::Test {
 protected:
  Crash() { bench_.AddMarkupDirectory(kData + "/markup"); }

  // A folder with doc.txt imported, partly translated and exported.
  void SetUpFolder() {
    ASSERT_EQ(bench_.Run({"folder", "create", "PROJ"}).code, 0);
    WriteFile(bench_.Scratch("doc.txt"), ".* comment\n:p.First.\n:p.Second.\n");
    ZevhostRun r =
        bench_.Run({"import", "PROJ", bench_.Scratch("doc.txt"), "--markup", "ZEVTESTHOST"});
    ASSERT_EQ(r.code, 0) << r.err;
    WriteFile(bench_.Scratch("one.tsv"), "2\tErster.\n");
    ASSERT_EQ(bench_.Run({"translate", "PROJ", "doc.txt", bench_.Scratch("one.tsv")}).code, 0);
    ASSERT_EQ(bench_.Run({"export", "PROJ", "doc.txt"}).code, 0);
  }

  // The files of the folder: not its directories, not its own control files
  // (a reader leaves what a writer would tidy away).
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (auto& [path, content] : bench_.Snapshot())
      if (content != "(directory)" && path.find("/.zev/") == std::string::npos)
        files[path] = content;
    return files;
  }

  void Save() {
    fs::remove_all(backup_);
    fs::copy(bench_.root(), backup_, fs::copy_options::recursive);
  }
  void Restore() {
    fs::remove_all(bench_.root());
    fs::copy(backup_, bench_.root(), fs::copy_options::recursive);
  }

  // Runs `args` stopped at step 1, 2, ... of the kinds `on` until it runs
  // to its end; after each stop the next command (a writer or a reader, in
  // turn, locking the folder as zevhost does) must find the folder wholly
  // before or wholly after the command.
  void StopAtEveryStep(const std::vector<std::string>& args, const char* on = "rename") {
    if (!zev::platform::FaultInjectionCompiled())
      GTEST_SKIP() << "this build has no fault injection (a release build)";
    Save();
    auto before = Files();
    std::vector<std::map<std::string, std::string>> found;
    int stops = 0;
    for (int step = 1;; ++step) {
      Restore();
      ZevhostRun r;
      {
        ScopedEnv fault("ZEV_FAULT_STEP", std::to_string(step).c_str());
        ScopedEnv kinds("ZEV_FAULT_ON", on);
        r = bench_.Run(args);
      }
      if (r.code != zev::platform::kFaultExitCode) {
        ASSERT_EQ(r.code, 0) << "step " << step << ": " << r.err;
        break;
      }
      ++stops;
      zev::workbench::FolderLock next;
      std::string error;
      ASSERT_TRUE(zev::workbench::FolderLock::Acquire(
          bench_.FolderPath("PROJ"),
          step % 2 == 1 ? zev::workbench::LockMode::Exclusive : zev::workbench::LockMode::Shared,
          NoWait(), "test", &next, &error))
          << "after step " << step << ": " << error;
      next.Release();
      found.push_back(Files());
      EXPECT_FALSE(
          zev::platform::FileExists(zev::workbench::FolderJournalPath(bench_.FolderPath("PROJ"))));
    }
    auto after = Files();
    EXPECT_NE(after, before) << "the command changes the folder";
    EXPECT_GE(stops, 3) << "every change takes several steps";
    for (std::size_t i = 0; i < found.size(); ++i) {
      if (found[i] == before || found[i] == after) continue;
      ADD_FAILURE() << "stopped at step " << i + 1 << ", the folder is neither as before nor as "
                    << "after:\n"
                    << Difference(found[i], before, after);
    }
  }

  Workbench bench_;
  std::string backup_ = bench_.Scratch("backup");
};

}  // namespace

TEST_F(Crash, ImportReplaceIsWholeOrNotAtAll) {
  SetUpFolder();
  WriteFile(bench_.Scratch("doc.txt"), ":p.Another first.\n:h1.A title\n:p.More.\n");
  StopAtEveryStep(
      {"import", "PROJ", bench_.Scratch("doc.txt"), "--markup", "ZEVTESTHOST", "--replace"});
}

TEST_F(Crash, TranslateIsWholeOrNotAtAll) {
  SetUpFolder();
  WriteFile(bench_.Scratch("two.tsv"), "2\tErster!\n3\tZweiter.\n");
  StopAtEveryStep({"translate", "PROJ", "doc.txt", bench_.Scratch("two.tsv")});
}

// Stopped at every kind of step: writes and flushes too, and the exit's
// rewrite of the exported file in place.
TEST_F(Crash, ExportIsWholeOrNotAtAll) {
  SetUpFolder();
  WriteFile(bench_.Scratch("two.tsv"), "2\tErster!\n3\tZweiter.\n");
  ASSERT_EQ(bench_.Run({"translate", "PROJ", "doc.txt", bench_.Scratch("two.tsv")}).code, 0);
  StopAtEveryStep({"export", "PROJ", "doc.txt"}, "write,flush,rename,remove");
}

TEST_F(Crash, PropertiesAreWholeOrNotAtAll) {
  SetUpFolder();
  StopAtEveryStep({"properties", "PROJ", "doc.txt", "--target-lang", "Finnish"});
}

// A repair says what it did: the staged and temporary files of a killed
// import are gone, and no half-made file is taken for a document.
TEST_F(Crash, TheNextCommandSaysWhatItRolledBack) {
  if (!zev::platform::FaultInjectionCompiled()) GTEST_SKIP() << "no fault injection";
  SetUpFolder();
  ZevhostRun r;
  {
    ScopedEnv fault("ZEV_FAULT_STEP", "6");
    ScopedEnv kinds("ZEV_FAULT_ON", "rename");
    r = bench_.Run(
        {"import", "PROJ", bench_.Scratch("doc.txt"), "--markup", "ZEVTESTHOST", "--replace"});
  }
  ASSERT_EQ(r.code, zev::platform::kFaultExitCode) << r.err;
  r = bench_.Run({"folder", "list", "PROJ"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("zevhost: folder PROJ: rolled back an unfinished change (import doc.txt)"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << "one document:\n" << r.out;
  EXPECT_TRUE(
      zev::test::ListNames(zev::workbench::FolderWorkDirectory(bench_.FolderPath("PROJ"))).empty());
  r = bench_.Run({"folder", "repair", "PROJ"});
  EXPECT_EQ(r.out, "folder PROJ is in order\n");
}

// Three translate runs at once on one document: each waits for the one
// before, and every translation is kept.
TEST_F(Crash, ParallelWritersWaitAndLoseNothing) {
  SetUpFolder();
  WriteFile(bench_.Scratch("doc.txt"), ":p.One.\n:p.Two.\n:p.Three.\n");
  ASSERT_EQ(bench_
                .Run({"import", "PROJ", bench_.Scratch("doc.txt"), "--markup", "ZEVTESTHOST",
                      "--replace"})
                .code,
            0);
  for (int n = 1; n <= 3; ++n)
    WriteFile(bench_.Scratch(std::to_string(n) + ".tsv"),
              std::to_string(n) + "\tNumber " + std::to_string(n) + ".\n");
  for (int round = 0; round < 3; ++round) {
    std::vector<std::thread> writers;
    std::vector<int> codes(3, -1);
    for (int n = 1; n <= 3; ++n) {
      writers.emplace_back([&, n] {
        codes[static_cast<std::size_t>(n - 1)] =
            bench_
                .Run({"translate", "PROJ", "doc.txt", bench_.Scratch(std::to_string(n) + ".tsv"),
                      "--wait", "30"})
                .code;
      });
    }
    for (std::thread& t : writers) t.join();
    EXPECT_EQ(codes, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(ReadFile(bench_.FolderPath("PROJ") + "/STARGET/doc.txt"),
              ":qff n=1.:p.Number 1.\n:eqff.:qff n=2.:p.Number 2.\n:eqff.:qff n=3.:p.Number "
              "3.\n:eqff.");
    EXPECT_EQ(ReadFile(bench_.FolderPath("PROJ") + "/PROPERTY/doc.txt.translated"), "1-3\n");
    fs::remove(bench_.FolderPath("PROJ") + "/PROPERTY/doc.txt.translated");
  }
}

// A writer that cannot have the folder within its wait gives up clearly and
// changes nothing.
TEST_F(Crash, AWriterGivesUpAfterItsWait) {
  SetUpFolder();
  zev::workbench::FolderLock held;
  std::string error;
  ASSERT_TRUE(zev::workbench::FolderLock::Acquire(
      bench_.FolderPath("PROJ"), zev::workbench::LockMode::Shared, NoWait(), "test", &held, &error))
      << error;
  auto before = Files();
  WriteFile(bench_.Scratch("two.tsv"), "3\tZweiter.\n");
  ZevhostRun r =
      bench_.Run({"translate", "PROJ", "doc.txt", bench_.Scratch("two.tsv"), "--wait", "1"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("zevhost: folder PROJ is being read by another command; waiting up to 1 "
                       "seconds\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("gave up after 1 seconds (--wait SECONDS waits longer); nothing was done"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(Files(), before);
  r = bench_.Run({"extract", "PROJ", "doc.txt", "--tsv", "--wait", "0"});
  EXPECT_EQ(r.code, 0) << "readers share the folder: " << r.err;
}
