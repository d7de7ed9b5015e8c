// Real panel groups written by others: every one renders, and its screen
// images keep the frame rules.
#include <gtest/gtest.h>

#include "uimsim_test_support.h"
#include "zev/platform/directory.h"

namespace zev::uimsim::test {
namespace {

TEST(Corpus, EveryPanelGroupRendersWithinTheFrameRules) {
  if (!SharedCorpusAvailable())
    GTEST_SKIP() << "../shared/corpus/uim is absent: the real panel groups are not checked";
  int files = 0;
  for (const platform::DirEntry& entry : platform::ListDirectory(SharedCorpus(""), "*")) {
    if (entry.isDirectory) continue;
    ++files;
    Rendered r = RenderFile(SharedCorpus(entry.name), Checked());
    EXPECT_TRUE(r.result.complete && r.result.written) << entry.name;
    std::vector<std::string> errors;
    std::vector<Panel> panels = ParseImage(r.image, &errors);
    for (const std::string& e : errors) ADD_FAILURE() << entry.name << ": " << e;
    EXPECT_EQ(static_cast<int>(panels.size()), r.result.simulated) << entry.name;
    EXPECT_GT(r.result.simulated, 0) << entry.name;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace zev::uimsim::test
