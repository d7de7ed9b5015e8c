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

// A folder "ORDERS.F00" with English source and German target, the
// conversion control file in a directory on PATH, and temporary files in a
// directory of their own.
class UimEntryPoints : public ::testing::Test {
 protected:
  void SetUp() override {
    // MakeTestFolder creates the ORDERS.F00 folder. bin receives the control file and is put on
    // PATH, and tmp becomes TMPDIR so each test can check that no work file is left.
    ASSERT_TRUE(zev::test::MakeTestFolder(folder_));
    zev::platform::MakeDirectories(root_ / "bin");
    zev::platform::MakeDirectories(root_ / "tmp");
    // English documents in code page 437 on the workbench and ISO 8859-1 in
    // files; German ones in 850 and 1252.
    Control(
        "; UIM panel groups\n"
        "; UIM VOR-037 VOR-437 VOR-819 English(U.S.)\n"
        "; UIM VOR-273 VOR-850 VOR-1252 German(national)\n");
  }

  // Each "; UIM" line names three code pages and a language. Rewriting or removing this file
  // changes every later conversion.
  void Control(const std::string& content) { WriteFile(root_ / "bin/VORNXXXX.CNV", content); }

  // Runs ZEVPRESEG2 and returns the produced text; `result` gets its result.
  std::string Import(const std::string& path, const char* mode, int32_t* result,
                     ZEVHWND window = nullptr) {
    // A zero result means failure and must name no output. Any other result must name a produced
    // file and leave noSegmentFlag at 0, so that the host segments it.
    zev::test::PreSegResult r = zev::test::CallPreSeg2(exit_, path, nullptr, mode, window);
    *result = r.result;
    if (*result == 0) {
      EXPECT_EQ(r.outputPath, "");
      return {};
    }
    EXPECT_EQ(r.noSegmentFlag, 0);
    EXPECT_NE(r.outputPath, "");
    return r.produced;
  }

  int32_t Export(const std::string& path) {
    // The return value is the exit's success flag: 1 when the file was rewritten and converted in
    // place, 0 when it failed.
    return exit_.Entry<ZevPostUnseg2Fn>("ZEVPOSTUNSEG2")(nullptr, nullptr, nullptr, path.c_str(), 0,
                                                         nullptr);
  }

  // Members are initialised in declaration order, so root_ must come before folder_, the PATH and
  // TMPDIR values built from it, and exit_, which is loaded after both variables are set.
  ScratchDir root_;
  std::string folder_ = root_ / "ORDERS.F00";
  zev::test::ScopedEnv path_{"PATH", (root_ / "bin").c_str()};
  zev::test::ScopedEnv tmp_{"TMPDIR", (root_ / "tmp").c_str()};
  zev::test::ExitLibrary exit_{"vornxuim"};
};

TEST_F(UimEntryPoints, ExportsWhatTheHostLooksUp) {
  // Every entry point the host looks up must be exported, including ones the UIM exit has no work
  // for.
  for (const char* name :
       {"ZEVPRESEG", "ZEVPRESEG2", "ZEVPOSTSEG", "ZEVPOSTSEG2", "ZEVPOSTTM", "ZEVPOSTTM2",
        "ZEVPREUNSEG", "ZEVPREUNSEG2", "ZEVPOSTUNSEG", "ZEVPOSTUNSEG2", "ZEVCHECKSEG"})
    EXPECT_NE(exit_.library().Symbol(name), nullptr) << name;
  EXPECT_NE(exit_.Data("bDebug"), nullptr);
  EXPECT_EQ(*exit_.Data("bDebug"), 0);
  EXPECT_NE(exit_.Data("bTMAnalysis"), nullptr);

  // The sentinel values show that ZEVPREUNSEG reports success without writing the output path or
  // the done flag.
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
  // HostRecorder collects the progress reports made while it exists. The non-null window lets the
  // import report at least three steps, from 0 to 100 percent, never going back.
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

  // The older ZEVPRESEG entry point takes no window, so it makes no progress reports. It fills the
  // output buffer with the produced path, and the test removes that file itself.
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

TEST_F(UimEntryPoints, ImportOfAMissingSourceFailsWithABox) {
  BoxRecorder boxes;
  int32_t result = 1;
  std::string missing = folder_ + "/SOURCE/missing.uim";
  // The default result of 1 makes the check that import set it to 0 meaningful.
  EXPECT_EQ(Import(missing, "", &result), "");
  EXPECT_EQ(result, 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].title, "UIM Import");
  // The box text joins a fixed explanation, a blank line and the system error with the path that
  // failed to open.
  EXPECT_EQ(boxes.boxes()[0].text,
            "The UIM source could not be prepared for translation.\n\n"
            "No such file or directory opening " +
                missing + ".");
  // A failed import leaves no half-written work file in TMPDIR.
  EXPECT_TRUE(zev::test::ListNames(root_ / "tmp").empty());
}

TEST_F(UimEntryPoints, ImportConvertsByModeAndPath) {
  // "\xd8" (O with stroke in ISO 8859-1) is 0x9D in 850 and missing in 437.
  struct Case {
    const char* name;
    const char* mode;
    std::string prepared;
  } cases[] = {
      {"orders.uim", "IMPORT", ":PANEL NAME= p.\n\x9d\n"},  // source text: 819 > 037 > 850
      {"orders.uim", "", ":PANEL NAME= p.\n\xd8\n"},        // taken unchanged
      {"$$ITMS$1.uim", "", ":PANEL NAME= p.\n\x9d\n"},      // source text
      {"$$ITMT$1.uim", "", ":PANEL NAME= p.\n?\n"},         // target text: 819 > 437
  };
  for (const Case& c : cases) {
    std::string source = folder_ + "/SOURCE/" + c.name;
    WriteFile(source, ":PANEL NAME = p .\n\xd8\n");
    BoxRecorder boxes;
    int32_t result = 0;
    EXPECT_EQ(Import(source, c.mode, &result), c.prepared) << c.name << " " << c.mode;
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(boxes.boxes().empty());
  }
  EXPECT_TRUE(zev::test::ListNames(root_ / "tmp").empty()) << "work files are gone";
}

TEST_F(UimEntryPoints, ExportRewritesAndConvertsByTheFilesDirectory) {
  // 0x9D is the yen sign in 437 and O with stroke in 850.
  const std::string translated = ".Period\n\x9d   \n";
  struct Case {
    std::string path;
    std::string exported;
  } cases[] = {
      {folder_ + "/SOURCE/orders.uim", " .Period\n\xa5\n"},  // source: 437 > 819
      {folder_ + "/TARGET/orders.uim", " .Period\n\xd8\n"},  // translation: 850 > 1252
      // where the host exports the source document again
      {folder_ + "/SOURCE.EXP/orders.uim", " .Period\n\xa5\n"},
  };
  zev::platform::MakeDirectories(folder_ + "/SOURCE.EXP");
  for (const Case& c : cases) {
    WriteFile(c.path, translated);
    BoxRecorder boxes;
    EXPECT_EQ(Export(c.path), 1) << c.path;
    EXPECT_EQ(ReadFile(c.path), c.exported) << c.path;
    EXPECT_TRUE(boxes.boxes().empty());
  }
  EXPECT_TRUE(zev::test::ListNames(root_ / "tmp").empty());
}

TEST_F(UimEntryPoints, FailedConversionsStopImportAndExport) {
  // Without the control file no code pages can be found. Import fails after one box, and export
  // shows the control file box and then the conversion failure.
  zev::platform::RemoveFile(root_ / "bin/VORNXXXX.CNV");
  std::string source = folder_ + "/SOURCE/orders.uim";
  WriteFile(source, ":PANEL NAME=p.\n");
  {
    BoxRecorder boxes;
    int32_t result = 1;
    Import(source, "IMPORT", &result);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, "Conversion Control File Failure");
  }
  std::string target = folder_ + "/TARGET/orders.uim";
  WriteFile(target, ".Period\n");
  {
    BoxRecorder boxes;
    EXPECT_EQ(Export(target), 0);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].title, "Conversion Control File Failure");
    EXPECT_EQ(boxes.boxes()[1].title, "Conversion Failed");
    EXPECT_EQ(boxes.boxes()[1].text, "Code page conversion failed.  Export is terminated.");
  }
  // The failed export leaves the host's file byte for byte as it was.
  EXPECT_EQ(ReadFile(target), ".Period\n");
  EXPECT_TRUE(zev::test::ListNames(root_ / "tmp").empty()) << "no produced or work file is left";
}

TEST_F(UimEntryPoints, ExportOutsideSourceAndTargetFailsAndLeavesTheFile) {
  // A file outside SOURCE and TARGET matches no language, so the export gives up before rewriting
  // it.
  std::string elsewhere = root_ / "orders.uim";
  WriteFile(elsewhere, ".Period\n");
  BoxRecorder boxes;
  EXPECT_EQ(Export(elsewhere), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].title, "Conversion Failed");
  EXPECT_EQ(boxes.boxes()[0].text, "Code page conversion failed.  Export is terminated.");
  EXPECT_EQ(ReadFile(elsewhere), ".Period\n");
  EXPECT_TRUE(zev::test::ListNames(root_ / "tmp").empty());

  // Files that cannot be had fail with a box that says why.
  BoxRecorder told;
  std::string missing = folder_ + "/TARGET/missing.uim";
  EXPECT_EQ(Export(missing), 0);
  std::string target = folder_ + "/TARGET/orders.uim";
  WriteFile(target, ".Period\n");
  {
    // While the exhauster holds every free descriptor, opening the target fails, and the second
    // box carries the system's "Too many open files" text.
    zev::test::DescriptorExhauster noDescriptors;
    EXPECT_EQ(Export(target), 0);
  }
  EXPECT_EQ(ReadFile(target), ".Period\n");
  ASSERT_EQ(told.boxes().size(), 2u);
  EXPECT_EQ(told.boxes()[0].title, "UIM Export");
  EXPECT_EQ(told.boxes()[0].text,
            "The exported UIM file could not be rewritten; it is left as the host wrote it.\n\n"
            "No such file or directory opening " +
                missing + ".");
  EXPECT_NE(told.boxes()[1].text.find("Too many open files"), std::string::npos)
      << told.boxes()[1].text;
}

}  // namespace
