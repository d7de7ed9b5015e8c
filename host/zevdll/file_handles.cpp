// UtlOpen and friends over POSIX descriptors. Handles are numbers of our own
// (never 0, not reused while open), so that a stale handle is refused rather
// than reaching someone else's file. Sharing modes become advisory locks
// between programs (file_locks.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include "file_locks.h"
#include "file_status.h"
#include "folder_changes.h"
#include "host_messages.h"
#include "lifecycle.h"
#include "zev/exits/entry_guard.h"

using zev::exits::GuardEntry;

namespace zev::zevdll {
namespace {

// What a handle stands for: its descriptor, the path named in messages, and the key of the share
// lock it joined, left as constructed when the mode takes no lock.
struct OpenFile {
  int fd = -1;
  std::string path;
  FileKey share{};  // the program's lock this handle joined, if any
};

// Maps our own handle numbers to open files under one mutex. Find copies the entry out, so callers
// use the descriptor without holding the lock; Take removes it, so a second close of the same
// handle is refused.
struct FileTable {
  std::mutex mutex;
  std::map<ZEVHFILE, OpenFile> files;
  ZEVHFILE next = 1;

  ZEVHFILE Add(OpenFile file) {
    std::lock_guard<std::mutex> lock(mutex);
    while (next == 0 || files.count(next) != 0) ++next;
    ZEVHFILE handle = next++;
    files.emplace(handle, std::move(file));
    return handle;
  }
  bool Find(ZEVHFILE handle, OpenFile* file) {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = files.find(handle);
    if (it == files.end()) return false;
    *file = it->second;
    return true;
  }
  bool Take(ZEVHFILE handle, OpenFile* file) {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = files.find(handle);
    if (it == files.end()) return false;
    *file = std::move(it->second);
    files.erase(it);
    return true;
  }
};

// Built on first use and shared by every entry point and by CloseAllFiles.
FileTable& Files() {
  static FileTable table;
  return table;
}

Outcome InvalidHandle() {
  return Outcome::Failed(ZEV_ERROR_INVALID_HANDLE, "the file handle is not open");
}

// A pipe would keep the call waiting for a writer, a device never ends.
Outcome NoRegularFile() {
  return Outcome::Failed(ZEV_ERROR_ACCESS_DENIED, "it is no regular file");
}

struct OpenRequest {
  int accessFlags = O_RDONLY;
  bool writes = false;
  Share share = Share::Exclusive;
  int ifExists = 0;  // 0 fail, 1 open, 2 replace
  bool createMissing = false;
};

// The low nibble of openFlag says what to do with an existing file (0..2), the next nibble must be
// 0 or 0x10 (create a missing file), and any high byte is refused; e.g. 0x12 replaces an existing
// file and creates a missing one. Access is mode bits 0-1, forced to read-write by 0x0200, with 3
// refused; bits 0x70 choose sharing, and every value but deny-none or deny-write locks
// exclusively.
bool DecodeOpen(std::uint16_t openFlag, std::uint16_t mode, OpenRequest* r) {
  r->ifExists = openFlag & 0x0F;
  int ifMissing = openFlag & 0xF0;
  if (r->ifExists > 2 || (ifMissing != 0 && ifMissing != 0x10) || (openFlag & 0xFF00) != 0)
    return false;
  r->createMissing = ifMissing == 0x10;
  int access = mode & 0x03;
  if ((mode & 0x0200) != 0) access = 2;
  if (access == 3) return false;
  r->accessFlags = access == 0 ? O_RDONLY : access == 1 ? O_WRONLY : O_RDWR;
  r->writes = access != 0;
  switch (mode & 0x70) {
    case ZEV_SHARE_DENY_NONE:
      r->share = Share::None;
      break;
    case ZEV_SHARE_DENY_WRITE:
      r->share = Share::Readers;
      break;
    default:
      r->share = Share::Exclusive;
  }
  return true;
}

// Opens a file as the request says; *action tells what happened to it.
Outcome OpenAsRequested(const std::string& path, const OpenRequest& r, std::uint32_t size,
                        std::uint16_t attributes, int* fd, FileKey* share, std::uint16_t* action) {
  struct stat st {};
  // The stat comes first so a directory, another kind of file, or an existing file under
  // fail-if-exists is refused before anything is opened or created; for a missing file that may
  // not be created, errno is still the one stat left.
  bool exists = stat(path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode))
    return Outcome::Failed(ZEV_ERROR_ACCESS_DENIED, "it is a directory");
  if (exists && !S_ISREG(st.st_mode)) return NoRegularFile();
  if (exists && r.ifExists == 0) return Outcome::Failed(ZEV_ERROR_FILE_EXISTS, "it exists already");
  if (!exists && !r.createMissing) return Outcome::FromErrno(errno);
  bool create = !exists;
  bool replace = exists && r.ifExists == 2;
  int flags = r.accessFlags;
  // A file that is replaced is written to, also when the mode only reads.
  if (replace && !r.writes) flags = O_RDWR;
  Outcome opened;
  if (create) {
    unsigned permissions = (attributes & ZEV_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    // O_EXCL makes creation fail when the file appeared since the stat, rather than taking over
    // that file; the read-only attribute gives 0444 permissions.
    opened = OpenFileToChange(path, flags | O_NONBLOCK | O_CREAT | O_EXCL, permissions, fd);
  } else if (r.writes || replace) {
    opened = OpenFileToChange(path, flags | O_NONBLOCK, 0, fd);
  } else {
    *fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    if (*fd < 0) opened = Outcome::FromErrno(errno);
  }
  if (!opened.ok()) return opened;
  // What took the place of the file since it was looked at is checked again.
  if (fstat(*fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(*fd);
    return NoRegularFile();
  }
  // O_NONBLOCK only kept the open from hanging on a FIFO; clearing it lets later reads and writes
  // wait as usual.
  fcntl(*fd, F_SETFL, fcntl(*fd, F_GETFL) & ~O_NONBLOCK);
  // Nothing is cut or sized before the lock is held: a file that someone
  // else keeps stays as it is.
  Outcome locked = AcquireShare(*fd, r.share, share);
  // Replacing cuts the file to 0 bytes; a new file is sized only when `size` is nonzero. If that
  // fails, the share just taken is given back.
  if (locked.ok() && (replace || (create && size > 0)) &&
      ftruncate(*fd, replace ? 0 : static_cast<off_t>(size)) != 0) {
    locked = Outcome::FromErrno(errno);
    ReleaseShare(*share);
  }
  if (!locked.ok()) {
    close(*fd);
    // Only a file this call created is removed, so a failed lock or resize never deletes a file
    // that was there before.
    if (create) unlink(path.c_str());
    return locked;
  }
  *action = create ? ZEV_ACTION_CREATED : replace ? ZEV_ACTION_REPLACED : ZEV_ACTION_EXISTED;
  return Outcome::Ok();
}

// Decodes the flags, opens, and records the descriptor under a new handle; *handle is 0 on every
// failure, and failures are passed to Report with the path and the report flag.
std::uint16_t Open(const char* path, ZEVHFILE* handle, std::uint16_t* action, std::uint32_t size,
                   std::uint16_t attributes, std::uint16_t openFlag, std::uint16_t mode,
                   std::uint16_t report) {
  if (path == nullptr || handle == nullptr) return ZEV_ERROR_INVALID_PARAMETER;
  *handle = 0;
  OpenRequest request;
  if (!DecodeOpen(openFlag, mode, &request)) {
    return Report(Outcome::Failed(ZEV_ERROR_INVALID_ACCESS, "the open flag or mode is not valid"),
                  report, kMessageCannotOpen, {path});
  }
  int fd = -1;
  FileKey share{};
  std::uint16_t done = 0;
  Outcome opened = OpenAsRequested(path, request, size, attributes, &fd, &share, &done);
  if (!opened.ok()) return Report(opened, report, kMessageCannotOpen, {path});
  *handle = Files().Add(OpenFile{fd, path, share});
  if (action != nullptr) *action = done;
  return ZEV_NO_ERROR;
}

}  // namespace

// Closes every descriptor without reporting errors, then drops all share locks together with the
// duplicate descriptors that hold them; every handle issued before becomes invalid.
void CloseAllFiles() {
  FileTable& table = Files();
  std::lock_guard<std::mutex> lock(table.mutex);
  for (auto& [handle, file] : table.files) close(file.fd);
  table.files.clear();
  ReleaseAllShares();
}

}  // namespace zev::zevdll

using namespace zev;
using namespace zev::zevdll;

extern "C" uint16_t UtlOpen(const char* path, ZEVHFILE* handle, uint16_t* action, uint32_t size,
                            uint16_t attributes, uint16_t openFlag, uint16_t mode, uint32_t,
                            uint16_t report) {
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&] {
    return Open(path, handle, action, size, attributes, openFlag, mode, report);
  });
}

extern "C" uint16_t UtlOpenHwnd(const char* path, ZEVHFILE* handle, uint16_t* action, uint32_t size,
                                uint16_t attributes, uint16_t openFlag, uint16_t mode, uint32_t,
                                uint16_t report, ZEVHWND) {
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&] {
    return Open(path, handle, action, size, attributes, openFlag, mode, report);
  });
}

// Reads until `size` bytes are in or the file ends, so *done below `size` means end of file; an
// interrupted read is retried.
extern "C" uint16_t UtlRead(ZEVHFILE handle, void* buffer, uint32_t size, uint32_t* done,
                            uint16_t report) {
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint16_t {
    if (done != nullptr) *done = 0;
    OpenFile file;
    if (!Files().Find(handle, &file))
      return Report(InvalidHandle(), report, kMessageCannotRead, {""});
    // A null buffer is accepted only for a zero-byte read.
    if (buffer == nullptr && size > 0) return ZEV_ERROR_INVALID_PARAMETER;
    uint32_t total = 0;
    while (total < size) {
      ssize_t n = read(file.fd, static_cast<char*>(buffer) + total, size - total);
      if (n < 0) {
        if (errno == EINTR) continue;
        return Report(Outcome::FromErrno(errno), report, kMessageCannotRead, {file.path});
      }
      if (n == 0) break;
      total += static_cast<uint32_t>(n);
    }
    if (done != nullptr) *done = total;
    return ZEV_NO_ERROR;
  });
}

// Writes until everything is out, retrying interrupted writes; *done tells how much was written
// also on failure, and a write that takes nothing ends with ZEV_ERROR_DISK_FULL.
extern "C" uint16_t UtlWrite(ZEVHFILE handle, const void* buffer, uint32_t size, uint32_t* done,
                             uint16_t report) {
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint16_t {
    if (done != nullptr) *done = 0;
    OpenFile file;
    if (!Files().Find(handle, &file))
      return Report(InvalidHandle(), report, kMessageCannotWrite, {""});
    if (buffer == nullptr && size > 0) return ZEV_ERROR_INVALID_PARAMETER;
    uint32_t total = 0;
    while (total < size) {
      ssize_t n = write(file.fd, static_cast<const char*>(buffer) + total, size - total);
      if (n < 0) {
        if (errno == EINTR) continue;
        if (done != nullptr) *done = total;
        return Report(Outcome::FromErrno(errno), report, kMessageCannotWrite, {file.path});
      }
      if (n == 0) break;
      total += static_cast<uint32_t>(n);
    }
    if (done != nullptr) *done = total;
    if (total < size)
      return Report(Outcome::Failed(ZEV_ERROR_DISK_FULL, "not everything could be written"), report,
                    kMessageCannotWrite, {file.path});
    return ZEV_NO_ERROR;
  });
}

extern "C" uint16_t UtlChgFilePtr(ZEVHFILE handle, int32_t offset, uint16_t origin,
                                  uint32_t* position, uint16_t report) {
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint16_t {
    OpenFile file;
    if (!Files().Find(handle, &file))
      return Report(InvalidHandle(), report, kMessageCannotRead, {""});
    // Any origin but the three known ones is refused before lseek is called.
    int whence = origin == ZEV_SEEK_BEGIN     ? SEEK_SET
                 : origin == ZEV_SEEK_CURRENT ? SEEK_CUR
                 : origin == ZEV_SEEK_END     ? SEEK_END
                                              : -1;
    if (whence < 0) return ZEV_ERROR_INVALID_PARAMETER;
    off_t at = lseek(file.fd, static_cast<off_t>(offset), whence);
    if (at < 0) return Report(Outcome::FromErrno(errno), report, kMessageCannotRead, {file.path});
    // The offset is a signed 32-bit value, but SEEK_END or SEEK_CUR can still reach past 4 GB;
    // such a position does not fit the 32-bit result and is reported instead.
    if (static_cast<uint64_t>(at) > 0xFFFFFFFFull) {
      return Report(Outcome::Failed(ZEV_ERROR_FILE_TOO_LARGE, "the position is beyond 4 GB"),
                    report, kMessageCannotRead, {file.path});
    }
    if (position != nullptr) *position = static_cast<uint32_t>(at);
    return ZEV_NO_ERROR;
  });
}

extern "C" uint16_t UtlClose(ZEVHFILE handle, uint16_t report) {
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint16_t {
    OpenFile file;
    // Take removes the handle first, so it is gone even when close fails, and a repeated UtlClose
    // reports an invalid handle.
    if (!Files().Take(handle, &file))
      return Report(InvalidHandle(), report, kMessageCannotWrite, {""});
    // The share is given back before close; the lock sits on its own duplicate descriptor, so
    // closing this one alone would not drop it.
    ReleaseShare(file.share);
    if (close(file.fd) != 0)
      return Report(Outcome::FromErrno(errno), report, kMessageCannotWrite, {file.path});
    return ZEV_NO_ERROR;
  });
}

extern "C" uint16_t UtlQFileInfo(ZEVHFILE handle, uint16_t level, void* buffer, uint16_t size,
                                 uint16_t report) {
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint16_t {
    // Only the one status level is known, and the buffer must hold a whole ZEVFILESTATUS; the
    // status is built locally and copied in, so the buffer needs no particular alignment.
    if (level != ZEV_FILE_STATUS_LEVEL || buffer == nullptr || size < sizeof(ZEVFILESTATUS))
      return ZEV_ERROR_INVALID_PARAMETER;
    OpenFile file;
    if (!Files().Find(handle, &file))
      return Report(InvalidHandle(), report, kMessageCannotRead, {""});
    struct stat st {};
    if (fstat(file.fd, &st) != 0)
      return Report(Outcome::FromErrno(errno), report, kMessageCannotRead, {file.path});
    ZEVFILESTATUS status;
    // A status that PackFileStatus cannot pack is reported as ZEV_ERROR_FILE_TOO_LARGE.
    if (!PackFileStatus(st, &status)) {
      return Report(Outcome::Failed(ZEV_ERROR_FILE_TOO_LARGE, "it is larger than 4 GB"), report,
                    kMessageCannotRead, {file.path});
    }
    std::memcpy(buffer, &status, sizeof status);
    return ZEV_NO_ERROR;
  });
}
