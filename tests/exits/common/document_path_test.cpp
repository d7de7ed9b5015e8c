/*
 * Tests how a document path is split into its folder and document name, and how a named directory
 * is found as a whole path component. A folder is the component just before the nearest SOURCE,
 * TARGET or SOURCE.EXP directory, and either path separator works.
 */
#include <gtest/gtest.h>

#include "zev/exits/document_path.h"

using namespace zev::exits;

// The folder keeps every directory above that component, so "/z/A.F00X/B.F00" stays whole. The
// ".F00" suffix matches in lower case. A path that ends at SOURCE, or at the separator after it,
// gives an empty document name.
TEST(DocumentPath, FolderAndDocumentFromAPath) {
  struct Case {
    const char* path;
    bool ok;
    const char* folder;
    const char* document;
  } cases[] = {
      {"/root/ZEV/PROJ.F00/SOURCE/PANELS.UIM", true, "/root/ZEV/PROJ.F00", "PANELS.UIM"},
      {"C:\\ZEV\\PROJ.F00\\TARGET\\A.UIM", true, "C:\\ZEV\\PROJ.F00", "A.UIM"},
      {"/z/proj.f00/SOURCE/x", true, "/z/proj.f00", "x"},
      {"/z/A.F00X/B.F00/SOURCE/doc", true, "/z/A.F00X/B.F00", "doc"},
      {"/z/PROJ.F00/SOURCE/", true, "/z/PROJ.F00", ""},
      {"/z/PROJ.F00/SOURCE.EXP/doc", true, "/z/PROJ.F00", "doc"},
      {"/z/PROJ.F00/SOURCE", true, "/z/PROJ.F00", ""},
      {"/z/PROJ.F00", false, "", ""},
      {"/tmp/file.uim", false, "", ""},
  };
  for (const Case& c : cases) {
    DocumentLocation location;
    // Paths with no SOURCE or TARGET directory below a folder, such as "/z/PROJ.F00" itself,
    // return false; the location is then not checked.
    EXPECT_EQ(SplitDocumentPath(c.path, &location), c.ok) << c.path;
    if (!c.ok) continue;
    EXPECT_EQ(location.folderPath, c.folder) << c.path;
    EXPECT_EQ(location.documentName, c.document) << c.path;
  }
}

// The result is the offset of the separator before the component: "/a/P.F00/" puts it at 8. Letter
// case is ignored. A longer name ending in the same letters does not match, and neither does a
// last component with no separator after it.
TEST(DocumentPath, FolderDirectoryAsAWholeComponent) {
  EXPECT_EQ(FindFolderDirectory("/a/P.F00/STARGET/doc", "STARGET"), 8u);
  EXPECT_EQ(FindFolderDirectory("C:\\P.F00\\starget\\doc", "STARGET"), 8u);
  EXPECT_EQ(FindFolderDirectory("/a/XSTARGET/doc", "STARGET"), std::string::npos);
  EXPECT_EQ(FindFolderDirectory("/a/STARGET", "STARGET"), std::string::npos);
}
