// NXUIMSIM end to end: command lines over directory trees and a workbench
// folder, the listing report and the console compared with golden files
// (ZEV_UPDATE_GOLDEN=1 writes them), exit codes, and the screen image files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"
#include "zev/host/folder_layout.h"
#include "zev/uimsim/uim_batch.h"

namespace zev::uimsim {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

std::string BatchData(const std::string& name) {
  return std::string(ZEV_TEST_DATA_DIR) + "/simulators/batch/" + name;
}

// The length of a header's date and time ("M/D/YY  H:MM" and the line end)
// at `at`, or 0. (No std::regex: GCC warns inside it in the sanitizer build.)
std::size_t TimeAt(const std::string& text, std::size_t at) {
  std::size_t i = at;
  auto digits = [&](std::size_t least, std::size_t most) {
    std::size_t n = 0;
    while (i < text.size() && n < most && std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      ++n;
    }
    return n >= least;
  };
  auto word = [&](std::string_view w) {
    if (text.compare(i, w.size(), w) != 0) return false;
    i += w.size();
    return true;
  };
  return digits(1, 2) && word("/") && digits(1, 2) && word("/") && digits(2, 2) && word("  ") &&
                 digits(1, 2) && word(":") && digits(2, 2) && word("\n")
             ? i - at
             : 0;
}

// Every header's date and time becomes "MM/DD/YY  HH:MM".
std::string WithFixedTimes(const std::string& text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length =
        at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1])) ? 0 : TimeAt(text, at);
    if (length > 0) {
      out += "MM/DD/YY  HH:MM\n";
      at += length;
    } else {
      out += text[at++];
    }
  }
  return out;
}

struct BatchResult {
  int code = -1;
  std::string console;
  std::string report;
};

// A tree of panel groups in two languages:
//   fr/MENU.UIM, fr/SMALL.UIM, fr/FRONLY.UIM, fr/SUB/MENU.UIM, fr/FRDIR/
//   en/MENU.UIM, en/SMALL.UIM, en/ENONLY.UIM, en/SUB/MENU.UIM, en/ENDIR/
class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string fr = ReadFile(BatchData("menu-fr.uim"));
    const std::string en = ReadFile(BatchData("menu-en.uim"));
    const std::string small = ReadFile(BatchData("small.uim"));
    for (const char* d : {"fr/SUB", "fr/FRDIR", "en/SUB", "en/ENDIR", "out", "tmp"})
      fs::create_directories(dir_ / d);
    WriteFile(dir_ / "fr/MENU.UIM", fr);
    WriteFile(dir_ / "fr/SMALL.UIM", small);
    WriteFile(dir_ / "fr/FRONLY.UIM", small);
    WriteFile(dir_ / "fr/SUB/MENU.UIM", fr);
    WriteFile(dir_ / "en/MENU.UIM", en);
    WriteFile(dir_ / "en/SMALL.UIM", small);
    WriteFile(dir_ / "en/ENONLY.UIM", small);
    WriteFile(dir_ / "en/SUB/MENU.UIM", en);
  }

  // Runs NXUIMSIM in the scratch directory; the report goes to out/.
  BatchResult Simulate(std::vector<std::string> args, bool defaultReport = false) {
    std::vector<const char*> argv{"NXUIMSIM"};
    if (!defaultReport) {
      args.push_back("/O");
      args.push_back(dir_ / "out/NXUIMSIM.SUM");
    }
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::error_code ignored;
    fs::path before = fs::current_path();
    fs::current_path(dir_.path());
    std::FILE* console = std::tmpfile();
    BatchResult run;
    {
      test::ScopedEnv tmp("TMPDIR", (dir_ / "tmp").c_str());
      run.code = simulators::RunBatch(static_cast<int>(argv.size()), argv.data(), renderer_,
                                      UimBatchWords(), console);
    }
    fs::current_path(before);
    std::rewind(console);
    for (int c; (c = std::fgetc(console)) != EOF;) run.console.push_back(static_cast<char>(c));
    std::fclose(console);
    run.console = Normalized(run.console);
    if (fs::is_regular_file(dir_ / "out/NXUIMSIM.SUM"))
      run.report = Normalized(ReadFile(dir_ / "out/NXUIMSIM.SUM"));
    return run;
  }

  // The scratch directory becomes "<DIR>", padded fields keep their width,
  // and the date and time of the header become fixed.
  std::string Normalized(std::string text) const {
    const std::string root = dir_.path() + "/";
    const std::string mark = "<DIR>/";
    for (std::size_t at = text.find(root); at != std::string::npos;
         at = text.find(root, at + mark.size())) {
      text.replace(at, root.size(), mark);
      std::size_t end = text.find_first_of(" \n\"", at);
      if (end != std::string::npos && text[end] == ' ' && root.size() > mark.size())
        text.insert(end, root.size() - mark.size(), ' ');
    }
    return WithFixedTimes(text);
  }

  void ExpectGolden(const std::string& text, const std::string& name) {
    const std::string path = BatchData(name);
    if (std::getenv("ZEV_UPDATE_GOLDEN") != nullptr) {
      WriteFile(path, text);
      return;
    }
    EXPECT_EQ(text, ReadFile(path)) << "differs from " << path;
  }

  std::vector<std::string> Names(const std::string& sub) const {
    return test::ListNames(dir_ / sub);
  }

  test::ScratchDir dir_;
  UimBatchRenderer renderer_;
};

TEST_F(BatchTest, SingleDirectoryReportsEveryPanelAndEndsWithZero) {
  BatchResult run = Simulate({"fr/*.uim"});
  EXPECT_EQ(run.code, 0) << run.console;
  ExpectGolden(run.report, "single.sum");
  ExpectGolden(run.console, "single.console");
  // No screen image or listing file is left behind.
  EXPECT_TRUE(Names("tmp").empty());
  EXPECT_EQ(Names("out"), std::vector<std::string>{"NXUIMSIM.SUM"});
}

TEST_F(BatchTest, ComparisonWithSubdirectoriesReportsExtraAndMissingEntries) {
  BatchResult run = Simulate({"fr/*.UIM", "en/", "/S"});
  EXPECT_EQ(run.code, 9) << run.console;
  ExpectGolden(run.report, "compare.sum");
  ExpectGolden(run.console, "compare.console");
}

TEST_F(BatchTest, SkipOptionsLeaveOutTheirEntries) {
  // Windows-style separators and "-" options work the same.
  BatchResult run = Simulate({"fr\\*.uim", "en\\", "-s", "/gx"});
  EXPECT_EQ(run.code, 9);
  EXPECT_EQ(run.report.find("Extra DIR1"), std::string::npos);
  EXPECT_NE(run.report.find("Missing DIR1 file."), std::string::npos);
  EXPECT_NE(run.report.find("Skip extra files"), std::string::npos);
  run = Simulate({"fr/*.uim", "en", "/S", "/G"});
  EXPECT_EQ(run.code, 0) << run.console;
  EXPECT_EQ(run.report.find("DIR1 file."), std::string::npos);
  EXPECT_EQ(run.report.find("DIR1 subdirectory."), std::string::npos);
}

TEST_F(BatchTest, PanelFilterAndNamedFile) {
  BatchResult run = Simulate({"fr/menu.uim", "en", "/P", "m*"});
  EXPECT_EQ(run.code, 0) << run.console;
  ExpectGolden(run.report, "filter.sum");
}

TEST_F(BatchTest, NamedFileThatIsAbsent) {
  BatchResult run = Simulate({"fr/NONE.UIM"});
  EXPECT_EQ(run.code, 9);
  EXPECT_NE(run.console.find("  Processing:  NONE.UIM      Missing DIR1 file.\n"),
            std::string::npos)
      << run.console;
  EXPECT_NE(run.console.find("--Files processed: 0, errors: 1, miss: 1, extra: 0. \n"),
            std::string::npos);
  // In comparison mode a named file that DIR2 lacks is extra.
  run = Simulate({"fr/FRONLY.UIM", "en"});
  EXPECT_EQ(run.code, 9);
  EXPECT_NE(run.report.find("FRONLY.UIM              Extra DIR1 file."), std::string::npos);
}

TEST_F(BatchTest, NothingSimulatedEndsWithNine) {
  BatchResult run = Simulate({"fr/*.XYZ"});
  EXPECT_EQ(run.code, 9);
  EXPECT_NE(run.report.find("                 0   Files Simulated \n"), std::string::npos);
}

TEST_F(BatchTest, AppendAddsAWholeListing) {
  Simulate({"fr/SMALL.UIM"});
  BatchResult run = Simulate({"fr/SMALL.UIM", "/A"});
  EXPECT_EQ(run.code, 0);
  std::size_t first = run.report.find("NXUIMSIM v1.01");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(run.report.find("NXUIMSIM v1.01", first + 1), std::string::npos);
  EXPECT_EQ(run.report.size(), 2 * Simulate({"fr/SMALL.UIM"}).report.size());
}

TEST_F(BatchTest, KeepOptionUsesFixedNamesInTheReportDirectory) {
  BatchResult run = Simulate({"fr/*.UIM", "en", "/S", "/T"});
  EXPECT_EQ(run.code, 9);
  EXPECT_EQ(Names("out"), (std::vector<std::string>{"NXUIMSIM.SUM", "UIMSMVOR.001", "UIMSMVOR.002",
                                                    "UIMSMVOR.003"}));
  EXPECT_NE(ReadFile(dir_ / "out/UIMSMVOR.001").find("*@S"), std::string::npos);
  EXPECT_TRUE(Names("tmp").empty());
}

TEST_F(BatchTest, UsageAndParameterErrorsEndWithNinetyNine) {
  BatchResult usage = Simulate({}, true);
  EXPECT_EQ(usage.code, 99);
  ExpectGolden(usage.console, "usage.console");

  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"fr/"}, "  1st directory/file is invalid.\n"},
      {{"nowhere/*.UIM"}, "  1st directory is invalid or not found: nowhere/\n"},
      {{"fr/*.UIM", "nowhere/"}, "  2nd directory is invalid or not found.\n"},
      {{"fr/*.UIM", "en/", "fr/"}, "  Too many parameters specified.\n"},
      {{"fr/*.UIM", "/F", "FOLD", "/S"},
       "  Lexmoor folder option /F conflicts with options /S, /GM, and /GX.\n"},
      {{"fr/*.UIM", "/U"}, "  Lexmoor option /U can only be used with Lexmoor folder option /F.\n"},
      {{"fr/*.UIM", "/O", "out/"}, "  Output report directory/file is invalid.\n"},
      {{"fr/*.UIM", "/O", "nowhere/R.SUM"},
       "  Output report directory is invalid or not found: nowhere/\n"},
      {{"fr/*.UIM", "/O", "fr/SUB/MENU.UIM/R.SUM"},
       "  Output report directory is invalid or not found: fr/SUB/MENU.UIM/\n"},
  };
  for (const Case& c : cases) {
    BatchResult run = Simulate(c.args, true);
    EXPECT_EQ(run.code, 99) << c.message;
    EXPECT_EQ(run.console, c.message);
  }
  // A report that cannot be opened.
  fs::create_directories(dir_ / "out/NXUIMSIM.SUM/x");
  BatchResult run = Simulate({"fr/SMALL.UIM"});
  EXPECT_EQ(run.code, 99);
  EXPECT_NE(run.console.find("  Output report file cannot be opened: "), std::string::npos);
}

// A folder of the workbench under its own system root, with two documents
// whose long names place them in two groups.
TEST_F(BatchTest, FolderModeWithUpdatedPanelsOnly) {
  const std::string root = dir_ / "root";
  test::ScopedEnv env("ZEV_ROOT", root.c_str());
  const std::string folder = root + "/ZEV/FOLD.F00";
  ASSERT_TRUE(test::MakeTestFolder(folder));
  const std::string source =
      ":qfn n=1.:PNLGRP.\n:eqfn.:qfn n=2.:PANEL NAME=main DEPTH=6.:eqfn.:qff n=3.Main menu\n"
      ":eqff.:qfn n=4.:EPANEL.\n:eqfn.:qfn n=5.:PANEL NAME=orders DEPTH=6.Orders\n"
      ":EPANEL.\n:EPNLGRP.\n:eqfn.";
  std::string target = source;
  target.replace(target.find("Main menu"), 9, "Menu principal");
  WriteFile(folder + "/SSOURCE/DOC00001", source);
  WriteFile(folder + "/STARGET/DOC00001", target);
  // No translatable segment: never changed.
  const std::string fixed =
      ":qfn n=1.:PNLGRP.\n:PANEL NAME=fixed DEPTH=5.Fixed\n:EPANEL.\n:EPNLGRP.\n:eqfn.";
  WriteFile(folder + "/SSOURCE/DOC00002", fixed);
  WriteFile(folder + "/STARGET/DOC00002", fixed);
  host::Properties p;
  p.longName = "PANELS\\MENU.UIM";
  ASSERT_TRUE(host::WriteDocumentProperties(folder, "DOC00001", p));
  p.longName = "FIXED.UIM";
  ASSERT_TRUE(host::WriteDocumentProperties(folder, "DOC00002", p));

  BatchResult run = Simulate({"*.UIM", "/F", "FOLD", "/FTS"});
  EXPECT_EQ(run.code, 0) << run.console;
  ExpectGolden(run.report, "folder.sum");
  ExpectGolden(run.console, "folder.console");

  run = Simulate({"*.UIM", "/F", "fold", "/U"});
  EXPECT_EQ(run.code, 0) << run.console;
  ExpectGolden(run.report, "folder-updated.sum");

  // A folder that is not there: said, and the run ends with nothing done.
  run = Simulate({"*.UIM", "/F", "NOFOLDER"});
  EXPECT_EQ(run.code, 9);
  EXPECT_EQ(run.console.rfind(
                "  1st directory is invalid or not found: <DIR>/root/ZEV/NOFOLDER.F00\n", 0),
            0u)
      << run.console;
  EXPECT_NE(run.report.find("                 0   Files Simulated \n"), std::string::npos);
}

// A report written into DIR1 is not simulated while it is being written.
TEST_F(BatchTest, ReportOnItsWayIsNoSource) {
  WriteFile(dir_ / "TOP.UIM", ReadFile(BatchData("small.uim")));
  BatchResult run = Simulate({"*"}, true);
  EXPECT_EQ(run.code, 0) << run.console;
  EXPECT_NE(run.console.find("TOP.UIM"), std::string::npos);
  EXPECT_EQ(run.console.find(".zevtmp"), std::string::npos) << run.console;
}

// A pipe or a device under a source's name is reported, not waited on.
TEST_F(BatchTest, PipeNamedLikeASourceIsReportedNotRead) {
  ASSERT_EQ(mkfifo((dir_ / "fr/PIPE.UIM").c_str(), 0600), 0);
  BatchResult run = Simulate({"fr/*.uim"});
  EXPECT_EQ(run.code, 9);
  EXPECT_NE(run.console.find("  Processing:  PIPE.UIM      DIR1 file cannot be read: not a "
                             "regular file.\n"),
            std::string::npos)
      << run.console;
  EXPECT_NE(run.report.find("                 1   Files Could Not Be Processed\n"),
            std::string::npos);
}

// Names reach the console and the report with their control characters
// shown as escapes: no terminal sequence, no broken report line.
TEST_F(BatchTest, ControlCharactersInNamesAreShownEscaped) {
  WriteFile(dir_ / "fr/A\x1b]0;X\x07.UIM", ReadFile(BatchData("small.uim")));
  WriteFile(dir_ / "fr/B\nC.UIM", ReadFile(BatchData("small.uim")));
  BatchResult run = Simulate({"fr/*.uim"});
  EXPECT_EQ(run.code, 0) << run.console;
  for (const std::string* text : {&run.console, &run.report}) {
    EXPECT_EQ(text->find_first_of("\x1b\x07"), std::string::npos);
    EXPECT_NE(text->find("A\\x1B]0;X\\x07.UIM"), std::string::npos) << *text;
    EXPECT_NE(text->find("B\\x0AC.UIM"), std::string::npos) << *text;
  }
}

// A run that fails while writing (a full disk here) leaves the old report
// as it was, with or without /A, and no temporary file behind.
TEST_F(BatchTest, FailedRunLeavesTheOldReportAsItWas) {
  ASSERT_EQ(Simulate({"fr/*.uim"}).code, 0);
  const std::string before = ReadFile(dir_ / "out/NXUIMSIM.SUM");
  for (const char* append : {"", "/A"}) {
    test::FullDiskRun full = test::RunAsIfOnAFullDisk(3000, [&] {
      std::vector<std::string> args{"fr/*.uim", "en", "/S"};
      if (*append != '\0') args.emplace_back(append);
      return Simulate(args).code;
    });
    EXPECT_EQ(full.result, 99) << append;
    EXPECT_EQ(ReadFile(dir_ / "out/NXUIMSIM.SUM"), before) << append;
    EXPECT_EQ(Names("out"), std::vector<std::string>{"NXUIMSIM.SUM"}) << append;
    EXPECT_TRUE(Names("tmp").empty()) << append;
  }
  // The listing is complete, but the report cannot take it: no summary
  // points to it.
  WriteFile(dir_ / "out/NXUIMSIM.SUM", std::string(50000, '-'));
  test::FullDiskRun full = test::RunAsIfOnAFullDisk(20000, [&] {
    BatchResult run = Simulate({"fr/SMALL.UIM", "/A"});
    return run.console.find("--See") == std::string::npos &&
                   run.console.find("  Output report file cannot be written: ") != std::string::npos
               ? run.code
               : -1;
  });
  EXPECT_EQ(full.result, 99);
  EXPECT_EQ(ReadFile(dir_ / "out/NXUIMSIM.SUM"), std::string(50000, '-'));
}

// Ctrl-C in the middle of a run removes its temporary files and leaves the
// old report as it was.
TEST_F(BatchTest, InterruptLeavesTheOldReportAndNoTemporaryFile) {
  ASSERT_EQ(Simulate({"fr/SMALL.UIM"}).code, 0);
  const std::string before = ReadFile(dir_ / "out/NXUIMSIM.SUM");
  std::string slow = ":PNLGRP.\n:PANEL NAME=SLOW DEPTH=20.Slow\n:TEXT.\n";
  for (int i = 0; i < 60000; ++i) slow += ":P.A paragraph of text that wraps on the panel.\n";
  WriteFile(dir_ / "fr/SLOW.UIM", slow + ":ETEXT.\n:EPANEL.\n:EPNLGRP.\n");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(Simulate({"fr/SLOW.UIM"}).code);
  // The listing is on its way once its temporary file is there.
  bool started = false;
  for (int wait = 0; wait < 2000 && !started; ++wait) {
    for (const std::string& name : Names("out"))
      if (name.rfind(".zevtmp-", 0) == 0) started = true;
    if (!started) usleep(5000);
  }
  EXPECT_TRUE(started);
  kill(child, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_EQ(ReadFile(dir_ / "out/NXUIMSIM.SUM"), before);
  EXPECT_EQ(Names("out"), std::vector<std::string>{"NXUIMSIM.SUM"});
  EXPECT_TRUE(Names("tmp").empty());
}

// A console piped into a program that stopped reading ends the run as the
// pipe's signal would, without leaving temporary files behind.
TEST_F(BatchTest, ClosedConsolePipeLeavesNoTemporaryFile) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int ends[2];
    if (pipe(ends) != 0) _exit(3);
    close(ends[0]);
    std::signal(SIGPIPE, SIG_DFL);
    fs::current_path(dir_.path());
    setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
    const char* argv[] = {"NXUIMSIM", "fr/*.uim", "en", "/O", "out/NXUIMSIM.SUM"};
    _exit(simulators::RunBatch(5, argv, renderer_, UimBatchWords(), fdopen(ends[1], "w")));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
  EXPECT_TRUE(Names("out").empty());
  EXPECT_TRUE(Names("tmp").empty());
}

// Runs appending to one report at the same time each add a whole listing:
// headers and trailers alternate.
TEST_F(BatchTest, RunsAppendingAtOnceDoNotMix) {
  std::vector<pid_t> children;
  for (int i = 0; i < 2; ++i) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int code = 0;
      for (int n = 0; n < 4 && code == 0; ++n) code = Simulate({"fr/*.uim", "/A"}).code;
      _exit(code);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string report = ReadFile(dir_ / "out/NXUIMSIM.SUM");
  const std::string header = "\x0fNXUIMSIM v1.01";
  const std::string trailer = "End of Listing";
  std::size_t at = 0;
  for (int n = 0; n < 8; ++n) {
    std::size_t head = report.find(header, at);
    ASSERT_NE(head, std::string::npos) << "listing " << n;
    std::size_t end = report.find(trailer, head);
    ASSERT_NE(end, std::string::npos) << "listing " << n;
    EXPECT_EQ(report.find(header, head + 1), report.find(header, end)) << "listing " << n;
    at = end;
  }
  EXPECT_EQ(report.find(header, at), std::string::npos);
}

// A directory that cannot be read is reported and counted, not taken for an
// empty one. Permissions do not bind the superuser: the run then drops to
// an unprivileged user.
TEST_F(BatchTest, UnreadableSubdirectoryIsReported) {
  fs::create_directories(dir_ / "fr/LOCKED");
  WriteFile(dir_ / "fr/LOCKED/MENU.UIM", ReadFile(BatchData("small.uim")));
  for (const auto& entry : fs::recursive_directory_iterator(dir_.path()))
    fs::permissions(entry.path(), fs::perms::all, fs::perm_options::add);
  fs::permissions(dir_.path(), fs::perms::all, fs::perm_options::add);
  fs::permissions(dir_ / "fr/LOCKED", fs::perms::none);
  test::FullDiskRun run = test::RunAsIfOnAFullDisk(1 << 30, [&] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return -3;
    return Simulate({"fr/*.uim", "/S"}).code;
  });
  fs::permissions(dir_ / "fr/LOCKED", fs::perms::owner_all);
  if (run.result == -3) GTEST_SKIP() << "the superuser cannot become an unprivileged user here";
  EXPECT_EQ(run.result, 9);
  const std::string report = ReadFile(dir_ / "out/NXUIMSIM.SUM");
  EXPECT_NE(report.find("LOCKED                                    DIR1 directory cannot be "
                        "read: Permission denied."),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("                 1   Files Could Not Be Processed\n"), std::string::npos);
}

// Real panel groups simulate to the end, and a group compared with itself
// shows no errors.
TEST_F(BatchTest, CorpusPanelGroups) {
  const std::string corpus = std::string(ZEV_SHARED_DIR) + "/corpus/uim";
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no shared corpus at " << corpus;
  BatchResult run = Simulate({corpus + "/*", corpus + "/"});
  EXPECT_TRUE(run.code == 0 || run.code == 9) << run.console;
  EXPECT_NE(run.report.find("End of Listing"), std::string::npos);
  EXPECT_EQ(run.console.find("Extra"), std::string::npos);
}

}  // namespace
}  // namespace zev::uimsim
