// Catalogues in their own code page go the whole road: imported in it, their
// texts extracted and translated in UTF-8, and exported in it again. The exit
// sees a double-byte page as the ANSI code page, so a second byte that reads
// as a backslash (0x5C in Shift-JIS) is never taken for an escape.
#include <gtest/gtest.h>

#include "document_road.h"
#include "zev/platform/file_ops.h"

using zev::test::DocumentRoad;
using zev::test::ReadFile;
using zev::test::Workbench;
using zev::test::WriteFile;
using zev::test::ZevhostRun;

namespace {

const std::string kRoads = ZEV_TEST_DATA_DIR "/host/road";

DocumentRoad Catalogue(const std::string& directory, const std::string& name,
                       const std::string& codePage, const std::string& language) {
  DocumentRoad road;
  road.markup = "VORXPG4";
  road.sample = kRoads + "/" + directory + "/" + name;
  road.translation = road.sample + ".en.xlf";
  road.golden = kRoads + "/" + directory;
  road.codePage = codePage;
  road.sourceLanguage = language;
  road.targetLanguage = "English(U.S.)";
  return road;
}

}  // namespace

TEST(CodePageRoad, ShiftJisCatalogue) {
  Workbench bench;
  zev::test::RunDocumentRoad(bench,
                             Catalogue("xpg4-sjis", "messages.ja.msg", "Shift-JIS", "Japanese"));
}

TEST(CodePageRoad, EucJpCatalogue) {
  Workbench bench;
  zev::test::RunDocumentRoad(bench,
                             Catalogue("xpg4-eucjp", "messages.ja.msg", "EUC-JP", "Japanese"));
}

TEST(CodePageRoad, EucKrCatalogue) {
  Workbench bench;
  zev::test::RunDocumentRoad(bench, Catalogue("xpg4-euckr", "messages.ko.msg", "EUC-KR", "Korean"));
}

// Without the right code page the import says which option to give, and a
// translation the document's code page cannot store is refused.
TEST(CodePageRoad, TheCodePageIsCheckedBothWays) {
  Workbench bench;
  ASSERT_EQ(bench.Run({"folder", "create", "ROAD"}).code, 0);
  std::string sample = kRoads + "/xpg4-sjis/messages.ja.msg";
  ZevhostRun r = bench.Run({"import", "ROAD", sample, "--markup", "VORXPG4"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("line 1 of the prepared text of messages.ja.msg: byte 0x81 is no character "
                       "of code page 1252; give the document's code page with --code-page"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(zev::platform::FileExists(bench.FolderPath("ROAD") + "/SSOURCE/messages.ja.msg"));
  r = bench.Run({"import", "ROAD", sample, "--markup", "VORXPG4", "--code-page", "KOI8"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("\"KOI8\" is no code page"), std::string::npos) << r.err;

  ASSERT_EQ(bench.Run({"import", "ROAD", sample, "--markup", "VORXPG4", "--code-page", "932"}).code,
            0);
  WriteFile(bench.Scratch("t.tsv"), "4\t\xED\x95\x9C\xEA\xB5\xAD\n");  // Korean
  r = bench.Run({"translate", "ROAD", "messages.ja.msg", bench.Scratch("t.tsv")});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("has no form in code page 932"), std::string::npos) << r.err;
  r = bench.Run({"folder", "list", "ROAD"});
  EXPECT_NE(r.out.find("messages.ja.msg          VORXPG4    0/5          no        932"),
            std::string::npos)
      << r.out;
}
