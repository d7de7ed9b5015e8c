// A CDB value holds at most 255 bytes, its length being one byte: a
// translation that would make it longer is refused when it is taken, with
// the reason, instead of failing the export later.
#include <gtest/gtest.h>

#include "document_road.h"

using zev::test::ReadFile;
using zev::test::Workbench;
using zev::test::WriteFile;
using zev::test::ZevhostRun;

TEST(ByteLimitRoad, ATooLongCdbValueIsRefusedWhenTaken) {
  Workbench bench;
  ASSERT_EQ(bench.Run({"folder", "create", "CDB"}).code, 0);
  ZevhostRun r =
      bench.Run({"import", "CDB", ZEV_SAMPLES_DIR "/settings.cdb", "--markup", "VORNXCDB"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::string target = bench.FolderPath("CDB") + "/STARGET/settings.cdb";
  std::string before = ReadFile(target);
  // Segment 2 is the value "Open the file." with a tail of 3 bytes; 4 and 5
  // are the two sentences of one value.
  WriteFile(bench.Scratch("t.tsv"), "2\t" + std::string(253, 'x') + "\n4\t" +
                                        std::string(200, 'y') + "\n5\t" + std::string(56, 'z') +
                                        "\n");
  r = bench.Run({"translate", "CDB", "settings.cdb", bench.Scratch("t.tsv"), "--accept-refused"});
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("segment 2 refused, left untranslated: the text after <twbon> would hold "
                       "253 bytes and a tail of 3, more than the 255 the format can store"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("segment 5 refused, left untranslated: the text after <twbon> would hold "
                       "257 bytes"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("1 translations taken, 2 refused"), std::string::npos) << r.out;
  std::string after = ReadFile(target);
  EXPECT_NE(after.find(std::string(200, 'y')), std::string::npos);
  r = bench.Run({"export", "CDB", "settings.cdb"});
  EXPECT_EQ(r.code, 0) << "what was taken exports: " << r.err;
}
