#include "zev/workbench/folder_lock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "folder_journal.h"
#include "zev/platform/durable_file.h"
#include "zev/platform/file_ops.h"

namespace zev::workbench {
namespace {

std::string FolderName(const std::string& folderPath) {
  std::string name = platform::FileNameOf(folderPath);
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".F00") == 0)
    name.resize(name.size() - 4);
  return name;
}

platform::LockKind KindOf(LockMode mode) {
  return mode == LockMode::Exclusive ? platform::LockKind::Exclusive : platform::LockKind::Shared;
}

// Who holds the lock that keeps us out, as the lock file tells it.
std::string Holder(platform::FileLock& file, LockMode mode, const std::string& folderName) {
  if (file.BlockedByReaders(KindOf(mode)))
    return "folder " + folderName + " is being read by another command";
  std::string who = file.ReadNote();
  while (!who.empty() && (who.back() == '\n' || who.back() == ' ')) who.pop_back();
  for (char& c : who)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return "folder " + folderName + " is being changed by another command" +
         (who.empty() ? std::string() : " (process " + who + ")");
}

// Waits for the lock; false with the reason when the wait is over. A wait
// that `needless` ends (it returns true) ends without the lock and without
// an error.
bool WaitForLock(platform::FileLock& file, LockMode mode, const LockWait& wait,
                 const std::string& folderName, std::string* error,
                 const std::function<bool()>& needless = {}) {
  int result = file.TryLock(KindOf(mode));
  if (result == 0) return true;
  std::string holder = result == EAGAIN ? Holder(file, mode, folderName) : std::string();
  if (result == EAGAIN && wait.seconds > 0) {
    if (wait.waiting)
      wait.waiting(holder + "; waiting up to " + std::to_string(wait.seconds) + " seconds");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(wait.seconds);
    auto pause = std::chrono::milliseconds(10);
    while (result == EAGAIN && std::chrono::steady_clock::now() < deadline &&
           !(wait.cancelled && wait.cancelled())) {
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, std::chrono::milliseconds(200));
      if (needless && needless()) {
        error->clear();
        return false;
      }
      result = file.TryLock(KindOf(mode));
    }
    if (result == 0) return true;
  }
  if (result == EAGAIN && wait.cancelled && wait.cancelled()) {
    *error = holder + "; the wait was interrupted";
  } else if (result == EAGAIN) {
    *error = holder +
             (wait.seconds > 0 ? "; gave up after " + std::to_string(wait.seconds) + " seconds"
                               : std::string()) +
             " (--wait SECONDS waits longer)";
  } else {
    *error = "cannot lock folder " + folderName + ": " + std::strerror(result);
  }
  return false;
}

std::string Size(std::uint64_t bytes) {
  if (bytes < 1024 * 1024) return std::to_string(bytes) + " bytes";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

// Rolls back an unfinished change and removes what unfinished changes left.
bool Repair(const std::string& folder, std::vector<std::string>* repairs, std::string* error) {
  std::string journalPath = FolderJournalPath(folder);
  if (platform::FileExists(journalPath)) {
    std::string text, description, why;
    std::vector<journal::Entry> entries;
    platform::FileResult read = platform::ReadFileWhole(journalPath, &text, 1u << 20);
    if (!read) why = read.message();
    if (!read || !journal::Parse(text, &description, &entries, &why)) {
      *error =
          "the journal " + journalPath + " cannot be read (" + why + "); look at it and remove it";
      return false;
    }
    if (!journal::RollBack(folder, entries, &why)) {
      *error = "an unfinished change (" + description + ") cannot be rolled back: " + why;
      return false;
    }
    repairs->push_back("rolled back an unfinished change (" + description +
                       "): " + std::to_string(entries.size()) + " file(s) as they were before it");
  }
  std::uint64_t files = 0, bytes = 0;
  journal::Sweep(folder, &files, &bytes);
  if (files > 0) {
    repairs->push_back("removed " + std::to_string(files) +
                       " staged, set-aside or temporary file(s) of unfinished changes (" +
                       Size(bytes) + ")");
  }
  return true;
}

}  // namespace

std::string FolderControlDirectory(const std::string& folderPath) {
  return folderPath + "/.zev";
}

std::string FolderLockPath(const std::string& folderPath) {
  return FolderControlDirectory(folderPath) + "/lock";
}

std::string FolderJournalPath(const std::string& folderPath) {
  return FolderControlDirectory(folderPath) + "/journal";
}

std::string FolderWorkDirectory(const std::string& folderPath) {
  return FolderControlDirectory(folderPath) + "/work";
}

FolderLock::~FolderLock() {
  Release();
}

void FolderLock::Release() {
  file_.Close();
}

bool FolderLock::Acquire(const std::string& folderPath, LockMode mode, const LockWait& wait,
                         const std::string& holder, FolderLock* lock, std::string* error) {
  lock->Release();
  lock->repairs_.clear();
  std::string name = FolderName(folderPath);
  if (!platform::DirectoryExists(folderPath)) {
    *error = "no folder " + name + " (" + folderPath + ")";
    return false;
  }
  std::string lockPath = FolderLockPath(folderPath);
  platform::FileResult opened = platform::MakeDirectoryPath(FolderWorkDirectory(folderPath));
  if (opened) opened = lock->file_.Open(lockPath);
  if (!opened) {
    *error = "cannot lock folder " + name + ": " + opened.message();
    return false;
  }
  lock->folder_ = folderPath;
  lock->mode_ = mode;
  auto fail = [&](const std::string& why) {
    lock->Release();
    *error = why;
    return false;
  };
  std::string why;
  std::string journalPath = FolderJournalPath(folderPath);
  bool unfinished = false;
  for (;;) {
    if (!WaitForLock(lock->file_, mode, wait, name, &why)) return fail(why);
    if (!lock->file_.IsStill(lockPath))
      return fail("folder " + name + " was deleted while this command waited for it");
    unfinished = platform::FileExists(journalPath);
    if (mode == LockMode::Exclusive || !unfinished) break;
    // Only a writer may roll back: a reader takes the lock whole for the
    // repair, then shares it again. It lets go of its share first, and stops
    // waiting when another has done the repair, so that two readers that
    // both found the journal never wait for each other.
    lock->file_.Unlock();
    if (WaitForLock(lock->file_, LockMode::Exclusive, wait, name, &why,
                    [&journalPath] { return !platform::FileExists(journalPath); }))
      break;
    if (!why.empty()) return fail(why);
  }
  if ((mode == LockMode::Exclusive || unfinished) && !Repair(folderPath, &lock->repairs_, &why))
    return fail("folder " + name + ": " + why);
  if (mode == LockMode::Exclusive)
    lock->file_.WriteNote(holder);
  else if (unfinished && lock->file_.TryLock(platform::LockKind::Shared) != 0)
    return fail("cannot lock folder " + name + " for reading");
  return true;
}

}  // namespace zev::workbench
