// The preview and the table of contents of the UIM exit, as a translator
// sees them through zevhost on a folder: golden texts for the panel around a
// segment (the cursor row, print panels, help modules, no panel) and for the
// entries of a document. ZEV_UPDATE_GOLDEN=1 writes the golden files.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "document_road.h"

namespace {

using zev::test::ReadFile;
using zev::test::Workbench;
using zev::test::WriteFile;

const std::string kData = ZEV_TEST_DATA_DIR "/uim/preview/";

void ExpectGolden(const std::string& text, const std::string& name) {
  if (std::getenv("ZEV_UPDATE_GOLDEN") != nullptr) {
    WriteFile(kData + name, text);
    return;
  }
  EXPECT_EQ(text, ReadFile(kData + name)) << "differs from " << kData + name;
}

class UimPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both languages in one single-byte code set, so that the documents
    // arrive as written.
    std::filesystem::create_directories(bench_.Scratch("bin"));
    WriteFile(bench_.Scratch("bin/VORNXXXX.CNV"),
              "; UIM VOR-819 VOR-850 VOR-1252 English(U.S.)\n"
              "; UIM VOR-819 VOR-850 VOR-1252 French(national)\n");
    ASSERT_EQ(Run({"folder", "create", "PV", "--markup", "VORNXUIM", "--source-lang",
                   "English(U.S.)", "--target-lang", "French(national)"})
                  .code,
              0);
    for (const char* document : {"panels.uim", "last.uim"}) {
      auto run = Run({"import", "PV", kData + document});
      ASSERT_EQ(run.code, 0) << run.err;
    }
  }

  zev::test::ZevhostRun Run(const std::vector<std::string>& args) { return bench_.Run(args); }

  Workbench bench_;
  const std::string path_ = bench_.Scratch("bin") + ":" + std::getenv("PATH");
  zev::test::ScopedEnv controlFileOnPath_{"PATH", path_.c_str()};
  zev::test::ScopedEnv codePage_{"ZEV_OEM_CP", "850"};
};

// Segments of panels.uim: 1 a comment before any panel, 3 the main panel's
// tag and title, 4 its text, 6 a panel of tags only, 8 a print panel, 10 its
// end tag, 11 a help module, 12 its text.
TEST_F(UimPreview, ShowsThePanelAroundTheSegment) {
  struct Case {
    const char* segment;
    const char* golden;
  };
  for (const Case& c : {Case{"4", "show-title-marked.txt"}, Case{"1", "show-no-panel.txt"},
                        Case{"6", "show-tags-only.txt"}, Case{"10", "show-print-panel.txt"},
                        Case{"12", "show-help.txt"}}) {
    auto run = Run({"show", "PV", "panels.uim", c.segment});
    EXPECT_EQ(run.code, 0) << run.err;
    ExpectGolden(run.out, c.golden);
  }
}

// A panel tag directly followed by another tag gives an entry with no text
// that leads to the tag; a document ending in a panel tag has its one entry.
TEST_F(UimPreview, ListsTheTableOfContents) {
  auto run = Run({"toc", "PV", "panels.uim"});
  EXPECT_EQ(run.code, 0) << run.err;
  ExpectGolden(run.out, "toc-panels.txt");
  run = Run({"toc", "PV", "last.uim"});
  EXPECT_EQ(run.code, 0) << run.err;
  // "%-1.90s" pads even an empty text to one blank.
  EXPECT_EQ(run.out, "    2  LAST" + std::string(30, ' ') + "\n1 entries\n");
}

// Names and texts of a document reach the terminal with their control
// characters escaped, in the preview and in the table of contents.
TEST_F(UimPreview, ControlCharactersAreShownEscaped) {
  const std::string source = bench_.Scratch("escape.uim");
  WriteFile(source,
            ":PNLGRP.\n:PANEL NAME=E\x1b]0;X\x07Y DEPTH=5.T\x1b[31mitle\n:EPANEL.\n:EPNLGRP.\n");
  ASSERT_EQ(Run({"import", "PV", source}).code, 0);
  for (const auto& args : {std::vector<std::string>{"toc", "PV", "escape.uim"},
                           std::vector<std::string>{"show", "PV", "escape.uim", "2"}}) {
    auto run = Run(args);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.find_first_of("\x1b\x07"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("E\\x1B]0;X\\x07Y"), std::string::npos) << run.out;
  }
}

// A panel group beside its own identity export: NXUIMSIM finds every panel
// on both sides, and each row of the listing is the same on the left and on
// the right.
TEST_F(UimPreview, IdentityExportSimulatesTheSame) {
  auto run = Run({"export", "PV", "panels.uim"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string folder = bench_.FolderPath("PV");
  const std::string report = bench_.Scratch("identity.sum");
  const std::string command = "'" + zev::test::ProgramDir() + "/NXUIMSIM' '" + folder +
                              "/SOURCE/panels.uim' '" + folder + "/TARGET/' /O '" + report +
                              "' >/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string listing = ReadFile(report);
  constexpr std::size_t kHalf = 106;
  int rows = 0;
  for (std::size_t at = 0, end; at < listing.size(); at = end + 1) {
    end = listing.find('\n', at);
    if (end == std::string::npos) end = listing.size();
    const std::string line = listing.substr(at, end - at);
    // The first panel's rule marks every fifth column across both halves.
    if (line.size() != 2 * kHalf || line.find("File:") != std::string::npos || line[0] == '@')
      continue;
    EXPECT_EQ(line.substr(0, kHalf), line.substr(kHalf));
    ++rows;
  }
  EXPECT_GT(rows, 20);
}

}  // namespace
