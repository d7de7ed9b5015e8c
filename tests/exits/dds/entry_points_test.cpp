// The exit as the host loads it: import, clean-up, check and export entry
// points with their files, flags and boxes.
#include <gtest/gtest.h>

#include <string>

#include "dds_test_support.h"
#include "segmented_cleanup.h"
#include "test_support.h"
#include "zev/exits/exit_contract.h"
#include "zev/exits/segment_markup.h"
#include "zev/platform/file_ops.h"

using namespace zev::test;

namespace {

// A record, one constant 'Name' and one blank constant of two spaces.
const char kSource[] =
    "     A          R REC\n"
    "     A                                  1  2'Name'\n"
    "     A                                  2  2'  '\n";

// A folder "DDS.F00" (English to German), a control file that turns
// conversion off on PATH, and temporary files in a directory of their own.
class DdsEntryPoints : public ::testing::Test {
 protected:
  // VORNXXXX.CNV goes into bin, which path_ points PATH to.
  void SetUp() override {
    ASSERT_TRUE(MakeTestFolder(folder_));
    zev::platform::MakeDirectories(root_ / "bin");
    zev::platform::MakeDirectories(root_ / "tmp");
    WriteFile(root_ / "bin/VORNXXXX.CNV", "DDS * * *\n");
  }

  std::string Doc(const std::string& directory) const {
    return folder_ + "/" + directory + "/rec.dds";
  }

  // Each helper below calls an entry point looked up by name in the loaded exit, passing "IMPORT"
  // where the mode applies and null for the rest.
  int32_t PostSeg(const std::string& source, const std::string& target, ZEVHWND window = nullptr) {
    return exit_.Entry<ZevPostSeg2Fn>("ZEVPOSTSEG2")(nullptr, "IMPORT", nullptr, source.c_str(),
                                                     target.c_str(), 0, window, nullptr);
  }
  int32_t PostTm(const std::string& target) {
    return exit_.Entry<ZevPostTm2Fn>("ZEVPOSTTM2")(nullptr, "IMPORT", nullptr, nullptr,
                                                   target.c_str(), 0, 0, 0, 0, nullptr, 0);
  }
  int32_t Check(const std::string& source, const std::string& target, int32_t flag = 1) {
    return exit_.Entry<ZevCheckSegFn>("ZEVCHECKSEG")(source.c_str(), nullptr, target.c_str(), 0,
                                                     flag);
  }
  int32_t PostUnseg(const std::string& path) {
    return exit_.Entry<ZevPostUnseg2Fn>("ZEVPOSTUNSEG2")(nullptr, nullptr, nullptr, path.c_str(), 0,
                                                         nullptr);
  }

  ScratchDir root_;
  std::string folder_ = root_ / "DDS.F00";
  // Members are built in declaration order, so PATH and TMPDIR already point into root_ when exit_
  // is constructed.
  ScopedEnv path_{"PATH", (root_ / "bin").c_str()};
  ScopedEnv tmp_{"TMPDIR", (root_ / "tmp").c_str()};
  ExitLibrary exit_{"vornxdds"};
};

TEST_F(DdsEntryPoints, ImportSegmentsTheSourceCompletely) {
  WriteFile(Doc("SOURCE"), kSource);
  HostRecorder host;
  // The address of dummy serves only as a non-null window, so that progress is reported; the
  // sliders must run from 0 to 100.
  int dummy = 0;
  PreSegResult r =
      CallPreSeg2(exit_, Doc("SOURCE"), nullptr, "IMPORT", reinterpret_cast<ZEVHWND>(&dummy));
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.noSegmentFlag, 1);
  EXPECT_EQ(r.produced, PrepareText(kSource));
  ASSERT_FALSE(host.sliders().empty());
  EXPECT_EQ(host.sliders().front().percent, 0);
  EXPECT_EQ(host.sliders().back().percent, 100);
  // The first-generation form does the same, without progress.
  std::int32_t flag = -1;
  char output[kZevMaxPath] = {};
  EXPECT_EQ(exit_.Entry<ZevPreSegFn>("ZEVPRESEG")(nullptr, "IMPORT", nullptr, Doc("SOURCE").c_str(),
                                                  output, &flag),
            1);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(ReadFile(output), r.produced);
  zev::platform::RemoveFile(output);
  // Nothing is left behind in the temporary directory.
  EXPECT_TRUE(ListNames(root_ / "tmp").empty());
}

TEST_F(DdsEntryPoints, SourceWithoutRecordsIsRefused) {
  WriteFile(Doc("SOURCE"), "Not a DDS source\n");
  BoxRecorder boxes;
  PreSegResult r = CallPreSeg2(exit_, Doc("SOURCE"));
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.outputPath, "");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  // The box title and text must match exactly, wording included.
  EXPECT_EQ(boxes.boxes()[0].title, "Invalid DDS Source");
  EXPECT_EQ(boxes.boxes()[0].text, "File does not contains DDS source.  Analysis terminated.");
  EXPECT_TRUE(ListNames(root_ / "tmp").empty());
}

TEST_F(DdsEntryPoints, SourceHoldingTheExitsTagsIsRefused) {
  // The export would take the text for a field tag and join the lines after it.
  WriteFile(Doc("SOURCE"), std::string(kSource) + "     A          K KEY      <RTMS C  DESCEND\n");
  BoxRecorder boxes;
  PreSegResult r = CallPreSeg2(exit_, Doc("SOURCE"));
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.outputPath, "");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].title, "Invalid DDS Source");
  EXPECT_EQ(boxes.boxes()[0].text,
            "Line 4 holds the text \"<RTMS\", which the exit uses for its own tags.  Analysis "
            "terminated.");
  EXPECT_TRUE(ListNames(root_ / "tmp").empty());
}

TEST_F(DdsEntryPoints, SimplifiedChineseReadsTheYuanSign) {
  std::string chinese = root_ / "CHS.F00";
  // The folder's source and target languages are given to MakeTestFolder, and the source lies in
  // its SOURCE directory.
  ASSERT_TRUE(MakeTestFolder(chinese, "English(U.S.)", "Chinese(simpl.)"));
  std::string path = chinese + "/SOURCE/price.dds";
  WriteFile(path,
            "     A          R REC\n     A                                  1  2'Price &YUAN.5'\n");
  PreSegResult r = CallPreSeg2(exit_, path);
  ASSERT_EQ(r.result, 1);
  // The sign counts one byte and comes back as the placeholder.
  EXPECT_NE(r.produced.find("<RTMS SN000100200080"), std::string::npos) << r.produced;
  EXPECT_NE(r.produced.find(":qff n=6.Price &yuan.5:eqff."), std::string::npos) << r.produced;
}

TEST_F(DdsEntryPoints, CleanUpAfterSegmentationAndTheAnalysisFlag) {
  std::string tagged = PrepareText(kSource);
  WriteFile(Doc("SSOURCE"), tagged);
  WriteFile(Doc("STARGET"), tagged);
  // bTMAnalysis is data exported by the exit. PostSeg sets it to 1 and PostTm sets it back to 0.
  std::int32_t* analysis = exit_.Data("bTMAnalysis");
  ASSERT_NE(analysis, nullptr);
  EXPECT_EQ(*analysis, 0);
  EXPECT_EQ(PostSeg(Doc("SSOURCE"), Doc("STARGET")), 1);
  EXPECT_EQ(*analysis, 1);
  // The segmented source stays as it was; only the segmented target is cleaned.
  EXPECT_EQ(ReadFile(Doc("SSOURCE")), tagged);
  EXPECT_EQ(ReadFile(Doc("STARGET")), CleanedTarget(tagged));
  EXPECT_EQ(ReadFile(Doc("STARGET")).find("<RTMSB"), std::string::npos);
  // While the host analyses, every text passes.
  BoxRecorder boxes;
  std::string field = "<RTMS SN000100200040004\n>Name";
  EXPECT_EQ(Check(field, "far too long a text"), 1);
  EXPECT_EQ(PostTm(Doc("STARGET")), 1);
  EXPECT_EQ(*analysis, 0);
  // With analysis off, a check flag of 0 still passes without a box. Only flag 1 refuses the long
  // text, with exactly one box.
  EXPECT_EQ(Check(field, "far too long a text", 0), 1);
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(Check(field, "far too long a text"), 0);
  EXPECT_EQ(boxes.boxes().size(), 1u);
}

TEST_F(DdsEntryPoints, ExportMarksRebuildsAndConverts) {
  // Only the text "Name" is translated, to "Nom"; every other text passes through unchanged.
  std::string target =
      TranslateTexts(CleanedTarget(PrepareText(kSource)),
                     [](const std::string& t) { return t == "Name" ? std::string("Nom") : t; });
  WriteFile(Doc("STARGET"), target);
  char output[kZevMaxPath] = {};
  std::int32_t done = -1;
  ASSERT_EQ(exit_.Entry<ZevPreUnseg2Fn>("ZEVPREUNSEG2")(
                nullptr, nullptr, nullptr, Doc("STARGET").c_str(), output, 0, &done, nullptr),
            1);
  // PreUnseg2 leaves the done flag at 0 and writes the marked file, whose end tag follows the
  // text.
  EXPECT_EQ(done, 0);
  std::string marked = ReadFile(output);
  zev::platform::RemoveFile(output);
  EXPECT_NE(marked.find(":qfn n=7.</RTMS>'"), std::string::npos) << marked;

  // UnsegmentText stands in for the host before PostUnseg rebuilds the file in place. "Nom" is
  // padded with a blank to the 4 bytes that "Name" took.
  WriteFile(Doc("TARGET"), zev::exits::UnsegmentText(marked));
  EXPECT_EQ(PostUnseg(Doc("TARGET")), 1);
  EXPECT_EQ(ReadFile(Doc("TARGET")),
            "     A          R REC\n"
            "     A                                  1  2'Nom '\n"
            "     A                                  2  2'  '\n");
  EXPECT_TRUE(ListNames(root_ / "tmp").empty());
}

TEST_F(DdsEntryPoints, ExportOutsideTheFolderFailsAndKeepsTheFile) {
  std::string elsewhere = root_ / "rec.dds";
  // A file outside the test folder cannot be converted, so it must stay exactly as written.
  std::string content = "     A          R REC\n<RTMS SN000100200040004 >Nom</RTMS>\n";
  WriteFile(elsewhere, content);
  BoxRecorder boxes;
  EXPECT_EQ(PostUnseg(elsewhere), 0);
  EXPECT_EQ(ReadFile(elsewhere), content);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].title, "Conversion Failed");
  EXPECT_EQ(boxes.boxes()[0].text, "Code page conversion failed.  Export is terminated.");
}

TEST_F(DdsEntryPoints, PreUnsegFailsWhenATextNeverEnds) {
  WriteFile(Doc("STARGET"), ":qfn n=1.  '<RTMS SN000100200040004\n>:eqfn.:qff n=2.Name");
  // The output starts as "untouched" to show that the failed call clears it.
  char output[kZevMaxPath] = "untouched";
  std::int32_t done = -1;
  BoxRecorder boxes;
  EXPECT_EQ(exit_.Entry<ZevPreUnseg2Fn>("ZEVPREUNSEG2")(
                nullptr, nullptr, nullptr, Doc("STARGET").c_str(), output, 0, &done, nullptr),
            0);
  EXPECT_STREQ(output, "");
  EXPECT_TRUE(ListNames(root_ / "tmp").empty());
}

// Each tag gets the next number from a counter that starts at 0. "N=" is written back as "n="
// while the tag name keeps its case. A line without tags is left alone even though it holds
// "n=5.".
TEST(Renumbering, SegmentsCountFromOneInFileOrder) {
  struct {
    const char* line;
    const char* renumbered;
  } cases[] = {
      {":qfn n=7.a:eqfn.:qff n=9.b:eqff.", ":qfn n=1.a:eqfn.:qff n=2.b:eqff."},
      {":QFN N=3.<RTMSR D0001>", ":QFN n=1.<RTMSR D0001>"},
      {"no tags here n=5.", "no tags here n=5."},
  };
  for (const auto& c : cases) {
    std::string line = c.line;
    unsigned counter = 0;
    zev::dds::RenumberLine(&line, &counter);
    EXPECT_EQ(line, c.renumbered);
  }
}

}  // namespace
