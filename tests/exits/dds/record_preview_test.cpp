// The preview and the table of contents of the DDS exit, as a translator
// sees them through zevhost on a folder: golden texts for the record around
// a segment (the cursor items, items shown apart, no record, a record
// without fields) and for the entries of a document. ZEV_UPDATE_GOLDEN=1
// writes the golden files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "document_road.h"
#include "zev/ddssim/dds_batch.h"

namespace {

using zev::test::ReadFile;
using zev::test::WriteFile;

const std::string kData = ZEV_TEST_DATA_DIR "/ddssim/preview/";

void ExpectGolden(const std::string& text, const std::string& name) {
  if (std::getenv("ZEV_UPDATE_GOLDEN") != nullptr) {
    WriteFile(kData + name, text);
    return;
  }
  EXPECT_EQ(text, ReadFile(kData + name)) << "differs from " << kData + name;
}

class DdsPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(bench_.Scratch("bin"));
    WriteFile(bench_.Scratch("bin/VORNXXXX.CNV"),
              "; DDS VOR-819 VOR-850 VOR-1252 English(U.S.)\n"
              "; DDS VOR-819 VOR-850 VOR-1252 French(national)\n");
    ASSERT_EQ(Run({"folder", "create", "DV", "--markup", "VORNXDDS", "--source-lang",
                   "English(U.S.)", "--target-lang", "French(national)"})
                  .code,
              0);
    auto run = Run({"import", "DV", kData + "records.dds"});
    ASSERT_EQ(run.code, 0) << run.err;
  }

  zev::test::ZevhostRun Run(const std::vector<std::string>& args) { return bench_.Run(args); }

  zev::test::Workbench bench_;
  const std::string path_ = bench_.Scratch("bin") + ":" + std::getenv("PATH");
  zev::test::ScopedEnv controlFileOnPath_{"PATH", path_.c_str()};
  zev::test::ScopedEnv codePage_{"ZEV_OEM_CP", "850"};
};

// Segments of records.dds: 1 the file's first lines, 9 the text "Name . .
// :" of FIRST, 17 the name of FIELDSONLY, 33 the text "Over" of OVERLAP.
TEST_F(DdsPreview, ShowsTheRecordAroundTheSegment) {
  struct Case {
    const char* segment;
    const char* golden;
  };
  for (const Case& c : {Case{"9", "show-cursor.txt"}, Case{"1", "show-no-record.txt"},
                        Case{"17", "show-fields-only.txt"}, Case{"33", "show-apart.txt"}}) {
    auto run = Run({"show", "DV", "records.dds", c.segment});
    EXPECT_EQ(run.code, 0) << run.err;
    ExpectGolden(run.out, c.golden);
  }
}

// Three records give three entries; the record without texts leads to its
// name.
TEST_F(DdsPreview, ListsTheTableOfContents) {
  auto run = Run({"toc", "DV", "records.dds"});
  EXPECT_EQ(run.code, 0) << run.err;
  ExpectGolden(run.out, "toc.txt");
}

TEST_F(DdsPreview, QuotesFromTheSettingsFile) {
  WriteFile(bench_.Scratch("bin/VORNXXXX.SIM"), "DDSQUOTES=YES\n");
  auto run = Run({"show", "DV", "records.dds", "9"});
  EXPECT_NE(run.out.find("'<COLOR=9,15>Name . . :</COLOR>'"), std::string::npos) << run.out;
}

// NXDDSSIM on the folder: its documents are tagged already; with /U only
// the records with segments not yet translated are simulated.
TEST_F(DdsPreview, BatchSimulatesTheFolderDocuments) {
  zev::test::ScopedEnv root("ZEV_ROOT", bench_.root().c_str());
  zev::test::ScopedEnv tmp("TMPDIR", bench_.Scratch("").c_str());
  const std::string report = bench_.Scratch("FOLDER.SUM");
  for (bool updated : {false, true}) {
    std::vector<const char*> argv{"NXDDSSIM", "*.DDS", "/F", "DV", "/O", report.c_str()};
    if (updated) argv.push_back("/U");
    std::FILE* console = std::tmpfile();
    zev::ddssim::DdsBatchRenderer renderer;
    int code = zev::simulators::RunBatch(static_cast<int>(argv.size()), argv.data(), renderer,
                                         zev::ddssim::DdsBatchWords(), console);
    std::fclose(console);
    EXPECT_EQ(code, 0);
    std::string text = ReadFile(report);
    EXPECT_NE(text.find("===>>  File:    records.dds"), std::string::npos) << text;
    EXPECT_NE(text.find("===>>  Record:  FIRST"), std::string::npos);
    EXPECT_NE(text.find("===>>  Record:  OVERLAP"), std::string::npos);
    EXPECT_EQ(text.find("===>>  Record:  FIELDSONLY") == std::string::npos, updated);
  }
}

}  // namespace
