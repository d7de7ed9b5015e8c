// The frame: locks that keep the listed files to one program, the working
// folder, the copy of the document in it, and the segmented file brought up
// to date (copied, or segmented again when older than the document).
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "plw_fixture.h"
#include "zev/platform/file_ops.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;

class Frame : public PlwTest {
 protected:
  // Sets the last-write time of `path` to that of `other` plus `seconds`.
  static void StampAfter(const std::string& path, const std::string& other, int seconds) {
    fs::last_write_time(path, fs::last_write_time(other) + std::chrono::seconds(seconds));
  }
};

// A document that is missing is reported (message 43 naming it) and not
// made: an empty one would be checked in its place and found clean.
TEST_F(Frame, ALockDoesNotMakeAMissingDocument) {
  ASSERT_NE(Parse({"zevplwed", "/FILES=(" + Path("doc.txt") + "," + Path("doc.seg") + "," +
                                   Path("doc.res") + ")"}),
            0);
  EXPECT_EQ(PLWLockFileList(context_), 0);
  EXPECT_EQ(Titles(), std::vector<std::string>{"Error 43"});
  EXPECT_NE(boxes_.boxes().back().text.find(Path("doc.txt")), std::string::npos);
  EXPECT_EQ(PLWFileLock(context_, 0, 1), 0);
  ASSERT_NE(PLWUnLockFileList(context_), 0);
  for (const char* name : {"doc.txt", "doc.seg", "doc.res"})
    EXPECT_FALSE(platform::FileExists(Path(name))) << name;
}

TEST_F(Frame, LocksCreateMissingFilesAndKeepThemFromOtherPrograms) {
  WriteFile(Path("doc.txt"), "Text.\n");
  ASSERT_NE(Parse({"zevplwed", "/FILES=(" + Path("doc.txt") + "," + Path("doc.seg") + "," +
                                   Path("doc.res") + ")"}),
            0);
  ASSERT_NE(PLWLockFileList(context_), 0);
  // The missing files are made, empty, by their locks.
  EXPECT_TRUE(platform::FileExists(Path("doc.seg")));
  EXPECT_TRUE(platform::FileExists(Path("doc.res")));
  // Another program cannot take the files while they are locked.
  for (const char* name : {"doc.txt", "doc.res"}) {
    int fd = open(Path(name).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0) << name;
    close(fd);
  }
  // One entry unlocked and locked again; indexes outside the list do nothing.
  EXPECT_NE(PLWFileLock(context_, 2, 0), 0);
  EXPECT_FALSE(platform::FileExists(Path("doc.res")));
  EXPECT_NE(PLWFileLock(context_, 2, 1), 0);
  EXPECT_NE(PLWFileLock(context_, 7, 1), 0);
  WriteFile(Path("doc.res"), "SUMMARY 1 1 0 1.0 100\r\n");

  ASSERT_NE(PLWUnLockFileList(context_), 0);
  // Unlocking deletes what the locks made and nobody wrote.
  EXPECT_FALSE(platform::FileExists(Path("doc.seg")));
  EXPECT_TRUE(platform::FileExists(Path("doc.res")));
  EXPECT_EQ(ReadFile(Path("doc.txt")), "Text.\n");
  EXPECT_TRUE(Titles().empty());
}

TEST_F(Frame, AFileThatAnotherProgramHoldsIsRefused) {
  WriteFile(Path("doc.txt"), "Text.\n");
  WriteFile(Path("doc.seg"), "");
  int fd = open(Path("doc.seg").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  ASSERT_NE(Parse({"zevplwed", "/FILES=(" + Path("doc.txt") + "," + Path("doc.seg") + "," +
                                   Path("doc.res") + ")"}),
            0);
  EXPECT_EQ(PLWLockFileList(context_), 0);
  close(fd);
  EXPECT_EQ(Titles(), std::vector<std::string>{"Error 43"});
  EXPECT_NE(boxes_.boxes().back().text.find(Path("doc.seg")), std::string::npos);
  // The locking stopped at the refused file: the results file was not made.
  EXPECT_FALSE(platform::FileExists(Path("doc.res")));
  EXPECT_EQ(PLWFileLock(context_, 1, 1), 1);
}

TEST_F(Frame, TheWorkingFolderHoldsACopyOfTheDocumentUnderItsShortName) {
  OpenDocument("Installation guide.txt", ":p.Connect the cable.\n");
  for (const char* dir : {"SOURCE", "SSOURCE", "STARGET", "PROPERTY"})
    EXPECT_TRUE(platform::DirectoryExists(WorkingFolder() + "/" + dir)) << dir;
  std::string shortName = context_->shortName;
  EXPECT_LE(shortName.size(), 12u);
  EXPECT_NE(shortName, "Installation guide.txt");
  EXPECT_EQ(ReadFile(WorkingFolder() + "/SOURCE/" + shortName), ":p.Connect the cable.\n");
  // A name in other letter case is found and spelled as the file system does.
  std::string spelled = Path("INSTALLATION GUIDE.TXT");
  std::vector<char> path(spelled.begin(), spelled.end());
  path.push_back('\0');
  EXPECT_EQ(PLWFileExist(path.data()), 1);
  EXPECT_STREQ(path.data(), Path("Installation guide.txt").c_str());
  std::string other = Path("guide.txt");
  path.assign(other.begin(), other.end());
  path.push_back('\0');
  EXPECT_EQ(PLWFileExist(path.data()), 0);

  // A document that is gone.
  UseTriple(Path("gone.txt"), Path("seg/gone.txt"), Path("gone.res"));
  EXPECT_EQ(PLWPrepFile(context_), 0);
  EXPECT_EQ(Titles().back(), "Error 43");

  EXPECT_NE(PLWRemoveFolderStruct(PLW_WORKING_FOLDER), 0);
  EXPECT_FALSE(platform::DirectoryExists(WorkingFolder()));
}

// There is one working folder: a second run in it, in this program or
// another, would copy its own document and properties over this one's.
TEST_F(Frame, TheWorkingFolderIsKeptToOneContextAtATime) {
  OpenDocument("guide.txt", ":p.Connect the cable.\n");
  void* block = nullptr;
  ASSERT_NE(UtlAlloc(&block, 0, sizeof(PlwContext), ZEV_NOMSG), 0);
  auto* second = static_cast<PlwContext*>(block);
  EXPECT_EQ(PLWCreateFolderStruct(second, PLW_WORKING_FOLDER), 0);
  EXPECT_EQ(Titles().back(), "Error 43");
  EXPECT_NE(boxes_.boxes().back().text.find(WorkingFolder()), std::string::npos);

  ASSERT_NE(PLWUnLockFileList(context_), 0);
  EXPECT_NE(PLWCreateFolderStruct(second, PLW_WORKING_FOLDER), 0);
  EXPECT_EQ(PLWCreateFolderStruct(context_, PLW_WORKING_FOLDER), 0);
  PLWFreeContext(second);
  EXPECT_NE(PLWCreateFolderStruct(context_, PLW_WORKING_FOLDER), 0);
  UtlAlloc(&block, 0, 0, ZEV_NOMSG);
}

TEST_F(Frame, ASegmentedFileNotOlderThanTheDocumentIsCopied) {
  OpenDocument("guide.txt", ":p.Connect the cable.\n");
  WriteFile(Path("seg/guide.txt"), "the workbench's segmentation\n");
  StampAfter(Path("seg/guide.txt"), Path("guide.txt"), 0);
  FakeEngine engine([](int32_t*, const std::string&, const std::string&) -> uint16_t { return 0; });
  ASSERT_NE(PLWCopySegFile(context_), 0);
  EXPECT_EQ(engine.calls(), 0);
  EXPECT_EQ(ReadFile(context_->workingSegFile), "the workbench's segmentation\n");
  EXPECT_EQ(std::string(context_->workingSegFile),
            WorkingFolder() + "/SSOURCE/" + context_->shortName);
}

TEST_F(Frame, AnOlderSegmentedFileIsMadeAgainAndTheDocumentAnalysed) {
  OpenDocument("guide.txt", ":p.Connect the cable.\n:p.Press the button.\n");
  WriteFile(Path("seg/guide.txt"), "an old segmentation\n");
  // Earlier than the document by four seconds, the same day.
  StampAfter(Path("seg/guide.txt"), Path("guide.txt"), -4);
  std::string input;
  FakeEngine engine([&](int32_t*, const std::string& in, const std::string& results) -> uint16_t {
    input = ReadFile(in);
    WriteFile(results, " 2 0 0 PASS 0 0 5 1 Passive.&%1Press&%2\r\nSUMMARY 6 2 1 3.0 50\r\n");
    return 0;
  });
  ASSERT_NE(PLWCopySegFile(context_), 0);
  EXPECT_EQ(engine.calls(), 1);
  // The workbench's segmented file is the new one, as is the working copy.
  std::string segmented = ReadFile(Path("seg/guide.txt"));
  EXPECT_NE(segmented.find("Press the button."), std::string::npos) << segmented;
  EXPECT_EQ(ReadFile(context_->workingSegFile), segmented);
  // One engine line per segment, tags as elements, line feeds as blanks.
  EXPECT_EQ(input, "<p orig=\":p.\">Connect the cable. \r\n<p orig=\":p.\">Press the button. \r\n");
  // The worker loaded the results of the current triple.
  ASSERT_NE(context_->results, nullptr);
  EXPECT_EQ(context_->results[0].count, 1u);
  EXPECT_EQ(context_->results[0].clarity, 50);
  EXPECT_TRUE(Titles().empty());
}

TEST_F(Frame, SetupFillsTheProcessWideValuesFromTheProfile) {
  WriteFile(Path("zev.ini"), "[ZevStart]\nDrive=c\nLanDrive=xy\nUserLang=English(U.S.)\n");
  int anchor = 0;
  char messageFile[ZEV_MAX_PATH] = "";
  EXPECT_NE(SetupUtils(reinterpret_cast<ZEVHMODULE>(&anchor), messageFile), 0);
  auto text = [](uint16_t id) {
    char buffer[ZEV_MAX_PATH] = "";
    UtlQueryString(id, buffer, sizeof buffer);
    return std::string(buffer);
  };
  EXPECT_EQ(UtlQueryULong(1), reinterpret_cast<ZEVULONG>(&anchor));
  EXPECT_EQ(UtlQueryULong(2), 0u);
  EXPECT_EQ(text(6), "C");
  EXPECT_EQ(text(32), "X");
  EXPECT_EQ(text(7), "PROPERTY");
  EXPECT_EQ(text(15), "SSOURCE");
  EXPECT_EQ(text(34), "RTF");
  EXPECT_FALSE(std::string(messageFile).empty());
  EXPECT_EQ(text(1), messageFile);
  // The handlers exist afterwards, and asking again is no failure.
  EXPECT_NE(PLWHandlers(nullptr), 0);
  EXPECT_NE(ZevQueryObjectManager(), nullptr);
  EXPECT_NE(PLWHandlers(nullptr), 0);
  EXPECT_TRUE(Titles().empty());
}

TEST_F(Frame, QueryChangesAsksOnlyWhenSomethingChanged) {
  EXPECT_EQ(PLWQueryChanges(context_), ZEV_ANSWER_YES);
  EXPECT_TRUE(Titles().empty());
  BoxRecorder answers({platform::BoxAnswer::No});
  context_->changed = PLW_CHANGED_PROPOSAL;
  EXPECT_EQ(PLWQueryChanges(context_), ZEV_ANSWER_NO);
  ASSERT_EQ(answers.boxes().size(), 1u);
  EXPECT_EQ(answers.boxes()[0].buttons, platform::BoxButtons::YesNoCancel);
}

}  // namespace
}  // namespace zev::test
