// zevhost installed without the analysis engine: every command but check
// works, and check says what is missing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "test_support.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A copy of a program or library whose run path no longer names the build's
// library directory (the same number of bytes, a directory that is not
// there), so that it finds its neighbours only beside itself, as installed.
void CopyAsInstalled(const std::string& from, const std::string& to, const std::string& buildLib) {
  std::string bytes = ReadFile(from);
  const std::string nowhere = "/" + std::string(buildLib.size() - 1, 'z');
  for (std::size_t at = bytes.find(buildLib); at != std::string::npos;
       at = bytes.find(buildLib, at + 1))
    bytes.replace(at, buildLib.size(), nowhere);
  WriteFile(to, bytes);
  fs::permissions(to, fs::perms::owner_all);
}

TEST(ZevhostWithoutAnalysis, EveryCommandButCheckWorks) {
  const char* libdir = std::getenv("ZEV_LIBDIR");
  ASSERT_NE(libdir, nullptr) << "the tests run with ZEV_LIBDIR naming the build's libraries";
  const std::string buildLib = fs::canonical(libdir).string();
  ScratchDir dir;
  fs::create_directories(dir / "bin");
  fs::create_directories(dir / "lib");
  CopyAsInstalled(ProgramDir() + "/zevhost", dir / "bin/zevhost", buildLib);
  // The analysis library is there; its engine intrnplw.so is not.
  for (const char* library :
       {"zevplatform.so", "zev_api.so", "zevdll.so", "ZEVANSI.so", "zevplw.so"})
    CopyAsInstalled(buildLib + "/" + library, dir / ("lib/" + std::string(library)), buildLib);
  for (const char* data : {"markup", "messages"})
    fs::create_directory_symlink(buildLib + "/" + data, dir / ("lib/" + std::string(data)));
  WriteFile(dir / "guide.txt", "Connect the cable to the back of the printer.\n");

  auto run = [&](const std::string& args, std::string* err) {
    std::string command = "env -u ZEV_MARKUPDIR ZEV_LIBDIR=" + Quote(dir / "lib") +
                          " ZEV_ROOT=" + Quote(dir / "root") + " " + Quote(dir / "bin/zevhost") +
                          " " + args + " >" + Quote(dir / "out") + " 2>" + Quote(dir / "err") +
                          " </dev/null";
    int status = std::system(command.c_str());
    *err = ReadFile(dir / "err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::string err;
  ASSERT_EQ(run("folder create DOCS", &err), 0) << err;
  ASSERT_EQ(run("import DOCS " + Quote(dir / "guide.txt") + " --markup ZEVANSI", &err), 0) << err;
  EXPECT_EQ(run("export DOCS guide.txt --source", &err), 0) << err;
  EXPECT_EQ(ReadFile(dir / "root/ZEV/DOCS.F00/SOURCE.EXP/guide.txt"),
            "Connect the cable to the back of the printer.\n");

  EXPECT_EQ(run("check DOCS guide.txt", &err), 4);
  EXPECT_NE(err.find("cannot check guide.txt: the analysis library zevplw.so and its engine "
                     "intrnplw.so are needed"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("intrnplw.so"), std::string::npos) << err;
  EXPECT_EQ(ReadFile(dir / "out"), "");
}

}  // namespace
}  // namespace zev::test
