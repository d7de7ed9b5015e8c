// Screen images compared byte for byte with golden files. With
// ZEV_UPDATE_GOLDEN=1 in the environment the goldens are written instead
// (look at them before committing).
#include <gtest/gtest.h>

#include <cstdlib>

#include "test_support.h"
#include "uimsim_test_support.h"

namespace zev::uimsim::test {
namespace {

// Frame-rule errors are reported before the update check, so a written golden is still parsed.
// Only the exact value "1" switches to writing; any other value, such as "true", compares, and an
// unreadable golden simply fails the comparison.
void CompareWithGolden(const Rendered& rendered, const std::string& golden) {
  std::vector<std::string> errors;
  ParseImage(rendered.image, &errors);
  for (const std::string& e : errors) ADD_FAILURE() << golden << ": " << e;
  const char* update = std::getenv("ZEV_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    zev::test::WriteFile(golden, rendered.image);
    return;
  }
  EXPECT_EQ(rendered.image, zev::test::ReadFile(golden)) << golden;
}

TEST(Golden, PanelGroupsOfOurOwn) {
  struct Case {
    const char* source;
    int codePage;
  } cases[] = {
      {"orders.uim", 0},
      {"orders-help.uim", 0},
      {"sjis.uim", 932},
  };
  // The CodePages object lives for one iteration only, so code page 932 applies to the render of
  // sjis.uim alone and 0 to the two others.
  for (const Case& c : cases) {
    zev::test::CodePages pages(c.codePage);
    RenderOptions options;
    options.messageDirectory = DataPath("messages");
    Rendered r = RenderFile(DataPath(c.source), options);
    // Each golden sits beside its source with ".scr" appended, for example orders.uim gives
    // orders.uim.scr.
    CompareWithGolden(r, DataPath(std::string(c.source) + ".scr"));
  }
}

// The segmented folder form of the same document, rendered with InFolder(), must give an image
// byte for byte equal to the plain file's.
TEST(Golden, FolderDocumentsRenderAsTheirSource) {
  Rendered plain = RenderFile(DataPath("orders.uim"));
  Rendered folder = RenderFile(DataPath("orders.segmented"), InFolder());
  EXPECT_EQ(folder.image, plain.image);
}

TEST(Golden, RealPanelGroups) {
  if (!SharedCorpusAvailable())
    GTEST_SKIP()
        << "../shared/corpus/uim is absent: the goldens of real panel groups are not checked";
  // These render with default options, not Checked(), and their goldens live under the corpus
  // subdirectory of the test data.
  for (const char* name : {"cfapi__cbx963p.pnlgrp", "ossile__ziphlp.pnlgrp"})
    CompareWithGolden(RenderFile(SharedCorpus(name)),
                      DataPath(std::string("corpus/") + name + ".scr"));
}

}  // namespace
}  // namespace zev::uimsim::test
