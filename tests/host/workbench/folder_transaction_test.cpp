// Changes to a folder are kept whole or taken back whole, also when the
// process dies in the middle; the lock keeps a second writer out; the record
// of translated segments reads what it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "test_support.h"
#include "zev/platform/file_ops.h"
#include "zev/workbench/document_store.h"
#include "zev/workbench/folder_lock.h"
#include "zev/workbench/folder_transaction.h"

using zev::test::ListNames;
using zev::test::ReadFile;
using zev::test::ScratchDir;
using zev::test::WriteFile;
using zev::workbench::FolderLock;
using zev::workbench::FolderTransaction;
using zev::workbench::LockMode;
using zev::workbench::LockWait;

namespace {

// Zero seconds makes Acquire give up at once when the folder is held, so a test that expects a
// conflict fails fast instead of waiting.
LockWait NoWait() {
  LockWait wait;
  wait.seconds = 0;
  return wait;
}

// A folder with two documents' files.
class Folder : public ::testing::Test {
 protected:
  // TARGET is not made here, so the file that Change writes there is a new file, and a rollback
  // must take it away again before Files() can match the earlier state.
  Folder() {
    for (const char* d : {"SSOURCE", "STARGET", "PROPERTY"})
      zev::platform::MakeDirectories(path_ + "/" + d);
    WriteFile(path_ + "/SSOURCE/a", "old a");
    WriteFile(path_ + "/STARGET/a", "old target a");
    WriteFile(path_ + "/PROPERTY/gone", "kept");
  }
  // No wait is allowed. A failure is only recorded through EXPECT_TRUE, and the test then carries
  // on with whatever lock object Acquire left behind.
  FolderLock Lock(LockMode mode = LockMode::Exclusive) {
    FolderLock lock;
    std::string error;
    EXPECT_TRUE(FolderLock::Acquire(path_, mode, NoWait(), "test", &lock, &error)) << error;
    return lock;
  }
  // Every file of the folder but its own control files.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    // TARGET is listed as well, so files a change creates there show up when two snapshots are
    // compared.
    for (const char* d : {"SSOURCE", "STARGET", "PROPERTY", "TARGET"})
      for (const std::string& name : ListNames(path_ + "/" + d))
        files[std::string(d) + "/" + name] = ReadFile(path_ + "/" + d + "/" + name);
    return files;
  }
  // Changes every kind of file, as an import --replace would.
  void Change(FolderTransaction* changes) {
    std::string error;
    ASSERT_TRUE(changes->Write(path_ + "/SSOURCE/a", "new a", &error)) << error;
    ASSERT_TRUE(changes->Write(path_ + "/SSOURCE/a", "newer a", &error)) << error;
    ASSERT_TRUE(changes->Write(path_ + "/TARGET/b", "new b", &error)) << error;
    ASSERT_TRUE(changes->Remove(path_ + "/PROPERTY/gone", &error)) << error;
    // The callback is given the path of a copy, appends to it and returns true. While the
    // transaction is still open, the real STARGET/a already reads " edited".
    ASSERT_TRUE(changes->Edit(
        path_ + "/STARGET/a",
        [](const std::string& copy, std::string* why) {
          WriteFile(copy, ReadFile(copy) + " edited");
          return true;
        },
        &error))
        << error;
  }

  // dir_ must stay declared before path_, because path_ is built from it and members are
  // initialized in declaration order.
  ScratchDir dir_;
  std::string path_ = dir_ / "P.F00";
};

}  // namespace

// The transaction leaves its block without Commit. Its end must then put every file back, delete
// the journal and leave the work directory empty.
TEST_F(Folder, RollbackPutsEveryFileBack) {
  auto before = Files();
  FolderLock lock = Lock();
  {
    FolderTransaction changes(lock, "test change");
    Change(&changes);
    // Changes land on the real files while the transaction is open, and a journal exists for as
    // long as they can still be undone.
    EXPECT_EQ(ReadFile(path_ + "/SSOURCE/a"), "newer a") << "in place while the command runs";
    EXPECT_EQ(ReadFile(path_ + "/STARGET/a"), "old target a edited");
    EXPECT_TRUE(zev::platform::FileExists(zev::workbench::FolderJournalPath(path_)));
  }
  EXPECT_EQ(Files(), before);
  EXPECT_FALSE(zev::platform::FileExists(zev::workbench::FolderJournalPath(path_)));
  EXPECT_TRUE(ListNames(zev::workbench::FolderWorkDirectory(path_)).empty());
}

TEST_F(Folder, CommitKeepsTheChangesAndLeavesNothingBehind) {
  FolderLock lock = Lock();
  FolderTransaction changes(lock, "test change");
  Change(&changes);
  std::string error;
  // A failed Copy reports the system error text together with the source path. The transaction
  // stays usable, as the later Commit shows.
  EXPECT_FALSE(changes.Copy(path_ + "/missing", path_ + "/TARGET/d", &error));
  EXPECT_NE(error.find("No such file or directory reading " + path_ + "/missing"),
            std::string::npos)
      << error;
  // A path outside the folder is refused.
  EXPECT_FALSE(changes.Write(dir_ / "outside", "x", &error));
  ASSERT_TRUE(changes.Commit(&error)) << error;
  // Rollback after a successful Commit must change nothing; the files still match the committed
  // state below.
  changes.Rollback();
  // PROPERTY/gone is missing from this list because its removal was committed.
  std::map<std::string, std::string> expected = {
      {"SSOURCE/a", "newer a"}, {"STARGET/a", "old target a edited"}, {"TARGET/b", "new b"}};
  EXPECT_EQ(Files(), expected);
  // After a commit the control directory holds only lock and work, and no journal is left.
  EXPECT_EQ(ListNames(zev::workbench::FolderControlDirectory(path_)),
            (std::vector<std::string>{"lock", "work"}));
  EXPECT_TRUE(ListNames(zev::workbench::FolderWorkDirectory(path_)).empty());
}

// A process that dies in the middle of a change leaves its journal; the next
// lock of the folder rolls the change back and removes what it staged.
TEST_F(Folder, TheNextLockRollsBackAChangeCutShort) {
  auto before = Files();
  // Each round lets a child write the first stop names before it dies. The names mix existing
  // files with new ones, such as PROPERTY/p and SSOURCE/c. Every round starts from the original
  // files, because the round before it repaired the folder.
  for (int stop = 1; stop <= 5; ++stop) {
    // The change runs in a forked process, so its lock and journal are left behind as a killed
    // process would leave them.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      FolderLock lock = Lock();
      FolderTransaction changes(lock, "change cut short");
      std::string error;
      const char* names[] = {"SSOURCE/a", "TARGET/b", "STARGET/a", "PROPERTY/p", "SSOURCE/c"};
      for (int i = 0; i < stop; ++i)
        if (!changes.Write(path_ + "/" + names[i], "new", &error)) {
          std::fprintf(stderr, "%s\n", error.c_str());
          _exit(2);
        }
      // A stray .zevtmp- file is left as well. It too must be gone before Files() can match the
      // state from before.
      WriteFile(path_ + "/SSOURCE/.zevtmp-abcdef", "an exit's rewrite cut short");
      // _exit skips all destructors, so the transaction neither rolls back nor commits.
      _exit(0);  // no destructor runs: as kill -9
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A status of 2 would mean that one of the child's writes failed.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(zev::platform::FileExists(zev::workbench::FolderJournalPath(path_)));

    // Two readers find the journal at once: one repairs, neither waits for
    // the other for good.
    FolderLock lock, other;
    std::string error, otherError;
    LockWait wait;
    wait.seconds = 10;
    // Both threads ask for a shared lock at the same moment and may each wait up to 10 seconds.
    // Exactly one of them should report repairs.
    std::thread second([&] {
      EXPECT_TRUE(FolderLock::Acquire(path_, LockMode::Shared, wait, "reader", &other, &otherError))
          << otherError;
    });
    ASSERT_TRUE(FolderLock::Acquire(path_, LockMode::Shared, wait, "reader", &lock, &error))
        << error;
    second.join();
    // Whichever lock got the repairs is moved into lock, so the checks below do not depend on
    // which thread won.
    if (lock.repairs().empty()) std::swap(lock, other);
    EXPECT_TRUE(other.repairs().empty());
    // Two messages are expected: the rollback, whose file count equals stop, and then the removal.
    ASSERT_EQ(lock.repairs().size(), 2u);
    EXPECT_NE(lock.repairs()[0].find("rolled back an unfinished change (change cut short): " +
                                     std::to_string(stop) + " file(s)"),
              std::string::npos)
        << lock.repairs()[0];
    EXPECT_NE(lock.repairs()[1].find("removed"), std::string::npos) << lock.repairs()[1];
    EXPECT_EQ(Files(), before) << "stopped after " << stop << " change(s)";
    EXPECT_FALSE(zev::platform::FileExists(zev::workbench::FolderJournalPath(path_)));
  }
}

TEST_F(Folder, WritersExcludeEachOtherAndReaders) {
  FolderLock writer = Lock();
  std::string error, told;
  FolderLock other;
  LockWait briefly;
  briefly.seconds = 1;
  // The callback receives the message Acquire gives when it starts to wait. It is kept so the test
  // can check that it names this process's id and the holder's command name "test".
  briefly.waiting = [&told](const std::string& message) { told = message; };
  EXPECT_FALSE(FolderLock::Acquire(path_, LockMode::Shared, briefly, "reader", &other, &error));
  EXPECT_NE(told.find("folder P is being changed by another command (process " +
                      std::to_string(getpid()) + ": test); waiting up to 1 seconds"),
            std::string::npos)
      << told;
  EXPECT_NE(error.find("gave up after 1 seconds (--wait SECONDS waits longer)"), std::string::npos)
      << error;
  writer.Release();

  // Two shared locks may be held together.
  FolderLock reader1 = Lock(LockMode::Shared), reader2 = Lock(LockMode::Shared);
  // A writer is refused while any reader holds the folder, and it succeeds once both readers have
  // released.
  EXPECT_FALSE(FolderLock::Acquire(path_, LockMode::Exclusive, NoWait(), "writer", &other, &error));
  EXPECT_NE(error.find("folder P is being read by another command"), std::string::npos) << error;
  reader1.Release();
  reader2.Release();
  EXPECT_TRUE(FolderLock::Acquire(path_, LockMode::Exclusive, NoWait(), "writer", &other, &error))
      << error;
  other.Release();

  zev::platform::RemoveTree(path_);
  // Once the folder is gone, Acquire fails and says so instead of creating it.
  EXPECT_FALSE(FolderLock::Acquire(path_, LockMode::Shared, NoWait(), "reader", &other, &error));
  EXPECT_NE(error.find("no folder P"), std::string::npos) << error;
}

TEST(DocumentStore, NumberSetsReadWhatTheyWrite) {
  std::set<std::uint32_t> numbers = {1, 2, 3, 5, 7, 8};
  // Runs collapse into ranges: 1,2,3 becomes "1-3", 5 stays alone, and 7,8 becomes "7-8".
  EXPECT_EQ(zev::workbench::FormatNumberSet(numbers), "1-3,5,7-8");
  std::set<std::uint32_t> back;
  // A trailing newline is accepted, and an empty string reads as an empty set.
  ASSERT_TRUE(zev::workbench::ParseNumberSet("1-3,5,7-8\n", &back));
  EXPECT_EQ(back, numbers);
  EXPECT_TRUE(zev::workbench::ParseNumberSet("", &back));
  EXPECT_TRUE(back.empty());
  // Refused: a non-number, a falling range, an open range, zero and an upper bound that is too
  // large.
  for (const char* bad : {"x", "3-1", "1-", "0", "1-99999999"})
    EXPECT_FALSE(zev::workbench::ParseNumberSet(bad, &back)) << bad;
}
