/*
 * Checks how the host finds its system root and builds paths from it, and which folder and
 * document names it accepts.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "test_support.h"
#include "zev/host/folder_layout.h"

using zev::test::ScopedEnv;
using zev::test::ScratchDir;
using zev::test::WriteFile;

TEST(FolderLayout, SystemRootFromEnvironmentThenProfileThenHome) {
  ScratchDir dir;
  WriteFile(dir / "zev.ini", "[ZevStart]\nDrive=/srv/zev/\n");
  {
    // A given ZEV_ROOT wins over the profile, and its trailing slash is dropped.
    ScopedEnv root("ZEV_ROOT", (dir / "root/").c_str());
    ScopedEnv profile("ZEV_PROFILE", nullptr);
    EXPECT_EQ(zev::host::SystemRoot(), dir / "root");
    EXPECT_EQ(zev::host::HostProfilePath(), dir / "root/zev.ini");
    EXPECT_EQ(zev::host::FolderPath("PROJ"), dir / "root/ZEV/PROJ.F00");
  }
  {
    ScopedEnv root("ZEV_ROOT", nullptr);
    ScopedEnv profile("ZEV_PROFILE", (dir / "zev.ini").c_str());
    // Without ZEV_ROOT the profile's Drive setting is used, its trailing slash dropped too.
    EXPECT_EQ(zev::host::SystemRoot(), "/srv/zev");
  }
  {
    ScopedEnv root("ZEV_ROOT", nullptr);
    // With neither set, the root falls under HOME.
    ScopedEnv profile("ZEV_PROFILE", nullptr);
    ScopedEnv home("HOME", dir.path().c_str());
    EXPECT_EQ(zev::host::SystemRoot(), dir / ".local/share/zev");
  }
}

TEST(FolderLayout, NamesAreCheckedBeforeTheyBecomePaths) {
  struct Case {
    const char* name;
    bool folder;
    bool document;
  } cases[] = {
      {"PROJ_1", true, true}, {"a$b-c", true, true},       {"", false, false},
      {"..", false, false},   {"a/b", false, false},       {"a\\b", false, false},
      {"x.uim", false, true}, {"with space", false, true},
  };
  // Dots and spaces are accepted only in document names; empty names, ".." and either slash are
  // refused for both kinds.
  for (const Case& c : cases) {
    EXPECT_EQ(zev::host::IsValidFolderName(c.name), c.folder) << c.name;
    EXPECT_EQ(zev::host::IsValidDocumentName(c.name), c.document) << c.name;
  }
  // 65 characters are too many for a folder name.
  EXPECT_FALSE(zev::host::IsValidFolderName(std::string(65, 'a')));
}
