// Every exit on a full disk: a pass that cannot write its whole output fails.
// The entry point returns 0 with a box that says why, hands the host no
// path, leaves no temporary file, and leaves a file it rewrites in place as
// it was. The disk is made full for a child process by a file-size limit;
// where user and mount namespaces are allowed, one run on a small tmpfs shows
// the same through zevhost.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>

#include "test_support.h"
#include "zev/exits/code_page_conversion.h"
#include "zev/exits/exit_contract.h"
#include "zev/platform/file_ops.h"

using namespace zev::test;

namespace {

// Sources of each format, about `bytes` long.
std::string Catalogue(std::size_t bytes) {
  std::string text = "$quote \"\n";
  for (int n = 1; text.size() < bytes; ++n)
    text += std::to_string(n) + " \"Message " + std::to_string(n) + ". It has two sentences.\"\n";
  return text;
}

std::string SegmentedCatalogue(std::size_t bytes) {
  std::string text;
  for (int n = 1; text.size() < bytes; n += 3) {
    text += ":qfn n=" + std::to_string(n) + ".1 \":eqfn.:qff n=" + std::to_string(n + 1) +
            ".Ein \"Satz\" mit \\q.:eqff.:qfn n=" + std::to_string(n + 2) + ".\"\n:eqfn.";
  }
  return text;
}

std::string KeyLines(std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += "FL: A value\n    that goes on here   \nEML: end\n";
  return text;
}

std::string PanelGroup(std::size_t bytes) {
  std::string text = ":PNLGRP.\n";
  while (text.size() < bytes) text += ":PANEL NAME = p .\nWork with orders\n.* comment\n:EPANEL.\n";
  return text;
}

std::string CdbFile(std::size_t bytes) {
  std::string text("HDR\x01", 4);
  while (text.size() < bytes) text += std::string("\x01\x10\x04TEXT\x01\x11\x0BHello world", 20);
  return text;
}

// What the CDB import makes of CdbFile(), as the host exports it.
std::string CdbText(std::size_t bytes) {
  std::string text = "<twboff>48445201";
  while (text.size() < bytes)
    text += "0110<twbl>04<twboff>544558540111<twbl>0B<twboff><twbon\r\n>Hallo Welt!<twboff>";
  return text + "<twboff>";
}

std::string DdsSource(std::size_t bytes) {
  std::string text = "     A          R REC\n";
  while (text.size() < bytes) text += "     A                                  1  2'Text'\n";
  return text;
}

// What the DDS preparation makes of DdsSource(), translated.
std::string DdsSegmented(std::size_t bytes) {
  std::string text;
  for (int n = 1; text.size() < bytes; n += 4) {
    text += ":qfn n=" + std::to_string(n) +
            ".     A                                  1  2':eqfn.:qfn n=" + std::to_string(n + 1) +
            ".<RTMS SN000100200040004\n>:eqfn.:qff n=" + std::to_string(n + 2) +
            ".Text:eqff.:qfn n=" + std::to_string(n + 3) + ".'\n:eqfn.";
  }
  return text;
}

// The same as the host unsegments it after the exit marked the text ends.
std::string DdsExported(std::size_t bytes) {
  std::string text = "     A          R REC\n";
  while (text.size() < bytes)
    text += "     A                                  1  2'<RTMS SN000100200040004 >Text</RTMS>'\n";
  return text;
}

enum class Entry { kPreSeg, kPreUnseg, kPostUnseg };

struct DiskCase {
  const char* name;
  const char* exit;
  Entry entry;
  const char* directory;  // of the folder, where the input lies
  std::string (*content)(std::size_t bytes);
  const char* title;  // of the box that ends the entry point
  const char* mode = "";
};

const DiskCase kCases[] = {
    {"vorxpg4 import", "vorxpg4", Entry::kPreSeg, "SOURCE", Catalogue, "XPG4 Import"},
    {"vorxpg4 export", "vorxpg4", Entry::kPreUnseg, "STARGET", SegmentedCatalogue, "XPG4 Export"},
    {"vorvamsg import", "vorvamsg", Entry::kPreSeg, "SOURCE", KeyLines, "Message File Import"},
    {"vorvamsg export", "vorvamsg", Entry::kPostUnseg, "TARGET", KeyLines, "Message File Export"},
    {"vornxuim import", "vornxuim", Entry::kPreSeg, "SOURCE", PanelGroup, "UIM Import"},
    {"vornxuim import with conversion", "vornxuim", Entry::kPreSeg, "SOURCE", PanelGroup,
     "Conversion Failure", "IMPORT"},
    {"vornxuim export", "vornxuim", Entry::kPostUnseg, "TARGET", PanelGroup, "UIM Export"},
    {"vornxcdb import", "vornxcdb", Entry::kPreSeg, "SOURCE", CdbFile, "CDB Import"},
    {"vornxcdb export", "vornxcdb", Entry::kPostUnseg, "TARGET", CdbText, "CDB Export"},
    {"ZEVANSI import", "ZEVANSI", Entry::kPreSeg, "SOURCE", KeyLines, "Plain Text Import"},
    {"vornxdds import", "vornxdds", Entry::kPreSeg, "SOURCE", DdsSource, "DDS Import"},
    {"vornxdds export marks", "vornxdds", Entry::kPreUnseg, "STARGET", DdsSegmented, "DDS Export"},
    {"vornxdds export", "vornxdds", Entry::kPostUnseg, "TARGET", DdsExported, "DDS Export"},
};

// Results of a call as the child reports them.
constexpr int kFailedCleanly = 0;    // result 0 and no path for the host
constexpr int kSucceeded = 1;        // result 1
constexpr int kFailedWithAPath = 2;  // result 0, yet a path in outputPath

// A folder "ORDERS.F00" with English source and German target, the
// conversion control file on PATH, and temporary files in a directory of
// their own.
class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeTestFolder(folder_));
    zev::platform::MakeDirectories(root_ / "bin");
    zev::platform::MakeDirectories(temporary_);
    Control(
        "; UIM VOR-037 VOR-437 VOR-819 English(U.S.)\n"
        "; UIM VOR-273 VOR-850 VOR-1252 German(national)\n");
  }

  void Control(const std::string& content) { WriteFile(root_ / "bin/VORNXXXX.CNV", content); }

  // Calls the case's entry point on `input` in a child whose files cannot
  // grow beyond `limit`.
  FullDiskRun Call(const DiskCase& c, const std::string& input, std::uint64_t limit) {
    ExitLibrary exit(c.exit);
    return RunAsIfOnAFullDisk(limit, [&]() -> int {
      char output[kZevMaxPath] = "untouched";
      int32_t flag = -1;
      int32_t result = 0;
      switch (c.entry) {
        case Entry::kPreSeg:
          result = exit.Entry<ZevPreSeg2Fn>("ZEVPRESEG2")("", c.mode, "", input.c_str(), output,
                                                          &flag, nullptr, nullptr);
          break;
        case Entry::kPreUnseg:
          result = exit.Entry<ZevPreUnseg2Fn>("ZEVPREUNSEG2")("", "", "", input.c_str(), output, 0,
                                                              &flag, nullptr);
          break;
        case Entry::kPostUnseg:
          result =
              exit.Entry<ZevPostUnseg2Fn>("ZEVPOSTUNSEG2")("", "", "", input.c_str(), 0, nullptr);
          output[0] = '\0';
          break;
      }
      if (result != 0) return kSucceeded;
      return output[0] == '\0' ? kFailedCleanly : kFailedWithAPath;
    });
  }

  ScratchDir root_;
  std::string folder_ = root_ / "ORDERS.F00";
  std::string temporary_ = root_ / "tmp";
  ScopedEnv tmpdir_{"TMPDIR", temporary_.c_str()};
  std::string path_ = root_ / "bin:" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  ScopedEnv controlFileOnPath_{"PATH", path_.c_str()};
};

}  // namespace

TEST_F(FullDisk, EveryExitFailsWithABoxAndLeavesNothing) {
  // A large file fails while it is written, a small one when it is closed
  // (its bytes wait in the stream's buffer until then).
  struct Size {
    std::size_t content;
    std::uint64_t limit;
  } sizes[] = {{256 * 1024, 48 * 1024}, {2 * 1024, 256}};
  for (const DiskCase& c : kCases) {
    for (const Size& size : sizes) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(size.content) + " bytes");
      std::string input = folder_ + "/" + c.directory + "/doc";
      std::string content = c.content(size.content);
      WriteFile(input, content);

      FullDiskRun full = Call(c, input, size.limit);
      EXPECT_EQ(full.result, kFailedCleanly);
      ASSERT_FALSE(full.boxes.empty());
      const zev::platform::Box& box = full.boxes.back();
      EXPECT_EQ(box.title, c.title);
      if (box.title == "Conversion Failure")
        EXPECT_TRUE(box.text.ends_with(" RC=6")) << box.text;
      else
        EXPECT_NE(box.text.find("\n\nFile too large writing "), std::string::npos) << box.text;
      EXPECT_EQ(ReadFile(input), content) << "the input is left as it was";
      EXPECT_EQ(ListNames(folder_ + "/" + c.directory), std::vector<std::string>{"doc"});
      EXPECT_TRUE(ListNames(temporary_).empty()) << "no temporary file is left";

      // The same call with room enough succeeds: the limit made it fail.
      FullDiskRun roomy = Call(c, input, RLIM_INFINITY);
      EXPECT_EQ(roomy.result, kSucceeded);
      EXPECT_TRUE(roomy.boxes.empty());
      zev::platform::RemoveTree(temporary_);
      zev::platform::MakeDirectories(temporary_);
      zev::platform::RemoveFile(input);
    }
  }
}

// The export rewrite fits, but its conversion into a code set of more bytes
// per character does not: the conversion's box, then the exit's, and the
// exported file as the host wrote it.
TEST_F(FullDisk, UimExportWhoseConversionRunsOutOfRoom) {
  Control(
      "; UIM VOR-037 VOR-437 VOR-819 English(U.S.)\n"
      "; UIM VOR-273 VOR-850 VOR-1208 German(national)\n");
  std::string target = folder_ + "/TARGET/doc";
  std::string content;
  while (content.size() < 64 * 1024) content += ":PANEL NAME=p.\n\x84\x94\x81\x84\x94\x81\n";
  WriteFile(target, content);
  FullDiskRun run =
      Call({"", "vornxuim", Entry::kPostUnseg, "TARGET", nullptr, ""}, target, 80 * 1024);
  EXPECT_EQ(run.result, kFailedCleanly);
  ASSERT_EQ(run.boxes.size(), 2u);
  EXPECT_EQ(run.boxes[0].title, "Conversion Failure");
  EXPECT_TRUE(run.boxes[0].text.ends_with(" RC=6")) << run.boxes[0].text;
  EXPECT_EQ(run.boxes[1].title, "Conversion Failed");
  EXPECT_EQ(ReadFile(target), content);
  EXPECT_EQ(ListNames(folder_ + "/TARGET"), std::vector<std::string>{"doc"});
  EXPECT_TRUE(ListNames(temporary_).empty());
}

// A real full file system: a small tmpfs as the temporary directory, mounted
// in user and mount namespaces of their own, and zevhost calling the XPG4
// import there.
TEST(FullFileSystem, ZevhostReportsTheImportThatRanOutOfSpace) {
  if (std::system("unshare -rm true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "user and mount namespaces are not available here";
  ScratchDir dir;
  std::string source = dir / "big.msg";
  WriteFile(source, Catalogue(512 * 1024));
  std::string mount = dir / "small";
  zev::platform::MakeDirectories(mount);
  WriteFile(dir / "run.sh", "mount -t tmpfs -o size=64k tmpfs '" + mount + "' || exit 9\n" +
                                "TMPDIR='" + mount + "' ZEV_LIBDIR='" + LibraryDir() + "' '" +
                                ProgramDir() + "/zevhost' call vorxpg4 ZEVPRESEG2 '" + source +
                                "' --outside-folder\necho \"exit $?\"\nls -A '" + mount + "'\n");
  std::string command = "unshare -rm sh '" + (dir / "run.sh") + "' >'" + (dir / "out") + "' 2>'" +
                        (dir / "err") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(dir / "err");
  std::string out = ReadFile(dir / "out");
  std::string err = ReadFile(dir / "err");
  EXPECT_NE(out.find("result: 0\n"), std::string::npos) << out;
  // zevhost fails (exit code 1), and nothing is left in the full directory.
  EXPECT_TRUE(out.ends_with("\nexit 1\n")) << out;
  EXPECT_NE(err.find("No space left on device writing " + mount), std::string::npos) << err;
}
