// zevhost as a user runs it: a program with arguments, output and exit code.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "test_support.h"
#include "zev/platform/file_ops.h"

using zev::test::ReadFile;
using zev::test::ScratchDir;
using zev::test::WriteFile;

namespace {

// Holds the exit status of one run, with the whole of its standard output and standard error.
struct RunResult {
  int code;
  std::string out;
  std::string err;
};

// Wraps a word in single quotes for the shell, and each quote inside becomes '\'' (close, escaped
// quote, reopen). For example, it's becomes 'it'\''s'.
std::string Quote(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class Zevhost : public ::testing::Test {
 protected:
  RunResult Zev(const std::vector<std::string>& args) {
    // ZEV_ROOT is set for this one command only, so every folder lands in the scratch directory.
    std::string command =
        "ZEV_ROOT=" + Quote(dir_ / "root") + " " + Quote(zev::test::ProgramDir() + "/zevhost");
    for (const std::string& a : args) command += " " + Quote(a);
    // Standard input comes from /dev/null, so a command that reads input gets end of file at once
    // instead of waiting.
    command += " >" + Quote(dir_ / "out") + " 2>" + Quote(dir_ / "err") + " </dev/null";
    int status = std::system(command.c_str());
    // std::system returns a wait status. A run ended by a signal is not WIFEXITED and gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir_ / "out"),
            ReadFile(dir_ / "err")};
  }

  std::string Folder() const { return dir_ / "root/ZEV/PROJ.F00"; }

  ScratchDir dir_;
};

}  // namespace

TEST_F(Zevhost, CreatesAFolderOnce) {
  RunResult r = Zev({"folder", "create", "PROJ", "--source-lang", "English(U.S.)", "--target-lang",
                     "German(national)"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, Folder() + "\n");
  for (const char* d : {"SOURCE", "TARGET", "SSOURCE", "STARGET", "PROPERTY"})
    EXPECT_TRUE(zev::platform::DirectoryExists(Folder() + "/" + d)) << d;
  EXPECT_NE(ReadFile(Folder() + "/PROPERTY/folder.ini").find("TargetLanguage=German(national)"),
            std::string::npos);

  // A second create of an existing folder gives 1, while a name with a directory part is a usage
  // error and gives 2.
  r = Zev({"folder", "create", "PROJ"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("already exists"), std::string::npos);
  r = Zev({"folder", "create", "../evil"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("invalid folder name"), std::string::npos);
}

TEST_F(Zevhost, CallsAnEntryPointAndPrintsWhatItReturned) {
  ASSERT_EQ(Zev({"folder", "create", "PROJ"}).code, 0);
  std::string source = Folder() + "/SOURCE/doc.txt";
  WriteFile(source, "one\ntwo\n");
  // call runs one entry point of an exit library on a file directly and prints its results as
  // "name: value" lines. The library name is matched here in upper case and below in lower case.
  RunResult r = Zev({"call", "ZEVTESTEXIT", "ZEVPRESEG2", source});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("result: 1\n"), std::string::npos);
  EXPECT_NE(r.out.find("noSegmentFlag: 1\n"), std::string::npos);
  std::size_t at = r.out.find("outputPath: ");
  ASSERT_NE(at, std::string::npos);
  // The 12 is the length of "outputPath: ", and the path runs to the end of that line.
  std::string produced = r.out.substr(at + 12, r.out.find('\n', at) - at - 12);
  EXPECT_EQ(ReadFile(produced), ":qfn n=1.one\n:eqfn.:qfn n=2.two\n:eqfn.");
  zev::platform::RemoveFile(produced);
  EXPECT_EQ(r.err, "") << "no progress bar when standard error is not a terminal";

  std::string exported = Folder() + "/TARGET/doc.txt";
  WriteFile(exported, "abc\n");
  r = Zev({"call", "zevtestexit", "ZEVPOSTUNSEG", exported});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ReadFile(exported), "ABC\n");
}

TEST_F(Zevhost, BadInputGivesAClearMessageAndNonZeroCode) {
  ASSERT_EQ(Zev({"folder", "create", "PROJ"}).code, 0);
  std::string source = Folder() + "/SOURCE/doc.txt";
  WriteFile(source, "x\n");
  WriteFile(dir_ / "outside.txt", "x\n");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"call", "zevtestexit", "ZEVPRESEG2", Folder() + "/SOURCE/missing"}, "cannot read"},
      {{"call", "nosuchexit", "ZEVPRESEG2", source}, "not found"},
      {{"call", "zev_api", "ZEVPRESEG2", source}, "has no entry point ZEVPRESEG2"},
      {{"call", "zevtestexit", "ZEVPRESEG2", dir_ / "outside.txt"}, "not inside a .F00 folder"},
      {{"call", "zevtestexit", "ZEVNOTHING", source}, "unknown entry point"},
      {{"call", "zevtestexit", "ZEVPRESEG2"}, "takes 1 operand"},
      {{"call", "../lib/zevtestexit", "ZEVPRESEG2", source}, "not found"},
      {{"frobnicate"}, "unknown command"},
  };
  // Every bad input here is a usage error with code 2, and the message must say which one it is.
  for (const Case& c : cases) {
    RunResult r = Zev(c.args);
    EXPECT_EQ(r.code, 2) << c.args[0] << " " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  RunResult r =
      Zev({"call", "zevtestexit", "ZEVPRESEG2", dir_ / "outside.txt", "--outside-folder"});
  EXPECT_EQ(r.code, 0) << r.err;
  std::size_t at = r.out.find("outputPath: ");
  ASSERT_NE(at, std::string::npos);
  // The prepared file is removed by the path that call printed.
  zev::platform::RemoveFile(r.out.substr(at + 12, r.out.find('\n', at) - at - 12));
}
