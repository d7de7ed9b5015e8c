/*
 * Holds an advisory whole-file lock on a lock file through open-file-description locks, plus a
 * short note in the file saying who holds it. Call Open first, then TryLock and Unlock. IsStill
 * tells whether the path still names the file that was opened. The object owns its descriptor and
 * can only be moved, and moving leaves the source with -1.
 */
#include "zev/platform/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zev::platform {
namespace {

struct flock WholeFile(LockKind kind) {
  struct flock lock {};
  // l_start and l_len stay zero from the value initialisation, which covers the whole file,
  // including any length beyond its end.
  lock.l_type = kind == LockKind::Exclusive ? F_WRLCK : F_RDLCK;
  lock.l_whence = SEEK_SET;
  return lock;
}

}  // namespace

FileLock::~FileLock() {
  Close();
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_) {
  other.fd_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FileResult FileLock::Open(const std::string& path) {
  Close();
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return FileResult::Failure(errno, "opening", path);
  return FileResult::Ok();
}

int FileLock::TryLock(LockKind kind) {
  struct flock lock = WholeFile(kind);
  // OFD locks belong to the open file description, so two FileLock objects in one process conflict
  // with each other. F_OFD_SETLK does not wait.
  if (fcntl(fd_, F_OFD_SETLK, &lock) == 0) return 0;
  // Folds EACCES into EAGAIN so callers test one code for "held elsewhere".
  return errno == EACCES ? EAGAIN : errno;
}

void FileLock::Unlock() {
  struct flock lock = WholeFile(LockKind::Shared);
  lock.l_type = F_UNLCK;
  fcntl(fd_, F_OFD_SETLK, &lock);
}

bool FileLock::BlockedByReaders(LockKind kind) {
  struct flock probe = WholeFile(kind);
  // GETLK describes a conflicting lock, or sets F_UNLCK if there is none. The result is true only
  // when the conflict is a shared lock.
  return fcntl(fd_, F_OFD_GETLK, &probe) == 0 && probe.l_type == F_RDLCK;
}

std::string FileLock::ReadNote() {
  char text[256];
  // Reads at most 256 bytes from the start of the file.
  ssize_t n = pread(fd_, text, sizeof text, 0);
  return n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
}

void FileLock::WriteNote(const std::string& note) {
  std::string text = std::to_string(getpid()) + ": " + note + "\n";
  // Only a courtesy for whoever waits: the lock holds without it.
  if (ftruncate(fd_, 0) == 0 && pwrite(fd_, text.data(), text.size(), 0) < 0) return;
}

bool FileLock::IsStill(const std::string& path) {
  struct stat held {
  }, now{};
  // Comparing inode and device shows whether the lock file was removed or replaced at the path
  // after it was opened.
  return fstat(fd_, &held) == 0 && stat(path.c_str(), &now) == 0 && held.st_ino == now.st_ino &&
         held.st_dev == now.st_dev;
}

void FileLock::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace zev::platform
