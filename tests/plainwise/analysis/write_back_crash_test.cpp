// The write-back of a folder document survives being killed at any point:
// a program writing it back is stopped at each of its renames in turn (as
// kill -9 would stop it), and the next command on the folder finds the
// document and its segmented file both as they were or both written back.
#include <gtest/gtest.h>

#include <filesystem>

#include "document_road.h"
#include "zev/platform/durable_file.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;

class WriteBackCrash : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(bench_.Scratch("guide.txt"),
              "Connect the cable to the back of the printer.\nPress the power button.\n");
    ASSERT_EQ(bench_.Run({"folder", "create", "DOCS"}).code, 0);
    ZevhostRun r =
        bench_.Run({"import", "DOCS", bench_.Scratch("guide.txt"), "--markup", "ZEVANSI"});
    ASSERT_EQ(r.code, 0) << r.err;
  }

  // The folder's files but its own control files.
  std::map<std::string, std::string> Folder() const {
    std::map<std::string, std::string> files;
    const std::string prefix = "/ZEV/DOCS.F00/";
    for (auto& [path, content] : bench_.Snapshot())
      if (path.rfind(prefix, 0) == 0 && path.find("/.zev") == std::string::npos &&
          content != "(directory)")
        files[path] = content;
    return files;
  }

  // The child program writing the document back; its exit code.
  int WriteBack(const std::string& step) {
    std::string folder = bench_.FolderPath("DOCS");
    std::string command = "ZEV_ROOT='" + bench_.root() +
                          "' ZEV_MARKUPDIR= ZEV_FAULT_ON=rename ZEV_FAULT_STEP=" + step + " '" +
                          ProgramDir() + "/plw_write_back_child' '" + folder +
                          "/SOURCE/guide.txt' '" + folder + "/SSOURCE/guide.txt' '" +
                          bench_.Scratch("guide.res") + "' Attach >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  Workbench bench_;
};

TEST_F(WriteBackCrash, TheDocumentAndItsSegmentedFileChangeTogether) {
  if (!platform::FaultInjectionCompiled()) GTEST_SKIP() << "this build has no fault injection";
  const std::string root = bench_.root(), backup = bench_.Scratch("backup");
  fs::copy(root, backup, fs::copy_options::recursive);
  auto before = Folder();
  std::vector<std::map<std::string, std::string>> found;
  int stops = 0;
  for (int step = 1; step < 500; ++step) {
    fs::remove_all(root);
    fs::copy(backup, root, fs::copy_options::recursive);
    int code = WriteBack(std::to_string(step));
    if (code != platform::kFaultExitCode) {
      ASSERT_EQ(code, 0) << "step " << step;
      break;
    }
    ++stops;
    // The next command on the folder puts it in order first.
    ZevhostRun r = bench_.Run({"folder", "list", "DOCS"});
    ASSERT_EQ(r.code, 0) << "after step " << step << ": " << r.err;
    found.push_back(Folder());
  }
  auto after = Folder();
  ASSERT_NE(after, before);
  EXPECT_EQ(after.at("/ZEV/DOCS.F00/SOURCE/guide.txt"),
            "Attach the cable to the back of the printer.\nPress the power button.\n");
  EXPECT_NE(after.at("/ZEV/DOCS.F00/SSOURCE/guide.txt").find("Attach the cable"),
            std::string::npos);
  EXPECT_GE(stops, 3);
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (found[i] == before || found[i] == after) continue;
    std::string differs;
    for (auto& [path, content] : found[i])
      if (before.count(path) == 0 || before.at(path) != content) differs += " " + path;
    ADD_FAILURE() << "stopped at step " << i + 1
                  << ", the folder is neither as before nor as after:" << differs;
  }
}

}  // namespace
}  // namespace zev::test
