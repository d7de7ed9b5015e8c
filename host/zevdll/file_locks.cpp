/*
 * Keeps one flock per file, keyed by device and inode, for the whole program and counts the
 * handles that share it. AcquireShare locks a duplicated descriptor the first time a file is
 * shared, raises a shared lock to exclusive when a later handle needs that, and otherwise only
 * counts; ReleaseShare drops the lock with its last user. NotInUseElsewhere tests a path with a
 * passing exclusive lock.
 */
#include "file_locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

namespace zev::zevdll {
namespace {

struct Held {
  int lockFd = -1;  // shares the open file with the first handle, outlives it
  int count = 0;
  Share share = Share::None;
};

struct Locks {
  std::mutex mutex;
  std::map<FileKey, Held> held;
};

Locks& TheLocks() {
  static Locks locks;
  return locks;
}

Outcome InUse() {
  return Outcome::Failed(ZEV_ERROR_SHARING_VIOLATION, "it is in use by another program");
}

// Tries a lock without waiting.
Outcome TryLock(int fd, int how) {
  while (flock(fd, how | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // With LOCK_NB a lock held elsewhere shows as EWOULDBLOCK, which becomes a sharing violation;
    // other errors keep their errno.
    return errno == EWOULDBLOCK ? InUse() : Outcome::FromErrno(errno);
  }
  return Outcome::Ok();
}

}  // namespace

Outcome AcquireShare(int fd, Share share, FileKey* key) {
  if (share == Share::None) return Outcome::Ok();
  struct stat st {};
  if (fstat(fd, &st) != 0) return Outcome::FromErrno(errno);
  FileKey file{st.st_dev, st.st_ino};
  Locks& locks = TheLocks();
  std::lock_guard<std::mutex> lock(locks.mutex);
  auto it = locks.held.find(file);
  if (it != locks.held.end()) {
    Held& h = it->second;
    // Handles within this program never block each other; only a move from shared to exclusive
    // must ask the system, and it fails while another program holds a shared lock.
    if (share == Share::Exclusive && h.share == Share::Readers) {
      if (Outcome upgraded = TryLock(h.lockFd, LOCK_EX); !upgraded.ok()) return upgraded;
      h.share = Share::Exclusive;
    }
    ++h.count;
    *key = file;
    return Outcome::Ok();
  }
  int lockFd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (lockFd < 0) return Outcome::FromErrno(errno);
  Outcome locked = TryLock(lockFd, share == Share::Readers ? LOCK_SH : LOCK_EX);
  if (!locked.ok()) {
    close(lockFd);
    return locked;
  }
  locks.held[file] = Held{lockFd, 1, share};
  *key = file;
  return Outcome::Ok();
}

void ReleaseShare(const FileKey& key) {
  Locks& locks = TheLocks();
  std::lock_guard<std::mutex> lock(locks.mutex);
  auto it = locks.held.find(key);
  if (it == locks.held.end()) return;
  if (--it->second.count == 0) {
    close(it->second.lockFd);
    locks.held.erase(it);
  }
}

void ReleaseAllShares() {
  Locks& locks = TheLocks();
  std::lock_guard<std::mutex> lock(locks.mutex);
  for (auto& [key, h] : locks.held) close(h.lockFd);
  locks.held.clear();
}

Outcome NotInUseElsewhere(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Outcome::Ok();
  {
    Locks& locks = TheLocks();
    std::lock_guard<std::mutex> lock(locks.mutex);
    // A file this program already holds counts as free here.
    if (locks.held.count(FileKey{st.st_dev, st.st_ino}) != 0) return Outcome::Ok();
  }
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Outcome::Ok();  // what cannot be read cannot be checked
  // A fresh open file description conflicts with any flock held elsewhere, and close drops the
  // probe lock again; a path that is missing, not a regular file or unreadable passes as free.
  Outcome free = TryLock(fd, LOCK_EX);
  close(fd);
  return free;
}

}  // namespace zev::zevdll
