// vorvamsg: continuation lines lose their indentation at import and get it
// back at export; the host segments the file itself.
#include <gtest/gtest.h>

#include "msgcat_support.h"
#include "zev/platform/file_ops.h"

using namespace zev::test;

namespace {

// Each test gets vorvamsg loaded and a scratch directory for its files.
class Vamsg : public ::testing::Test {
 protected:
  // The import must succeed with noSegmentFlag 0, so the host segments the produced text itself.
  std::string Import(const std::string& content, ZEVHWND window = nullptr) {
    std::string source = dir_ / "messages.txt";
    WriteFile(source, content);
    zev::test::PreSegResult r = zev::test::CallPreSeg2(exit_, source, nullptr, "IMPORT", window);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.noSegmentFlag, 0);
    return r.produced;
  }

  std::string Export(const std::string& content) {
    std::string path = dir_ / "export.txt";
    WriteFile(path, content);
    // ZEVPOSTUNSEG2 rewrites the file in place, so the result is the file's content after the
    // call.
    EXPECT_EQ(exit_.Entry<ZevPostUnseg2Fn>("ZEVPOSTUNSEG2")(nullptr, nullptr, nullptr, path.c_str(),
                                                            0, nullptr),
              1);
    return ReadFile(path);
  }

  ExitLibrary exit_{"vorvamsg"};
  ScratchDir dir_;
};

}  // namespace

TEST_F(Vamsg, ContinuationLinesLoseTheirIndentationAndGetItBack) {
  // exported is what the export makes of the imported text, not of the original file.
  struct Case {
    const char* name;
    std::string file;
    std::string imported;
    std::string exported;  // of the imported text
  } cases[] = {
      {"an FL: block up to EML:", "FL: Title\n    one\n    two\nEML: x\n    after\nplain\n",
       "FL: Title\none\ntwo\nEML: x\n    after\nplain\n",
       "FL: Title\n    one\n    two\nEML: x\n    after\nplain\n"},
      {"every opening and closing key",
       "SL:a\n    1\nGR:\n    2\nTD:b\n    3\nID:\nUR:c\n    4\nML:\nUR:\n    5\nPN:\n"
       "UR:\n    6\nSV:\nUR:\n    7\nSY:\nUR:\n    8\nTN:\n    9\n",
       "SL:a\n1\nGR:\n    2\nTD:b\n3\nID:\nUR:c\n4\nML:\nUR:\n5\nPN:\nUR:\n6\nSV:\nUR:\n7\nSY:\n"
       "UR:\n8\nTN:\n    9\n",
       "SL:a\n    1\nGR:\n    2\nTD:b\n    3\nID:\nUR:c\n    4\nML:\nUR:\n    5\nPN:\nUR:\n    "
       "6\nSV:\nUR:\n    7\nSY:\nUR:\n    8\nTN:\n    9\n"},
      {"FL: needs its blank; keys are case-sensitive", "FL:x\n    kept\nfl: y\n    kept\n",
       "FL:x\n    kept\nfl: y\n    kept\n", "FL:x\n    kept\nfl: y\n    kept\n"},
      {"two blanks stay at import and get four more at export", "FL: a\n  two\nEML:\n",
       "FL: a\n  two\nEML:\n", "FL: a\n      two\nEML:\n"},
      {"comments and empty lines keep the block open and stay unindented",
       "FL: a\n    one\n* note\n\n   \n    two\nEML:\n", "FL: a\none\n* note\n\n\ntwo\nEML:\n",
       "FL: a\n    one\n* note\n\n\n    two\nEML:\n"},
      {"trailing whitespace and carriage returns go; every line ends in one line feed",
       "SL: a  \r\n    b \t\r\nEML: \r\nlast", "SL: a\nb\nEML:\nlast\n",
       "SL: a\n    b\nEML:\nlast\n"},
      {"lines longer than the line buffer stay whole",
       "FL: " + std::string(5000, 'x') + "\n    " + std::string(5000, 'y') + "\nEML:\n",
       "FL: " + std::string(5000, 'x') + "\n" + std::string(5000, 'y') + "\nEML:\n",
       "FL: " + std::string(5000, 'x') + "\n    " + std::string(5000, 'y') + "\nEML:\n"},
  };
  // In the first case, "    one" and "    two" lose four blanks inside the FL: block, while "
  // after" keeps them because EML: closed the block.
  for (const Case& c : cases) {
    std::string imported = Import(c.file);
    EXPECT_EQ(imported, c.imported) << c.name;
    EXPECT_EQ(Export(imported), c.exported) << c.name;
  }
  // The export alone also drops trailing whitespace and CRs and indents "b" by four blanks inside
  // the SL: block.
  EXPECT_EQ(Export("SL: a  \r\nb\t\r\n"), "SL: a\n    b\n");
}

TEST_F(Vamsg, ReportsProgressOnImport) {
  HostRecorder recorder;
  // A non-null window handle is passed, and HostRecorder collects the progress the exit reports.
  ZEVHWND window = reinterpret_cast<ZEVHWND>(static_cast<intptr_t>(9));
  // Both lines are 6 bytes, so progress is 0 at the start, 50 after the first line, 100 after the
  // second and 100 once more at the end.
  Import("FL: a\n    b\n", window);  // 6 + 6 bytes
  std::vector<int> percents;
  for (const auto& s : recorder.sliders()) percents.push_back(s.percent);
  EXPECT_EQ(percents, (std::vector<int>{0, 50, 100, 100}));
}

TEST_F(Vamsg, OtherEntryPointsDoNothingAndMissingFilesFail) {
  // All eight entry points named here must exist. The four names in the next loop must not be
  // exported.
  for (const char* name : {"ZEVPRESEG", "ZEVPOSTSEG", "ZEVPOSTSEG2", "ZEVPOSTTM", "ZEVPOSTTM2",
                           "ZEVPREUNSEG", "ZEVPREUNSEG2", "ZEVPOSTUNSEG"})
    EXPECT_NE(exit_.Symbol(name), nullptr) << name;
  for (const char* name : {"ZEVCHECKSEG", "ZEVSHOW", "ZEVTOCGOTO", "ParseFile"})
    EXPECT_EQ(exit_.Symbol(name), nullptr) << name;

  std::string file = dir_ / "seg.txt";
  WriteFile(file, "FL: a\n    b\n");
  char output[kZevMaxPath] = "untouched";
  int32_t done = -1;
  // ZEVPREUNSEG2 returns 1 without writing output or done.
  EXPECT_EQ(exit_.Entry<ZevPreUnseg2Fn>("ZEVPREUNSEG2")(nullptr, nullptr, nullptr, file.c_str(),
                                                        output, 0, &done, nullptr),
            1);
  EXPECT_STREQ(output, "untouched");
  EXPECT_EQ(done, -1);
  EXPECT_EQ(exit_.Entry<ZevPostTm2Fn>("ZEVPOSTTM2")(nullptr, nullptr, nullptr, nullptr,
                                                    file.c_str(), 0, 0, 0, 0, nullptr, 0),
            1);
  EXPECT_EQ(exit_.Entry<ZevPostSeg2Fn>("ZEVPOSTSEG2")(nullptr, nullptr, nullptr, file.c_str(),
                                                      file.c_str(), 0, nullptr, nullptr),
            1);
  // None of the calls that do nothing changed the file.
  EXPECT_EQ(ReadFile(file), "FL: a\n    b\n");

  // A file that cannot be read fails with a box, and nothing is left behind.
  ScopedEnv tmpdir("TMPDIR", dir_.path().c_str());
  BoxRecorder boxes;
  std::string missing = dir_ / "missing.txt";
  // An unreadable file makes the export return 0 with a box titled "Message File Export".
  EXPECT_EQ(exit_.Entry<ZevPostUnseg2Fn>("ZEVPOSTUNSEG2")(nullptr, nullptr, nullptr,
                                                          missing.c_str(), 0, nullptr),
            0);
  EXPECT_EQ(exit_.Entry<ZevPreSeg2Fn>("ZEVPRESEG2")(nullptr, nullptr, nullptr, missing.c_str(),
                                                    output, &done, nullptr, nullptr),
            0);
  // The failed import clears output, so the host gets no path.
  EXPECT_STREQ(output, "");
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].title, "Message File Export");
  EXPECT_EQ(boxes.boxes()[1].title, "Message File Import");
  // The import's box names the system error text, the action and the path.
  EXPECT_NE(boxes.boxes()[1].text.find("No such file or directory opening " + missing),
            std::string::npos);
  EXPECT_EQ(ListNames(dir_.path()), std::vector<std::string>{"seg.txt"})
      << "no file is left behind";
}
