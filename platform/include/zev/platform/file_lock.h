// Advisory locks on a whole file (fcntl locks of the open file, so that two
// locks taken in one process, by two threads say, exclude each other as
// locks of two processes do), with a short note in the file that tells
// whoever has to wait who holds it.
#pragma once

#include <string>

#include "zev/platform/api.h"
#include "zev/platform/file_result.h"

namespace zev::platform {

enum class LockKind { Shared, Exclusive };

class ZEV_PLATFORM_API FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Opens (creating) the lock file; no lock is taken yet.
  FileResult Open(const std::string& path);
  bool open() const { return fd_ >= 0; }
  // Takes the lock, or changes the kind of the one held, without waiting:
  // 0 when done, EAGAIN when another holds a lock in the way, else errno.
  int TryLock(LockKind kind);
  // Gives up the lock held (the file stays open).
  void Unlock();
  // Whether the lock in the way of `kind` is a shared one.
  bool BlockedByReaders(LockKind kind);
  // The note in the file, and a new one ("<process id>: <note>", written
  // by the holder).
  std::string ReadNote();
  void WriteNote(const std::string& note);
  // False when the path names another file now (removed or made anew).
  bool IsStill(const std::string& path);
  // Closing the file releases the lock.
  void Close();

 private:
  int fd_ = -1;
};

}  // namespace zev::platform
