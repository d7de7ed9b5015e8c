// Memory and files through the exported C interface: open flags and modes,
// sharing, the packed status records, whole-file services and path parts.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

#include "zev/platform/file_ops.h"
#include "zevdll_fixture.h"

namespace zev::test {
namespace {

using Files = ZevdllTest;

// UtlAlloc takes a pointer to the block pointer, the old size and the new size. An old size of 0
// allocates, a larger new size grows the block, and a new size of 0 frees it; the call returns
// nonzero on success.
TEST_F(Files, AllocZeroFillsNewBytesWhenGrowingAndFreesWithSizeZero) {
  void* block = nullptr;
  ASSERT_NE(UtlAlloc(&block, 0, 16, ZEV_NOMSG), 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(static_cast<char*>(block)[i], 0);
  std::memset(block, 'x', 16);
  // Growing from 16 to 4096 keeps the first 16 bytes and zero-fills bytes 16 to 4095.
  ASSERT_NE(UtlAlloc(&block, 16, 4096, ZEV_NOMSG), 0);
  EXPECT_EQ(static_cast<char*>(block)[15], 'x');
  for (int i = 16; i < 4096; ++i) ASSERT_EQ(static_cast<char*>(block)[i], 0) << i;
  // Freeing also sets the caller's pointer to null.
  ASSERT_NE(UtlAlloc(&block, 4096, 0, ZEV_NOMSG), 0);
  EXPECT_EQ(block, nullptr);
  // With no place to store the pointer, the call fails with 0.
  EXPECT_EQ(UtlAlloc(nullptr, 0, 8, ZEV_NOMSG), 0);
}

// One row of the open table: whether the file exists beforehand, the open flag and mode, the
// expected code and action, and the content afterwards.
struct OpenCase {
  const char* name;
  bool exists;
  uint16_t openFlag;
  uint16_t mode;
  uint16_t code;
  uint16_t action;
  const char* contentAfter;  // null: no file
};

TEST_F(Files, OpenFlagsDecideWhatHappensToExistingAndMissingFiles) {
  // The last two rows use a flag and a mode outside the accepted values; both fail with invalid
  // access and leave the file as it was.
  const OpenCase cases[] = {
      {"existing opened", true, ZEV_OPEN_EXISTING, ZEV_MODE_READ, 0, ZEV_ACTION_EXISTED, "old"},
      {"missing refused", false, ZEV_OPEN_EXISTING, ZEV_MODE_READ, ZEV_ERROR_FILE_NOT_FOUND, 0,
       nullptr},
      {"open or create opens", true, ZEV_OPEN_OR_CREATE, ZEV_MODE_READ, 0, ZEV_ACTION_EXISTED,
       "old"},
      {"open or create creates", false, ZEV_OPEN_OR_CREATE, ZEV_MODE_READ, 0, ZEV_ACTION_CREATED,
       ""},
      {"replace cuts", true, ZEV_CREATE_OR_REPLACE, ZEV_MODE_WRITE, 0, ZEV_ACTION_REPLACED, ""},
      {"replace creates", false, ZEV_CREATE_OR_REPLACE, ZEV_MODE_WRITE, 0, ZEV_ACTION_CREATED, ""},
      {"create new refuses", true, ZEV_CREATE_NEW, ZEV_MODE_WRITE, ZEV_ERROR_FILE_EXISTS, 0, "old"},
      {"bad flag", true, 0x13, ZEV_MODE_READ, ZEV_ERROR_INVALID_ACCESS, 0, "old"},
      {"bad access", true, ZEV_OPEN_EXISTING, 0x2103, ZEV_ERROR_INVALID_ACCESS, 0, "old"},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Path("file.txt");
    // Each case starts from no file, or from one holding "old".
    platform::RemoveFile(path);
    if (c.exists) WriteFile(path, "old");
    // The handle starts at 99, so a failed open shows that it is set to 0 rather than left alone.
    ZEVHFILE handle = 99;
    uint16_t action = 0;
    EXPECT_EQ(UtlOpen(path.c_str(), &handle, &action, 0, ZEV_ATTRIBUTE_NORMAL, c.openFlag, c.mode,
                      0, ZEV_NO_REPORT),
              c.code);
    // A failed open reports action 0; a successful one says whether the file existed, was created
    // or was replaced.
    EXPECT_EQ(action, c.action);
    if (c.code == 0) {
      EXPECT_NE(handle, 0u);
      EXPECT_EQ(UtlClose(handle, ZEV_NO_REPORT), 0);
    } else {
      EXPECT_EQ(handle, 0u);
    }
    if (c.contentAfter == nullptr)
      EXPECT_FALSE(platform::FileExists(path));
    else
      EXPECT_EQ(ReadFile(path), c.contentAfter);
  }
}

// The handle opened in write mode is also read from, so write mode allows reading.
TEST_F(Files, ReadWriteSeekAndCloseWorkThroughHandles) {
  std::string path = Path("data.bin");
  ZEVHFILE out = 0;
  uint16_t action = 0;
  ASSERT_EQ(UtlOpen(path.c_str(), &out, &action, 0, ZEV_ATTRIBUTE_NORMAL, ZEV_CREATE_OR_REPLACE,
                    ZEV_MODE_WRITE, 0, ZEV_NO_REPORT),
            0);
  uint32_t done = 0;
  EXPECT_EQ(UtlWrite(out, "0123456789", 10, &done, ZEV_NO_REPORT), 0);
  EXPECT_EQ(done, 10u);
  uint32_t position = 0;
  // Position 4 from the start, so three bytes read give "456".
  EXPECT_EQ(UtlChgFilePtr(out, 4, ZEV_SEEK_BEGIN, &position, ZEV_NO_REPORT), 0);
  EXPECT_EQ(position, 4u);
  char buffer[16] = {};
  EXPECT_EQ(UtlRead(out, buffer, 3, &done, ZEV_NO_REPORT), 0);
  EXPECT_EQ(std::string(buffer, done), "456");
  // Two bytes back from the end of the 10-byte file is position 8, which leaves "89".
  EXPECT_EQ(UtlChgFilePtr(out, -2, ZEV_SEEK_END, &position, ZEV_NO_REPORT), 0);
  EXPECT_EQ(position, 8u);
  EXPECT_EQ(UtlRead(out, buffer, sizeof buffer, &done, ZEV_NO_REPORT), 0);
  EXPECT_EQ(std::string(buffer, done), "89");
  EXPECT_EQ(UtlRead(out, buffer, sizeof buffer, &done, ZEV_NO_REPORT), 0);
  EXPECT_EQ(done, 0u) << "the end of the file reads nothing";
  // A position before the start of the file is refused.
  EXPECT_EQ(UtlChgFilePtr(out, -1, ZEV_SEEK_BEGIN, &position, ZEV_NO_REPORT),
            ZEV_ERROR_INVALID_PARAMETER);
  EXPECT_EQ(UtlClose(out, ZEV_NO_REPORT), 0);
  // A closed handle is refused, also by a second close.
  EXPECT_EQ(UtlClose(out, ZEV_NO_REPORT), ZEV_ERROR_INVALID_HANDLE);
  EXPECT_EQ(UtlRead(out, buffer, 1, &done, ZEV_NO_REPORT), ZEV_ERROR_INVALID_HANDLE);
  // Handle 0 is never accepted.
  EXPECT_EQ(UtlWrite(0, "x", 1, &done, ZEV_NO_REPORT), ZEV_ERROR_INVALID_HANDLE);
}

// What another program gets, asked in a child process: each call's code.
std::vector<int> InAnotherProgram(const std::vector<std::function<uint16_t()>>& calls) {
  // Each code goes through the pipe as a raw int. The parent reads until the pipe reaches end of
  // file, so a child that stops early yields fewer codes and the comparison fails.
  int pipeFds[2];
  // Without a pipe no codes come back, which fails any comparison that expects some.
  if (pipe(pipeFds) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    // A fresh program: nothing of the parent's open files and locks.
    UtlTerminateUtils();
    for (const auto& call : calls) {
      int code = call();
      // A short write ends the child with status 1, so the parent gets fewer codes.
      if (write(pipeFds[1], &code, sizeof code) != sizeof code) _exit(1);
    }
    // _exit leaves without running the exit handlers and test teardown that the child inherited
    // through fork.
    _exit(0);
  }
  // The parent must close its own write end, or its reads would never see end of file after the
  // child exits.
  close(pipeFds[1]);
  std::vector<int> codes;
  int code = 0;
  while (read(pipeFds[0], &code, sizeof code) == sizeof code) codes.push_back(code);
  close(pipeFds[0]);
  int status = 0;
  // Reaps the child; only the codes are checked, not its exit status.
  waitpid(child, &status, 0);
  return codes;
}

// Opens the file and, on success, closes it at once, returning only the open code, so a child can
// probe the lock without going on to hold the file.
uint16_t OpenClose(const std::string& path, uint16_t openFlag, uint16_t mode) {
  ZEVHFILE handle = 0;
  uint16_t action = 0;
  uint16_t code = UtlOpen(path.c_str(), &handle, &action, 0, 0, openFlag, mode, 0, ZEV_NO_REPORT);
  if (code == 0) UtlClose(handle, ZEV_NO_REPORT);
  return code;
}

TEST_F(Files, ExclusiveModesKeepAFileFromOtherProgramsUntilItCloses) {
  std::string path = Path("locked.txt"), other = Path("other.txt");
  WriteFile(path, "kept");
  WriteFile(other, "other");
  ZEVHFILE first = 0, second = 0;
  uint16_t action = 0;
  // The analysis library's lock: open or create, read mode.
  ASSERT_EQ(UtlOpen(path.c_str(), &first, &action, 0, ZEV_ATTRIBUTE_NORMAL, ZEV_OPEN_OR_CREATE,
                    ZEV_MODE_READ, 0, ZEV_NO_REPORT),
            0);
  // Six attempts from a second process: open for reading, replace for writing, open while denying
  // nobody, copy onto the held file, delete it and move it.
  std::vector<int> refused = InAnotherProgram({
      [&] { return OpenClose(path, ZEV_OPEN_EXISTING, ZEV_MODE_READ); },
      [&] { return OpenClose(path, ZEV_CREATE_OR_REPLACE, ZEV_MODE_WRITE); },
      [&] { return OpenClose(path, ZEV_OPEN_EXISTING, ZEV_SHARE_DENY_NONE); },
      [&] { return UtlCopy(other.c_str(), path.c_str(), 1, 0, ZEV_NO_REPORT); },
      [&] { return UtlDelete(path.c_str(), 0, ZEV_NO_REPORT); },
      [&] { return UtlMove(path.c_str(), Path("moved.txt").c_str(), 0, ZEV_NO_REPORT); },
  });
  // The third attempt, the opener with ZEV_SHARE_DENY_NONE, is the only success.
  EXPECT_EQ(refused, (std::vector<int>{ZEV_ERROR_SHARING_VIOLATION, ZEV_ERROR_SHARING_VIOLATION, 0,
                                       ZEV_ERROR_SHARING_VIOLATION, ZEV_ERROR_SHARING_VIOLATION,
                                       ZEV_ERROR_SHARING_VIOLATION}))
      << "only an opener that lets everybody in gets the file";
  EXPECT_EQ(ReadFile(path), "kept") << "a file someone holds is never cut";

  // The program that holds the file may open it again.
  ASSERT_EQ(UtlOpen(path.c_str(), &second, &action, 0, 0, ZEV_OPEN_EXISTING, ZEV_MODE_READ, 0,
                    ZEV_NO_REPORT),
            0);
  // Closing the first of two handles does not release the lock.
  EXPECT_EQ(UtlClose(first, ZEV_NO_REPORT), 0);
  EXPECT_EQ(InAnotherProgram({[&] { return OpenClose(path, ZEV_OPEN_EXISTING, ZEV_MODE_READ); }}),
            std::vector<int>{ZEV_ERROR_SHARING_VIOLATION})
      << "the lock lasts while any of its handles is open";
  EXPECT_EQ(UtlClose(second, ZEV_NO_REPORT), 0);
  EXPECT_EQ(InAnotherProgram({[&] { return OpenClose(path, ZEV_OPEN_EXISTING, ZEV_MODE_READ); }}),
            std::vector<int>{0});

  // Readers that let readers in share the file with other programs.
  ASSERT_EQ(UtlOpen(path.c_str(), &first, &action, 0, 0, ZEV_OPEN_EXISTING, ZEV_SHARE_DENY_WRITE, 0,
                    ZEV_NO_REPORT),
            0);
  // While ZEV_SHARE_DENY_WRITE is held, another deny-write reader gets in and a writer is refused.
  EXPECT_EQ(
      InAnotherProgram({[&] { return OpenClose(path, ZEV_OPEN_EXISTING, ZEV_SHARE_DENY_WRITE); },
                        [&] { return OpenClose(path, ZEV_OPEN_EXISTING, ZEV_MODE_WRITE); }}),
      (std::vector<int>{0, ZEV_ERROR_SHARING_VIOLATION}));
  EXPECT_EQ(UtlClose(first, ZEV_NO_REPORT), 0);
}

// ZEV_NOMSG keeps a failure silent. UtlOpenHwnd with ZEV_REPORT shows one box whose text names the
// path and the system's reason.
TEST_F(Files, AFailedOpenShowsItsReasonWhenAskedTo) {
  BoxRecorder boxes;
  ZEVHFILE handle = 0;
  uint16_t action = 0;
  std::string path = Path("missing.txt");
  EXPECT_EQ(
      UtlOpen(path.c_str(), &handle, &action, 0, 0, ZEV_OPEN_EXISTING, ZEV_MODE_READ, 0, ZEV_NOMSG),
      ZEV_ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(UtlOpenHwnd(path.c_str(), &handle, &action, 0, 0, ZEV_OPEN_EXISTING, ZEV_MODE_READ, 0,
                        ZEV_REPORT, nullptr),
            ZEV_ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].title, "Error 1002");
  EXPECT_EQ(boxes.boxes()[0].text, path + " cannot be opened: No such file or directory.");
}

// The status record is packed into 22 little-endian bytes: the write date at offset 8, the write
// time at 10 and the size at 12.
TEST_F(Files, FileStatusIsTheTwentyTwoBytePackedRecord) {
  static_assert(sizeof(ZEVFILESTATUS) == 22);
  static_assert(offsetof(ZEVFILESTATUS, size) == 12);
  std::string path = Path("stamped.txt");
  WriteFile(path, std::string(70000, 'a'));
  std::tm when{};
  when.tm_year = 2021 - 1900;
  when.tm_mon = 2;  // March
  when.tm_mday = 14;
  when.tm_hour = 15;
  when.tm_min = 9;
  when.tm_sec = 27;
  // -1 lets mktime decide whether daylight saving applies, so the stamp is the given local time.
  when.tm_isdst = -1;
  std::time_t stamp = std::mktime(&when);
  // Access and modification times are both set to the stamp.
  struct timespec times[2] = {{stamp, 0}, {stamp, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

  ZEVHFILE handle = 0;
  uint16_t action = 0;
  ASSERT_EQ(UtlOpen(path.c_str(), &handle, &action, 0, 0, ZEV_OPEN_EXISTING, ZEV_MODE_READ, 0, 0),
            0);
  unsigned char raw[22] = {};
  ASSERT_EQ(UtlQFileInfo(handle, ZEV_FILE_STATUS_LEVEL, raw, sizeof raw, ZEV_NO_REPORT), 0);
  // 70000 needs more than 16 bits, so all four size bytes are checked.
  EXPECT_EQ(raw[12] | raw[13] << 8 | raw[14] << 16 | raw[15] << 24, 70000);
  uint16_t date = static_cast<uint16_t>(raw[8] | raw[9] << 8);
  uint16_t time = static_cast<uint16_t>(raw[10] | raw[11] << 8);
  // The date packs the day into the low 5 bits, the month into the next 4 and the year counted
  // from 1980 above them, giving 41, 3 and 14 here.
  EXPECT_EQ(date, (41 << 9) | (3 << 5) | 14);
  // The time packs hours, minutes and halved seconds, so 27 seconds are stored as 13.
  EXPECT_EQ(time, (15 << 11) | (9 << 5) | 13);
  // Level 2 is refused, and so is level 1 with a 21-byte buffer, one byte short of the record.
  EXPECT_EQ(UtlQFileInfo(handle, 2, raw, sizeof raw, ZEV_NO_REPORT), ZEV_ERROR_INVALID_PARAMETER);
  EXPECT_EQ(UtlQFileInfo(handle, 1, raw, 21, ZEV_NO_REPORT), ZEV_ERROR_INVALID_PARAMETER);
  EXPECT_EQ(UtlClose(handle, 0), 0);

  // The search gives the same record and the name as the file system spells it.
  ZEVFINDDATA found{};
  // Asked for the name in upper case, the search finds the lower-case file.
  ASSERT_EQ(UtlFindFirstLong(Path("STAMPED.TXT").c_str(), 0, &found, ZEV_NO_REPORT), 0);
  EXPECT_STREQ(found.name, "stamped.txt");
  EXPECT_EQ(found.status.writeDate, date);
  EXPECT_EQ(found.status.writeTime, time);
  EXPECT_EQ(found.status.size, 70000u);
}

TEST_F(Files, FindFirstLongPrefersTheExactNameAndHidesDotFiles) {
  // Two names that differ only in case, a dot file and a directory whose name ends in .txt.
  WriteFile(Path("Report.txt"), "1");
  WriteFile(Path("report.txt"), "2");
  WriteFile(Path(".zevstage-x.tmp"), "3");
  platform::MakeDirectories(Path("sub.txt"));
  ZEVFINDDATA found{};
  // The exact spelling wins over the other name, which also matches when case is ignored.
  ASSERT_EQ(UtlFindFirstLong(Path("report.txt").c_str(), 0, &found, 0), 0);
  EXPECT_STREQ(found.name, "report.txt");
  ASSERT_EQ(UtlFindFirstLong(Path("*.txt").c_str(), 0, &found, 0), 0);
  EXPECT_STREQ(found.name, "Report.txt");
  // A directory is found only when the directory attribute is asked for.
  ASSERT_EQ(UtlFindFirstLong(Path("s*").c_str(), 0, &found, 0), ZEV_ERROR_NO_MORE_FILES);
  ASSERT_EQ(UtlFindFirstLong(Path("s*").c_str(), ZEV_ATTRIBUTE_DIRECTORY, &found, 0), 0);
  EXPECT_EQ(found.status.attributes, ZEV_ATTRIBUTE_DIRECTORY);
  // The only .tmp file begins with a dot and stays hidden.
  EXPECT_EQ(UtlFindFirstLong(Path("*.tmp").c_str(), 0, &found, 0), ZEV_ERROR_NO_MORE_FILES);
  BoxRecorder boxes;
  // A missing directory gives path not found, with no message box even under ZEV_REPORT.
  EXPECT_EQ(UtlFindFirstLong(Path("nodir/x").c_str(), 0, &found, ZEV_REPORT),
            ZEV_ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(boxes.boxes().empty()) << "finding nothing is no failure to show";
}

TEST_F(Files, CopyMoveAndDeleteKeepTargetsWholeAndRefuseToOverwriteOnMove) {
  std::string a = Path("a.txt"), b = Path("b.txt"), c = Path("c.txt");
  WriteFile(a, "alpha");
  WriteFile(b, "beta");
  // Copying replaces an existing target.
  EXPECT_EQ(UtlCopy(a.c_str(), b.c_str(), 1, 0, ZEV_NO_REPORT), 0);
  EXPECT_EQ(ReadFile(b), "alpha");
  EXPECT_EQ(UtlCopy(Path("none").c_str(), b.c_str(), 1, 0, ZEV_NO_REPORT),
            ZEV_ERROR_FILE_NOT_FOUND);
  // After both failed copies, target b still holds its earlier content.
  EXPECT_EQ(UtlCopy(a.c_str(), Path("no/dir.txt").c_str(), 1, 0, ZEV_NO_REPORT),
            ZEV_ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(ReadFile(b), "alpha");

  // Move refuses an existing target, and the source stays where it was.
  EXPECT_EQ(UtlMove(a.c_str(), b.c_str(), 0, ZEV_NO_REPORT), ZEV_ERROR_FILE_EXISTS);
  EXPECT_EQ(ReadFile(a), "alpha");
  EXPECT_EQ(UtlMove(a.c_str(), c.c_str(), 0, ZEV_NO_REPORT), 0);
  EXPECT_FALSE(platform::FileExists(a));
  EXPECT_EQ(ReadFile(c), "alpha");

  EXPECT_EQ(UtlDelete(c.c_str(), 0, ZEV_NO_REPORT), 0);
  EXPECT_EQ(UtlDelete(c.c_str(), 0, ZEV_NO_REPORT), ZEV_ERROR_FILE_NOT_FOUND);
  platform::MakeDirectories(Path("dir"));
  // UtlDelete removes only files; a directory is refused with access denied.
  EXPECT_EQ(UtlDelete(Path("dir").c_str(), 0, ZEV_NO_REPORT), ZEV_ERROR_ACCESS_DENIED);
}

// Files of one folder that change together: all of them, or none when one
// of them cannot be had; files in no one folder are left to the caller.
TEST_F(Files, CopyFilesTogetherChangesAFoldersFilesAllOrNone) {
  // Both targets lie in the one folder made here.
  std::string folder = MakeFolder("PROJ");
  std::string doc = folder + "/SOURCE/doc.txt", seg = folder + "/SSOURCE/doc.txt";
  WriteFile(doc, "old doc");
  WriteFile(seg, "old seg");
  std::string newDoc = Path("doc.new"), newSeg = Path("seg.new");
  WriteFile(newDoc, "new doc");
  WriteFile(newSeg, "new seg");
  const char* sources[] = {newDoc.c_str(), newSeg.c_str()};
  const char* targets[] = {doc.c_str(), seg.c_str()};

  // Another program holds the second file: neither changes.
  int fd = open(seg.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // An exclusive flock on a separate open of the file holds it as another program would; LOCK_NB
  // keeps the test from waiting.
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  // The second target is held, so the first is not replaced either.
  EXPECT_EQ(UtlCopyFilesTogether(2, sources, targets, ZEV_NO_REPORT), ZEV_ERROR_SHARING_VIOLATION);
  close(fd);
  EXPECT_EQ(ReadFile(doc), "old doc");
  EXPECT_EQ(ReadFile(seg), "old seg");
  // A missing source: neither changes either.
  std::string none = Path("none");
  const char* missing[] = {newDoc.c_str(), none.c_str()};
  // The missing second source stops both copies, and the first target keeps its content.
  EXPECT_EQ(UtlCopyFilesTogether(2, missing, targets, ZEV_NO_REPORT), ZEV_ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ReadFile(doc), "old doc");

  EXPECT_EQ(UtlCopyFilesTogether(2, sources, targets, ZEV_NO_REPORT), 0);
  EXPECT_EQ(ReadFile(doc), "new doc");
  EXPECT_EQ(ReadFile(seg), "new seg");
  // No journal file remains in the folder's .zev directory after a success.
  EXPECT_FALSE(platform::FileExists(folder + "/.zev/journal"));

  // Not in one folder: refused without a word, nothing changed.
  BoxRecorder boxes;
  std::string outside = Path("outside.txt");
  const char* apart[] = {doc.c_str(), outside.c_str()};
  // One target outside any folder is refused with invalid parameter, and no box appears despite
  // ZEV_REPORT.
  EXPECT_EQ(UtlCopyFilesTogether(2, sources, apart, ZEV_REPORT), ZEV_ERROR_INVALID_PARAMETER);
  std::string other = MakeFolder("OTHER") + "/SOURCE/doc.txt";
  const char* twoFolders[] = {doc.c_str(), other.c_str()};
  // Targets in two different folders are refused the same way.
  EXPECT_EQ(UtlCopyFilesTogether(2, sources, twoFolders, ZEV_REPORT), ZEV_ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_FALSE(platform::FileExists(outside));
  EXPECT_FALSE(platform::FileExists(other));
}

TEST_F(Files, AMoveToAnotherFileSystemRefusesAnExistingTargetToo) {
  struct stat here {
  }, other{};
  // /dev/shm is used only when its device differs from the scratch directory's, since a plain
  // rename cannot cross file systems; otherwise the test is skipped.
  if (stat("/dev/shm", &other) != 0 || stat(scratch_.path().c_str(), &here) != 0 ||
      here.st_dev == other.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm";
  // mkdtemp replaces the Xs to make a fresh directory.
  char dir[] = "/dev/shm/zevdll-test-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string from = Path("a.txt"), to = std::string(dir) + "/b.txt";
  WriteFile(from, "alpha");
  WriteFile(to, "beta");
  EXPECT_EQ(UtlMove(from.c_str(), to.c_str(), 0, ZEV_NO_REPORT), ZEV_ERROR_FILE_EXISTS);
  EXPECT_EQ(ReadFile(to), "beta");
  EXPECT_EQ(ReadFile(from), "alpha");
  unlink(to.c_str());
  // Once the target is gone, the move across file systems succeeds and the source is removed.
  EXPECT_EQ(UtlMove(from.c_str(), to.c_str(), 0, ZEV_NO_REPORT), 0);
  EXPECT_EQ(ReadFile(to), "alpha");
  EXPECT_FALSE(platform::FileExists(from));
  platform::RemoveTree(dir);
}

TEST_F(Files, DirectoriesAreMadeWithParentsAndRemovedWholeOnlyAsFolders) {
  std::string deep = Path("ZEV/WORK.F00/SSOURCE");
  // Every missing parent is created on the way.
  EXPECT_EQ(UtlMkMultDir(deep.c_str(), ZEV_NO_REPORT), 0);
  EXPECT_TRUE(platform::DirectoryExists(deep));
  WriteFile(deep + "/doc", "x");
  // A directory named like a folder, with the .F00 ending, is removed with everything in it, even
  // when given with a trailing slash.
  EXPECT_EQ(UtlRemoveDir(Path("ZEV/WORK.F00/").c_str(), ZEV_NO_REPORT), 0);
  EXPECT_FALSE(platform::DirectoryExists(Path("ZEV/WORK.F00")));
  // The system directory, the dictionaries, anything else below the root
  // (which may be the user's home) and directories outside it go only when
  // they are empty.
  WriteFile(Path("ZEV/keep"), "x");
  for (const char* d : {"ZEV/DICT", "Documents", "ZEV/WORK.F00/SSOURCE"})
    platform::MakeDirectories(Path(d));
  WriteFile(Path("ZEV/DICT/suomi.add"), "sana\n");
  WriteFile(Path("Documents/letter.txt"), "x");
  WriteFile(Path("ZEV/WORK.F00/SSOURCE/doc"), "x");
  for (const char* kept : {"ZEV", "ZEV/DICT", "Documents", "ZEV/WORK.F00/SSOURCE"}) {
    SCOPED_TRACE(kept);
    // Each directory holds a file, so each is refused as not empty and stays.
    EXPECT_EQ(UtlRemoveDir(Path(kept).c_str(), ZEV_NO_REPORT), ZEV_ERROR_DIR_NOT_EMPTY);
    EXPECT_TRUE(platform::DirectoryExists(Path(kept)));
  }
  ScratchDir outside;
  WriteFile(outside / "keep", "x");
  // Outside the scratch root the same rule holds: only an empty directory is removed.
  EXPECT_EQ(UtlRemoveDir(outside.path().c_str(), ZEV_NO_REPORT), ZEV_ERROR_DIR_NOT_EMPTY);
  EXPECT_TRUE(platform::FileExists(outside / "keep"));
  platform::MakeDirectories(outside / "empty");
  EXPECT_EQ(UtlRemoveDir((outside / "empty").c_str(), ZEV_NO_REPORT), 0);
  WriteFile(Path("plain"), "x");
  // An existing regular file cannot be made into a directory, so the call answers access denied.
  EXPECT_EQ(UtlMkMultDir(Path("plain").c_str(), ZEV_NO_REPORT), ZEV_ERROR_ACCESS_DENIED);
}

// A pipe would keep a call waiting for a writer, a device never ends: only
// regular files are opened or read whole.
TEST_F(Files, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  std::string pipe = Path("pipe");
  // A named pipe that only its owner can read and write.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  ZEVHFILE handle = 0;
  uint16_t action = 0;
  // Every open flag with both modes, including the flags that would create the file, is refused
  // with access denied and a zero handle.
  for (uint16_t flag : {ZEV_OPEN_EXISTING, ZEV_OPEN_OR_CREATE, ZEV_CREATE_OR_REPLACE}) {
    for (uint16_t mode : {ZEV_MODE_READ, ZEV_MODE_WRITE}) {
      SCOPED_TRACE(std::to_string(flag) + " " + std::to_string(mode));
      EXPECT_EQ(UtlOpen(pipe.c_str(), &handle, &action, 0, ZEV_ATTRIBUTE_NORMAL, flag, mode, 0,
                        ZEV_NO_REPORT),
                ZEV_ERROR_ACCESS_DENIED);
      EXPECT_EQ(handle, 0u);
    }
  }
  // /dev/zero never ends, so reading it whole could never finish.
  EXPECT_EQ(UtlOpen("/dev/zero", &handle, &action, 0, ZEV_ATTRIBUTE_NORMAL, ZEV_OPEN_EXISTING,
                    ZEV_MODE_READ, 0, ZEV_NO_REPORT),
            ZEV_ERROR_ACCESS_DENIED);
  ZEVBDOCUMENT document{};
  // Reading a segmented file refuses the pipe and the device as well.
  EXPECT_EQ(ZEVBFileRead(pipe.c_str(), &document), ZEV_ERROR_ACCESS_DENIED);
  EXPECT_EQ(ZEVBFileRead("/dev/zero", &document), ZEV_ERROR_ACCESS_DENIED);
  uint16_t count = 1;
  // The unsegmenting call refuses the pipe and creates no output file.
  EXPECT_EQ(ZEVUnSeg(pipe.c_str(), Path("out").c_str(), nullptr, &count, "PROJ.F00"),
            ZEV_ERROR_ACCESS_DENIED);
  EXPECT_FALSE(platform::FileExists(Path("out")));
}

TEST_F(Files, PathPartsAcceptBothSeparators) {
  EXPECT_STREQ(UtlGetFnameFromPath("/a/b/doc.txt"), "doc.txt");
  EXPECT_STREQ(UtlGetFnameFromPath("C:\\ZEV\\F.F00\\SOURCE\\doc.txt"), "doc.txt");
  EXPECT_STREQ(UtlGetFnameFromPath("plain"), "plain");
  char path[] = "/root/ZEV/PROJ.F00/SOURCE/doc.wp6";
  // The split writes a terminator over the last separator, which leaves the directory in path, and
  // returns a pointer to the name after it.
  char* name = UtlSplitFnameFromPath(path);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "doc.wp6");
  EXPECT_STREQ(path, "/root/ZEV/PROJ.F00/SOURCE");
  char bare[] = "name";
  // A name with no separator gives null, and the string is left unchanged.
  EXPECT_EQ(UtlSplitFnameFromPath(bare), nullptr);
  EXPECT_STREQ(bare, "name");
}

}  // namespace
}  // namespace zev::test
