// The exit as the host loads it: exports, import and export entry points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "test_support.h"
#include "uim_test_support.h"
#include "zev/platform/file_ops.h"

using zev::test::BoxRecorder;
using zev::test::HostRecorder;
using zev::test::ReadFile;
using zev::test::ScratchDir;
using zev::test::UimData;
using zev::test::WriteFile;

namespace {

class UimEntryPoints : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* dir : {"SOURCE", "TARGET", "SSOURCE", "STARGET", "PROPERTY"})
      zev::platform::MakeDirectories(folder_ + "/" + dir);
  }

  // Runs ZEVPRESEG2 and returns the produced text; `result` gets its result.
  std::string Import(const std::string& path, const char* mode, int32_t* result,
                     ZEVHWND window = nullptr) {
    char output[kZevMaxPath] = "untouched";
    int32_t noSegment = -1;
    *result = exit_.Entry<ZevPreSeg2Fn>("ZEVPRESEG2")(nullptr, mode, nullptr, path.c_str(), output,
                                                      &noSegment, window, nullptr);
    if (*result == 0) {
      EXPECT_STREQ(output, "");
      return {};
    }
    EXPECT_EQ(noSegment, 0);
    EXPECT_NE(output[0], '\0');
    std::string produced = ReadFile(output);
    std::remove(output);
    return produced;
  }

  int32_t Export(const std::string& path) {
    return exit_.Entry<ZevPostUnseg2Fn>("ZEVPOSTUNSEG2")(nullptr, nullptr, nullptr, path.c_str(), 0,
                                                         nullptr);
  }

  ScratchDir root_;
  std::string folder_ = root_ / "ORDERS.F00";
  zev::test::UimExit exit_;
};

TEST_F(UimEntryPoints, ExportsWhatTheHostLooksUp) {
  for (const char* name :
       {"ZEVPRESEG", "ZEVPRESEG2", "ZEVPOSTSEG", "ZEVPOSTSEG2", "ZEVPOSTTM", "ZEVPOSTTM2",
        "ZEVPREUNSEG", "ZEVPREUNSEG2", "ZEVPOSTUNSEG", "ZEVPOSTUNSEG2", "ZEVCHECKSEG"})
    EXPECT_NE(exit_.library().Symbol(name), nullptr) << name;
  EXPECT_NE(exit_.Data("bDebug"), nullptr);
  EXPECT_EQ(*exit_.Data("bDebug"), 0);
  EXPECT_NE(exit_.Data("bTMAnalysis"), nullptr);

  char output[kZevMaxPath] = "untouched";
  int32_t done = -1;
  EXPECT_EQ(
      exit_.Entry<ZevPreUnsegFn>("ZEVPREUNSEG")(nullptr, nullptr, nullptr, "seg", output, 0, &done),
      1);
  EXPECT_STREQ(output, "untouched");
  EXPECT_EQ(done, -1);
}

TEST_F(UimEntryPoints, ImportPreparesTheSourceWithProgress) {
  std::string source = folder_ + "/SOURCE/orders.uim";
  WriteFile(source, UimData("orders.uim"));
  HostRecorder host;
  int32_t result = 0;
  ZEVHWND window = reinterpret_cast<ZEVHWND>(static_cast<intptr_t>(5));
  EXPECT_EQ(Import(source, "", &result, window), UimData("orders.prepared.uim"));
  EXPECT_EQ(result, 1);
  ASSERT_GE(host.sliders().size(), 3u);
  EXPECT_EQ(host.sliders().front().percent, 0);
  EXPECT_EQ(host.sliders().back().percent, 100);
  for (std::size_t i = 1; i < host.sliders().size(); ++i)
    EXPECT_GE(host.sliders()[i].percent, host.sliders()[i - 1].percent);

  HostRecorder quiet;
  char output[kZevMaxPath] = {};
  int32_t noSegment = -1;
  EXPECT_EQ(exit_.Entry<ZevPreSegFn>("ZEVPRESEG")(nullptr, "", nullptr, source.c_str(), output,
                                                  &noSegment),
            1);
  EXPECT_EQ(ReadFile(output), UimData("orders.prepared.uim"));
  std::remove(output);
  EXPECT_TRUE(quiet.sliders().empty());
}

TEST_F(UimEntryPoints, ImportOfAMissingSourceStillReturnsOne) {
  int32_t result = 0;
  EXPECT_EQ(Import(folder_ + "/SOURCE/missing.uim", "", &result), "");
  EXPECT_EQ(result, 1);
}

TEST_F(UimEntryPoints, ExportRewritesTheFileInItsFolder) {
  std::string target = folder_ + "/TARGET/orders.uim";
  WriteFile(target, ".Period\n5 &YUAN.\n");
  EXPECT_EQ(Export(target), 1);
  EXPECT_EQ(ReadFile(target), " .Period\n5 \x80\n");
}

TEST_F(UimEntryPoints, ExportOutsideSourceAndTargetFailsAndLeavesTheFile) {
  std::string elsewhere = root_ / "orders.uim";
  WriteFile(elsewhere, ".Period\n");
  BoxRecorder boxes;
  EXPECT_EQ(Export(elsewhere), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].title, "Conversion Failed");
  EXPECT_EQ(boxes.boxes()[0].text, "Code page conversion failed.  Export is terminated.");
  EXPECT_EQ(ReadFile(elsewhere), ".Period\n");
  EXPECT_EQ(zev::test::ListNames(root_.path()),
            (std::vector<std::string>{"ORDERS.F00", "orders.uim"}));

  BoxRecorder silent;
  EXPECT_EQ(Export(folder_ + "/TARGET/missing.uim"), 0);
  std::string target = folder_ + "/TARGET/orders.uim";
  WriteFile(target, ".Period\n");
  {
    zev::test::DescriptorExhauster noDescriptors;
    EXPECT_EQ(Export(target), 0);
  }
  EXPECT_EQ(ReadFile(target), ".Period\n");
  EXPECT_TRUE(silent.boxes().empty()) << "files that cannot be had fail without a box";
}

}  // namespace
