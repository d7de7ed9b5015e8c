// NXDDSSIM end to end: directories, comparison with the identity export of
// the same sources, list files with every message, the fixed names of /T,
// and the corpus. Reports and consoles are compared with golden files
// (ZEV_UPDATE_GOLDEN=1 writes them).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dds_test_support.h"
#include "test_support.h"
#include "zev/ddssim/dds_batch.h"

namespace zev::ddssim {
namespace {

namespace fs = std::filesystem;

// Golden files live in the test data tree under ddssim/batch. ExpectGolden compares against them
// or, when updating, writes them.
std::string Golden(const std::string& name) {
  return std::string(ZEV_TEST_DATA_DIR) + "/ddssim/batch/" + name;
}

// The outcome of one RunBatch call. console and report hold normalized text, and report stays
// empty when the run wrote no report file.
struct BatchRun {
  int code = -1;
  std::string console;
  std::string report;
};

// fr/: the display, printer and database sources and one only it has;
// en/: the identity export of each (translated into the same words), and
// one only it has; fr/SUB and en/SUB the display source again.
class DdsBatch : public ::testing::Test {
 protected:
  void SetUp() override {
    // tmp becomes TMPDIR during runs, so tests can check that no scratch file is left behind, and
    // out receives the report.
    for (const char* d : {"fr/SUB", "en/SUB", "out", "tmp"}) fs::create_directories(dir_ / d);
    for (const char* kind : {"display", "printer", "database"}) {
      std::string source = test::DdsData(std::string(kind) + ".dds");
      std::string name = test::Upper(kind) + ".DDS";
      test::WriteFile(dir_ / ("fr/" + name), source);
      test::WriteFile(dir_ / ("en/" + name),
                      test::ExportText(test::CleanedTarget(test::PrepareText(source))));
    }
    test::WriteFile(dir_ / "fr/FRONLY.DDS", test::DdsData("printer.dds"));
    test::WriteFile(dir_ / "en/ENONLY.DDS", test::DdsData("printer.dds"));
    test::WriteFile(dir_ / "fr/SUB/DISPLAY.DDS", test::DdsData("display.dds"));
    test::WriteFile(dir_ / "en/SUB/DISPLAY.DDS", test::DdsData("display.dds"));
  }

  // Runs the batch as from a command line. /O and the report path are appended unless report is
  // false. During the run the working directory is the scratch root, so relative patterns resolve
  // there, and PATH names a directory that does not exist, so lookups along PATH find nothing.
  // Console output goes to a tmpfile that is read back afterwards.
  BatchRun Simulate(std::vector<std::string> args, bool report = true) {
    std::vector<const char*> argv{"NXDDSSIM"};
    if (report) {
      args.push_back("/O");
      args.push_back(dir_ / "out/NXDDSSIM.SUM");
    }
    // argv holds pointers into args, so args must not change until RunBatch returns.
    for (const std::string& a : args) argv.push_back(a.c_str());
    fs::path before = fs::current_path();
    fs::current_path(dir_.path());
    std::FILE* console = std::tmpfile();
    BatchRun run;
    {
      test::ScopedEnv tmp("TMPDIR", (dir_ / "tmp").c_str());
      test::ScopedEnv path("PATH", "/nonexistent");
      DdsBatchRenderer renderer;
      run.code = simulators::RunBatch(static_cast<int>(argv.size()), argv.data(), renderer,
                                      DdsBatchWords(), console);
    }
    fs::current_path(before);
    std::rewind(console);
    for (int c; (c = std::fgetc(console)) != EOF;) run.console.push_back(static_cast<char>(c));
    std::fclose(console);
    run.console = Normalized(run.console);
    // The report is read only if the run wrote it, so a run that stops early leaves report empty.
    if (fs::is_regular_file(dir_ / "out/NXDDSSIM.SUM"))
      run.report = Normalized(test::ReadFile(dir_ / "out/NXDDSSIM.SUM"));
    return run;
  }

  // The scratch directory as "<DIR>/" (padded fields keep their width), the
  // header's date and time fixed.
  std::string Normalized(std::string text) const {
    // Each occurrence of the scratch root becomes <DIR>/. When the path ends at a blank, blanks
    // are inserted to make up the difference so padded columns keep their width. For example, a
    // 20-character root is 14 longer than the 6 of <DIR>/, so 14 blanks go in. A path ending at a
    // newline or quote gets no padding.
    const std::string root = dir_.path() + "/", mark = "<DIR>/";
    for (std::size_t at = text.find(root); at != std::string::npos;
         at = text.find(root, at + mark.size())) {
      text.replace(at, root.size(), mark);
      std::size_t end = text.find_first_of(" \n\"", at);
      if (end != std::string::npos && text[end] == ' ')
        text.insert(end, root.size() - mark.size(), ' ');
    }
    // The header's date and time stand behind the title, to the line end.
    const std::string title = "Simulate Norvax DDS Records";
    // Only a title followed by a digit on the same line is changed. Everything from that digit to
    // the line end becomes MM/DD/YY  HH:MM.
    for (std::size_t at = text.find(title); at != std::string::npos;
         at = text.find(title, at + 1)) {
      std::size_t from = text.find_first_not_of(' ', at + title.size());
      std::size_t end = text.find('\n', at);
      if (from < end && end != std::string::npos &&
          std::isdigit(static_cast<unsigned char>(text[from])))
        text.replace(from, end - from, "MM/DD/YY  HH:MM");
    }
    return text;
  }

  void ExpectGolden(const std::string& text, const std::string& name) {
    // With ZEV_UPDATE_GOLDEN set to any value, the text overwrites the golden file and nothing is
    // compared, so this check passes.
    if (std::getenv("ZEV_UPDATE_GOLDEN") != nullptr) {
      test::WriteFile(Golden(name), text);
      return;
    }
    EXPECT_EQ(text, test::ReadFile(Golden(name))) << "differs from " << Golden(name);
  }

  test::ScratchDir dir_;
};

TEST_F(DdsBatch, SingleDirectory) {
  BatchRun run = Simulate({"fr/*.DDS"});
  EXPECT_EQ(run.code, 0) << run.console;
  ExpectGolden(run.report, "single.sum");
  ExpectGolden(run.console, "single.console");
  // No scratch file may remain in TMPDIR after the run.
  EXPECT_TRUE(test::ListNames(dir_ / "tmp").empty());
}

TEST_F(DdsBatch, ComparisonWithTheIdentityExport) {
  BatchRun run = Simulate({"fr/*.DDS", "en", "/S"});
  EXPECT_EQ(run.code, 9);  // the extra and the missing file
  ExpectGolden(run.report, "compare.sum");
  ExpectGolden(run.console, "compare.console");
  // Every record is paired and both halves of each row agree.
  std::istringstream lines(run.report);
  int rows = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find(" * ") == std::string::npos) continue;
    ++rows;
    const std::size_t half = line.size() / 2;
    EXPECT_EQ(line.substr(0, half), line.substr(half)) << line;
  }
  EXPECT_GT(rows, 100);
  EXPECT_EQ(run.report.find("*E*"), std::string::npos);
}

TEST_F(DdsBatch, RecordsThatDifferInTheirRowsAreNotPaired) {
  std::string source = test::DdsData("printer.dds");
  test::WriteFile(dir_ / "fr/ONE.DDS", source);
  // One more line at row 9 gives the record more rows.
  std::size_t last = source.rfind("     A          R ");
  std::string longer = source.substr(0, last) +
                       "     A                                  9  2'More'\n" + source.substr(last);
  test::WriteFile(dir_ / "en/ONE.DDS", longer);
  BatchRun run = Simulate({"fr/ONE.DDS", "en"});
  ExpectGolden(run.report, "unpaired.sum");
}

TEST_F(DdsBatch, KeepOptionUsesTheFixedNames) {
  BatchRun run = Simulate({"fr/*.DDS", "en", "/S", "/T", "/G"});
  EXPECT_EQ(run.code, 0) << run.console;
  // With /T the scratch files are kept under the fixed names DDSSMVOR.001 to .005 beside the
  // report, and the checks look for a marker in .003 and .001.
  EXPECT_EQ(test::ListNames(dir_ / "out"),
            (std::vector<std::string>{"DDSSMVOR.001", "DDSSMVOR.002", "DDSSMVOR.003",
                                      "DDSSMVOR.004", "DDSSMVOR.005", "NXDDSSIM.SUM"}));
  EXPECT_NE(test::ReadFile(dir_ / "out/DDSSMVOR.003").find("<RTMSR "), std::string::npos);
  EXPECT_NE(test::ReadFile(dir_ / "out/DDSSMVOR.001").find("*@SPANEL: "), std::string::npos);
  // Even with /T, TMPDIR stays empty: the kept files go to the report's directory.
  EXPECT_TRUE(test::ListNames(dir_ / "tmp").empty());
}

TEST_F(DdsBatch, SourceThatIsNoDdsSourceIsAnError) {
  test::WriteFile(dir_ / "fr/NOTDDS.DDS", "just some text\n");
  BatchRun run = Simulate({"fr/NOTDDS.DDS"});
  EXPECT_EQ(run.code, 9);
  // The file name is padded with blanks to a fixed column before its error count.
  EXPECT_NE(run.console.find("NOTDDS.DDS        1 errors"), std::string::npos) << run.console;
}

// The prepared source is written into the run's own scratch file, never
// removed and created again by name in the middle of the run.
TEST_F(DdsBatch, RefusedSourceLeavesTheScratchFilesInPlace) {
  test::WriteFile(dir_ / "fr/NOTDDS.DDS", "just some text\n");
  BatchRun run = Simulate({"fr/NOTDDS.DDS", "/T"});
  EXPECT_EQ(run.code, 9);
  // The refused source leaves exactly .001 and .003 besides the report, not all five.
  EXPECT_EQ(test::ListNames(dir_ / "out"),
            (std::vector<std::string>{"DDSSMVOR.001", "DDSSMVOR.003", "NXDDSSIM.SUM"}));
}

TEST_F(DdsBatch, UsageNamesTheListFile) {
  // With no arguments and no /O, the run prints its usage and exits with 99.
  BatchRun run = Simulate({}, false);
  EXPECT_EQ(run.code, 99);
  ExpectGolden(run.console, "usage.console");
}

TEST_F(DdsBatch, ListOfFilesSideBySide) {
  const std::string d = dir_.path();
  // The list mixes blank and tab separators, holds an empty line and names the missing
  // fr/GONE.DDS. The run still finishes with code 9 and writes a report.
  test::WriteFile(dir_ / "LIST.TXT", d + "/fr/DISPLAY.DDS " + d + "/en/DISPLAY.DDS\n" + d +
                                         "/fr/GONE.DDS " + d + "/en/DISPLAY.DDS\n\n" + d +
                                         "/fr/FRONLY.DDS " + d + "/en/FRONLY.DDS\n" + d +
                                         "/fr/SUB/DISPLAY.DDS\t" + d + "/en/SUB/DISPLAY.DDS\n");
  BatchRun run = Simulate({"@LIST.TXT"});
  EXPECT_EQ(run.code, 9);
  ExpectGolden(run.report, "list.sum");
  ExpectGolden(run.console, "list.console");
}

TEST_F(DdsBatch, ListOfFilesWithBlanksInsidePaths) {
  fs::create_directories(dir_ / "with blank");
  test::WriteFile(dir_ / "with blank/MY FILE.DDS", test::DdsData("printer.dds"));
  // The blanks after the one path are dropped while the blank inside it is kept, so the entry
  // names the file.
  test::WriteFile(dir_ / "LIST.TXT", dir_ / "with blank/MY FILE.DDS  \n");
  BatchRun run = Simulate({"@" + (dir_ / "LIST.TXT")});
  EXPECT_EQ(run.code, 0) << run.console;
  EXPECT_NE(run.report.find("blank/MY FILE.DDS\n===>>  Record:  "), std::string::npos);
}

TEST_F(DdsBatch, ListOfFilesFaultsEndTheRunBeforeTheReport) {
  const std::string d = dir_.path();
  struct Case {
    std::string list;  // null: no list file
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {d + "/fr/A.DDS " + d + "/en/A.DDS\n" + d + "/fr/B.DDS " + d + "/en/B.DDS\n" + d +
           "/fr/C.DDS\n",
       {"@LIST.TXT"},
       "  Each list-of-file record must have same number of entries.  Line: 3\n"},
      {"A.DDS B.DDS C.DDS\n",
       {"@LIST.TXT"},
       "  Each list-of-file record must have same number of entries.  Line: 1\n"},
      {"fr/A.DDS\n",
       {"@LIST.TXT"},
       "  File names contained in list-of-files must be fully qualified (/___).\n"},
      {d + "/fr/\n",
       {"@LIST.TXT"},
       "  File names contained in list-of-files must be fully qualified (/___).\n"},
      {d + "/fr/A.DDS\n",
       {"fr/*.DDS", "@LIST.TXT"},
       "  List-of-files cannot be specified along with 1st/2nd directories.\n"},
      {"\n  \n", {"@LIST.TXT"}, "  List-of-files file not found: LIST.TXT\n"},
      {"", {"@NOSUCH.TXT"}, "  List-of-files file not found: NOSUCH.TXT\n"},
  };
  for (const Case& c : cases) {
    // LIST.TXT is rewritten for each case, and the last case writes it empty but asks for
    // NOSUCH.TXT.
    test::WriteFile(dir_ / "LIST.TXT", c.list);
    BatchRun run = Simulate(c.args);
    EXPECT_EQ(run.code, 99) << c.list;
    EXPECT_EQ(run.console, c.message) << c.list;
    EXPECT_FALSE(fs::exists(dir_ / "out/NXDDSSIM.SUM"));
  }
}

TEST(DdsCorpus, EverySourceSimulates) {
  const std::string corpus = std::string(ZEV_SHARED_DIR) + "/corpus/dds";
  // The shared corpus is optional, so its absence skips the test.
  if (!fs::is_directory(corpus)) GTEST_SKIP() << corpus << " is absent";
  test::ScratchDir out;
  test::ScopedEnv tmp("TMPDIR", out.path().c_str());
  std::string report = out / "CORPUS.SUM";
  const char* argv[] = {"NXDDSSIM", nullptr, "/O", report.c_str()};
  std::string spec = corpus + "/*";
  // argv[1] is set only once spec exists, so the pointer refers to a live string, and argc 4
  // matches the array.
  argv[1] = spec.c_str();
  DdsBatchRenderer renderer;
  std::FILE* console = std::tmpfile();
  int code = simulators::RunBatch(4, argv, renderer, DdsBatchWords(), console);
  std::fclose(console);
  // Code 9 is accepted beside 0, provided the report holds at least one record.
  EXPECT_TRUE(code == 0 || code == 9) << code;
  EXPECT_NE(test::ReadFile(report).find("===>>  Record:  "), std::string::npos);
}

}  // namespace
}  // namespace zev::ddssim
