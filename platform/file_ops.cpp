/*
 * Answers path queries, creates and removes directory trees, and replaces, copies and appends to
 * files. Replacement writes into a temporary file in the target's directory (ReplacementFile),
 * then ReplaceFile renames it over the target and carries the target's permissions across. When
 * the rename crosses file systems, ReplaceFile copies beside the target and renames there instead.
 * Functions return bool and, through Fail, optionally fill a FileResult with the cause.
 */
#include "zev/platform/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "zev/platform/durable_file.h"

namespace zev::platform {
namespace {

std::size_t LastSeparator(const std::string& path) {
  // Both '/' and '\' count as separators.
  return path.find_last_of("/\\");
}

// Notes the cause of a failure, when the caller asked for it, and fails.
bool Fail(FileResult* why, int code, const char* action, const std::string& path) {
  if (why != nullptr) *why = FileResult::Failure(code, action, path);
  return false;
}

// `target` names the file the copy is for, in the causes of failures.
bool CopyContents(int in, int out, const std::string& from, const std::string& target,
                  FileResult* why) {
  // 64 KiB buffer on the stack.
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(why, errno, "reading", from);
    }
    // Short writes are looped and EINTR is retried on both read and write.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(out, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return Fail(why, errno, "writing", target);
      }
      done += w;
    }
  }
}

// Copies into a file that already exists (a fresh temporary one) on its way
// to `target`.
bool CopyInto(const std::string& from, const std::string& to, const std::string& target,
              FileResult* why) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(why, errno, "opening", from);
  // No O_CREAT here: `to` must already exist.
  int out = open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (out < 0) {
    int code = errno;
    close(in);
    return Fail(why, code, "creating", target);
  }
  bool ok = CopyContents(in, out, from, target, why);
  // EINVAL from fsync is tolerated because that file cannot be synced.
  if (ok && fsync(out) != 0 && errno != EINVAL) ok = Fail(why, errno, "writing", target);
  // A close error is reported only if nothing failed earlier, so the first cause is kept.
  if (close(out) != 0 && ok) ok = Fail(why, errno, "writing", target);
  close(in);
  return ok;
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PathExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::uint64_t> FileSize(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

std::optional<std::uint64_t> FreeSpace(const std::string& path) {
#ifdef ZEV_FAULT_INJECTION
  // Test builds: a full file system on request.
  if (const char* free = std::getenv("ZEV_FAULT_FREE_BYTES"))
    return std::strtoull(free, nullptr, 10);
#endif
  struct statvfs fs {};
  if (statvfs(path.c_str(), &fs) != 0) return std::nullopt;
  // Blocks available to unprivileged users times fragment size: 1000 × 4096 gives 4,096,000 bytes.
  return static_cast<std::uint64_t>(fs.f_bavail) * static_cast<std::uint64_t>(fs.f_frsize);
}

bool RemoveFile(const std::string& path) {
  return unlink(path.c_str()) == 0;
}

bool MakeDirectories(const std::string& path) {
  if (path.empty()) return false;
  if (DirectoryExists(path)) return true;
  std::size_t sep = path.find_last_of('/');
  if (sep != std::string::npos && sep > 0 && !MakeDirectories(path.substr(0, sep))) return false;
  // EEXIST is accepted only when a directory really stands there now, which covers a concurrent
  // creator.
  return mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(path));
}

// lstat removes a symlink itself and never follows it. A missing path counts as success. Removal
// goes on past failures, and the directory is removed last.
bool RemoveTree(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISDIR(st.st_mode)) return unlink(path.c_str()) == 0;
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) return false;
  bool ok = true;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    ok = RemoveTree(path + "/" + name) && ok;
  }
  closedir(dir);
  return rmdir(path.c_str()) == 0 && ok;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t sep = LastSeparator(path);
  // "a.txt" gives ".", "/a" gives "/", and "x/y/z" gives "x/y".
  if (sep == std::string::npos) return ".";
  if (sep == 0) return "/";
  return path.substr(0, sep);
}

std::string FileNameOf(const std::string& path) {
  std::size_t sep = LastSeparator(path);
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

bool ReplaceFile(const std::string& replacement, const std::string& target, FileResult* why) {
  struct stat st {};
  // Gives the replacement the target's mode before the rename, so the replaced file keeps its
  // permissions; a chmod failure is ignored.
  if (stat(target.c_str(), &st) == 0) chmod(replacement.c_str(), st.st_mode & 07777);
  if (int injected = FileStep(StepKind::Rename)) {
    // errno is set too, so callers that read errno see the injected code.
    errno = injected;
    return Fail(why, injected, "replacing", target);
  }
  if (rename(replacement.c_str(), target.c_str()) == 0) return true;
  // EXDEV means the two paths are on different file systems, where rename cannot move a file.
  if (errno != EXDEV) return Fail(why, errno, "replacing", target);
  // Another file system: copy beside the target first, then rename there.
  std::optional<std::string> name = CreateSiblingTempFileName(DirectoryOf(target));
  if (!name) return Fail(why, errno, "creating a file beside", target);
  TempFile beside(*name);
  if (!CopyInto(replacement, beside.path(), target, why)) return false;
  if (stat(target.c_str(), &st) == 0) chmod(beside.path().c_str(), st.st_mode & 07777);
  if (rename(beside.path().c_str(), target.c_str()) != 0)
    return Fail(why, errno, "replacing", target);
  beside.Keep();
  // The source is removed only once the target is in place, and a failed unlink is ignored.
  unlink(replacement.c_str());
  return true;
}

bool CopyFile(const std::string& from, const std::string& to, FileResult* why) {
  if (!FileExists(from)) return Fail(why, ENOENT, "opening", from);
  std::optional<ReplacementFile> out = ReplacementFile::For(to);
  if (!out) return Fail(why, errno, "creating a file beside", to);
  if (!CopyInto(from, out->path(), to, why)) return false;
  // A new target takes the source's permission bits (0777 only) in place of the umask-based mode
  // that For gave.
  if (!FileExists(to)) {
    struct stat st {};
    if (stat(from.c_str(), &st) == 0) chmod(out->path().c_str(), st.st_mode & 0777);
  }
  return out->Commit(why);
}

bool AppendFile(const std::string& from, const std::string& to, FileResult* why) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(why, errno, "opening", from);
  // Not blocking: a pipe of that name would wait for a reader.
  int out =
      open(to.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (out < 0) {
    int code = errno;
    close(in);
    return Fail(why, code, "opening", to);
  }
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  struct stat st {};
  bool ok = true;
  // st is zero-initialised, so when fstat fails S_ISDIR is false and the cause becomes EINVAL.
  if (fstat(out, &st) != 0 || !S_ISREG(st.st_mode)) {
    ok = Fail(why, S_ISDIR(st.st_mode) ? EISDIR : EINVAL, "appending to", to);
  } else {
    int locked;
    // Waits for other appenders to finish, retrying on signal interruption; closing the descriptor
    // releases the lock.
    while ((locked = fcntl(out, F_SETLKW, &lock)) != 0 && errno == EINTR) {
    }
    if (locked != 0) ok = Fail(why, errno, "locking", to);
  }
  if (ok) {
    // Its length under the lock: what was there before this piece.
    off_t before = lseek(out, 0, SEEK_END);
    ok = before >= 0 ? CopyContents(in, out, from, to, why) : Fail(why, errno, "appending to", to);
    if (ok && fsync(out) != 0 && errno != EINVAL) ok = Fail(why, errno, "writing", to);
    // Truncating back leaves no partial piece after a failed append.
    if (!ok && before >= 0) {
      // Cut back to the old length; the cause reported stays the first one.
      int cut = ftruncate(out, before);
      (void)cut;
    }
  }
  close(in);
  close(out);
  return ok;
}

// The temporary file sits in the target's directory, so the commit's rename stays on one file
// system.
std::optional<ReplacementFile> ReplacementFile::For(const std::string& target) {
  std::optional<std::string> name = CreateSiblingTempFileName(DirectoryOf(target));
  if (!name) return std::nullopt;
  TempFile temp(std::move(*name));
  // A new file gets the usual permissions instead of the private ones of a
  // temporary file.
  if (!FileExists(target)) {
    mode_t mask = umask(0);
    umask(mask);
    chmod(temp.path().c_str(), 0666 & ~mask);
  }
  return ReplacementFile(target, std::move(temp));
}

bool ReplacementFile::Commit(FileResult* why) {
  // Committing a temporary file that is no longer valid fails with EINVAL.
  if (!temp_.valid()) return Fail(why, EINVAL, "replacing", target_);
  if (!ReplaceFile(temp_.path(), target_, why)) return false;
  temp_.Keep();
  return true;
}

}  // namespace zev::platform
