// Real documents of every markup the suite has an exit for, taken through
// zevhost from import to exported translation and compared with golden files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "document_road.h"

using zev::test::DocumentRoad;
using zev::test::Workbench;

namespace {

const std::string kRoads = ZEV_TEST_DATA_DIR "/host/road";
const std::string kSamples = ZEV_SAMPLES_DIR;

// The road of a bundled sample and its bundled German translation; the golden
// files lie in their own directory of the test data.
DocumentRoad Road(const std::string& markup, const std::string& sample, const std::string& golden) {
  DocumentRoad road;
  road.markup = markup;
  road.sample = kSamples + "/" + sample;
  road.translation = kSamples + "/" + sample + ".de.xlf";
  road.golden = kRoads + "/" + golden;
  return road;
}

}  // namespace

// A binary CDB file: the translated texts come back with new length bytes,
// everything else byte for byte.
TEST(ExitRoad, CdbFile) {
  Workbench bench;
  zev::test::RunDocumentRoad(bench, Road("VORNXCDB", "settings.cdb", "cdb"));
}

// A UIM panel group: converted through the code sets of the control file,
// prepared, segmented by the host, translated (a too-wide column heading is
// refused and stays in English) and exported back to the target's code set.
TEST(ExitRoad, UimPanelGroup) {
  std::string path = kSamples + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  zev::test::ScopedEnv controlFileOnPath("PATH", path.c_str());
  zev::test::ScopedEnv workbenchCodePage("ZEV_OEM_CP", "850");
  Workbench bench;
  DocumentRoad road = Road("VORNXUIM", "orders.uim", "uim");
  road.translateExitCode = 3;
  zev::test::RunDocumentRoad(bench, road);
}

// An XPG4 catalogue, segmented by its exit: translations with typed quotes
// come back escaped, a translation broken over two lines gets its line
// continuation, and the catalogue stays one gencat compiles.
TEST(ExitRoad, Xpg4Catalogue) {
  Workbench bench;
  zev::test::RunDocumentRoad(bench, Road("VORXPG4", "messages.msg", "xpg4"));
}

// A key-line message file: continuation lines reach the translator without
// their indentation and get it back at export, a translator's line too.
TEST(ExitRoad, KeyLineMessageFile) {
  Workbench bench;
  zev::test::RunDocumentRoad(bench, Road("VORVAMSG", "orders.txt", "vamsg"));
}

// The source document exported again (export --source, into SOURCE.EXP) by
// every markup's exit, in the source's own form: the sample itself for the
// binary and key-line files, the prepared or re-joined source for the others.
TEST(ExitRoad, SourceExportOfEverySample) {
  std::string path = kSamples + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  zev::test::ScopedEnv controlFileOnPath("PATH", path.c_str());
  zev::test::ScopedEnv workbenchCodePage("ZEV_OEM_CP", "850");
  const char* update = std::getenv("ZEV_UPDATE_GOLDEN");
  struct Sample {
    const char* markup;
    const char* file;
    const char* golden;
  } samples[] = {{"VORNXCDB", "settings.cdb", "cdb"},
                 {"VORNXUIM", "orders.uim", "uim"},
                 {"VORXPG4", "messages.msg", "xpg4"},
                 {"VORVAMSG", "orders.txt", "vamsg"}};
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.markup);
    Workbench bench;
    ASSERT_EQ(bench
                  .Run({"folder", "create", "SRC", "--source-lang", "English(U.S.)",
                        "--target-lang", "German(national)"})
                  .code,
              0);
    zev::test::ZevhostRun r =
        bench.Run({"import", "SRC", kSamples + "/" + s.file, "--markup", s.markup});
    ASSERT_EQ(r.code, 0) << r.err;
    r = bench.Run({"export", "SRC", s.file, "--source"});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    std::string exported = zev::test::ReadFile(bench.FolderPath("SRC") + "/SOURCE.EXP/" + s.file);
    std::string golden = kRoads + "/" + s.golden + "/SOURCE.EXP";
    if (update != nullptr && std::string(update) == "1")
      zev::test::WriteFile(golden, exported);
    else
      EXPECT_EQ(exported, zev::test::ReadFile(golden)) << "differs from " << golden;
  }
}

// A WordPerfect 6 document: its codes stand as bracketed names in the text
// the host segments, the footnote's sentence is one segment with the note's
// marker, and the exported document is the source's with the German texts,
// the note back in its place.
TEST(ExitRoad, WordPerfectDocument) {
  Workbench bench;
  zev::test::RunDocumentRoad(bench, Road("ZEVWP6", "report.wpd", "wp"));
}
