// One command at a time changes a translation folder. Whoever changes a
// folder holds its lock exclusively, whoever only reads it holds it shared:
// an advisory lock (fcntl, on the open file, so that two locks of one
// process or of two threads exclude each other too) on "<folder>/.zev/lock".
// A command that finds the lock taken waits for it a bounded time, then
// gives up with a message.
//
// Taking the lock also makes the folder consistent before anything reads
// it: a journal left by a change that never finished (a crash, kill -9, a
// full disk) is rolled back, so the folder is again as it was before that
// change, and the staged, set-aside and temporary files of unfinished
// changes are removed. docs/host.md describes the journal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "zev/platform/file_lock.h"

namespace zev::workbench {

enum class LockMode { Shared, Exclusive };

struct LockWait {
  // How long to wait for another command's lock; 0 gives up at once.
  int seconds = 30;
  // Told once, when the lock is taken by another command and the wait begins.
  std::function<void(const std::string& message)> waiting;
  // Asked while waiting: true gives up at once (the user pressed Ctrl-C).
  std::function<bool()> cancelled;
};

// The folder's own files: the lock file, the journal of the change in
// progress, and the work directory that holds staged and set-aside files
// (and the temporary files of the exits a changing command runs).
std::string FolderControlDirectory(const std::string& folderPath);
std::string FolderLockPath(const std::string& folderPath);
std::string FolderJournalPath(const std::string& folderPath);
std::string FolderWorkDirectory(const std::string& folderPath);

class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock();
  FolderLock(FolderLock&&) noexcept = default;
  FolderLock& operator=(FolderLock&&) noexcept = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Locks the folder at `folderPath` (a directory "NAME.F00") and repairs
  // it when a change was left unfinished. `holder` names the command in the
  // lock file, for the message of a command that has to wait. False with the
  // reason when the lock cannot be had within the wait, the folder has gone
  // or an unfinished change cannot be rolled back.
  [[nodiscard]] static bool Acquire(const std::string& folderPath, LockMode mode,
                                    const LockWait& wait, const std::string& holder,
                                    FolderLock* lock, std::string* error);

  bool held() const { return file_.open(); }
  LockMode mode() const { return mode_; }
  const std::string& folder() const { return folder_; }
  // What the repair did when the lock was taken, one line each; empty when
  // the folder was in order.
  const std::vector<std::string>& repairs() const { return repairs_; }
  void Release();

 private:
  platform::FileLock file_;
  LockMode mode_ = LockMode::Shared;
  std::string folder_;
  std::vector<std::string> repairs_;
};

}  // namespace zev::workbench
