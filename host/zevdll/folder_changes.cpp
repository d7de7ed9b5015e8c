/*
 * Carries out the library's file changes through POSIX calls and the workbench's folder
 * transactions. Operations on an existing path first ask NotInUseElsewhere, so a file another
 * program holds through the share locks is refused before anything is touched. Failures come back
 * as Outcome values built from errno or a std::error_code, with EIO whenever the system left no
 * error number. A single file is replaced through a platform replacement file committed only after
 * its content is written and synced; several files of one host folder change through a
 * FolderTransaction under the folder's exclusive lock.
 */
#include "folder_changes.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "file_locks.h"
#include "zev/platform/file_ops.h"
#include "zev/workbench/folder_transaction.h"

namespace zev::zevdll {
namespace {

namespace fs = std::filesystem;

// A zero code still becomes a failure (EIO), so a failed call never turns into success.
Outcome FromError(const std::error_code& ec) {
  return Outcome::FromErrno(ec.value() != 0 ? ec.value() : EIO);
}

// Same rule for errno; callers set errno to 0 before calls that may fail without setting it.
Outcome LastError() {
  return Outcome::FromErrno(errno != 0 ? errno : EIO);
}

// A file cannot be put where no directory is.
Outcome NeedDirectoryOf(const std::string& path) {
  std::string directory = platform::DirectoryOf(path);
  if (platform::DirectoryExists(directory)) return Outcome::Ok();
  return Outcome::Failed(ZEV_ERROR_PATH_NOT_FOUND,
                         "the directory " + directory + " does not exist");
}

// Loops because write may take only part of the buffer, and retries after a signal (EINTR). The
// fsync makes the content durable before the replacement is committed; EINVAL from it, as for
// files that cannot be synced, is not a failure.
Outcome WriteAll(int fd, std::string_view content) {
  std::size_t done = 0;
  while (done < content.size()) {
    ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    done += static_cast<std::size_t>(n);
  }
  if (fsync(fd) != 0 && errno != EINVAL) return LastError();
  return Outcome::Ok();
}

}  // namespace

Outcome ReplaceFileContent(const std::string& path, std::string_view content) {
  // The directory and share checks come before the replacement file is made, so a refused call
  // creates nothing.
  if (Outcome where = NeedDirectoryOf(path); !where.ok()) return where;
  if (Outcome free = NotInUseElsewhere(path); !free.ok()) return free;
  errno = 0;
  std::optional<platform::ReplacementFile> out = platform::ReplacementFile::For(path);
  if (!out) return LastError();
  // The replacement file is opened again by its path and truncated; a close error is kept only
  // when writing succeeded, so the first error wins.
  int fd = open(out->path().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return LastError();
  Outcome written = WriteAll(fd, content);
  if (close(fd) != 0 && written.ok()) written = LastError();
  if (!written.ok()) return written;
  errno = 0;
  // errno is cleared first so a Commit failing without setting it still reports EIO.
  if (!out->Commit()) return LastError();
  return Outcome::Ok();
}

Outcome ChangeFilesTogether(const std::string& folderPath, const std::string& description,
                            const std::vector<FileChange>& changes) {
  // Every path is checked for other programs' locks before the folder lock is taken, so a refusal
  // costs no wait.
  for (const FileChange& change : changes)
    if (Outcome free = NotInUseElsewhere(change.path); !free.ok()) return free;
  std::string error;
  workbench::FolderLock lock;
  // A default LockWait is used; when the lock is not had, the error text from Acquire becomes a
  // sharing violation.
  if (!workbench::FolderLock::Acquire(folderPath, workbench::LockMode::Exclusive,
                                      workbench::LockWait{}, "zevdll: " + description, &lock,
                                      &error))
    return Outcome::Failed(ZEV_ERROR_SHARING_VIOLATION, error);
  workbench::FolderTransaction transaction(lock, description);
  std::vector<std::string> targets;
  for (const FileChange& change : changes) targets.push_back(change.path);
  // Plan receives all target paths before any change is made.
  if (!transaction.Plan(targets, &error)) return Outcome::Failed(ZEV_ERROR_OPEN_FAILED, error);
  for (const FileChange& change : changes) {
    // Precedence: remove wins over `from`, and `from` over `content`.
    bool done = change.remove          ? transaction.Remove(change.path, &error)
                : !change.from.empty() ? transaction.Copy(change.from, change.path, &error)
                                       : transaction.Write(change.path, change.content, &error);
    // The first failing step returns at once, without Commit.
    if (!done) return Outcome::Failed(ZEV_ERROR_OPEN_FAILED, error);
  }
  if (!transaction.Commit(&error)) return Outcome::Failed(ZEV_ERROR_OPEN_FAILED, error);
  return Outcome::Ok();
}

Outcome CopyFileOver(const std::string& from, const std::string& to) {
  if (!platform::FileExists(from))
    return Outcome::Failed(ZEV_ERROR_FILE_NOT_FOUND, from + " is no file");
  if (Outcome where = NeedDirectoryOf(to); !where.ok()) return where;
  if (Outcome free = NotInUseElsewhere(to); !free.ok()) return free;
  errno = 0;
  if (!platform::CopyFile(from, to)) return LastError();
  return Outcome::Ok();
}

Outcome MoveFile(const std::string& from, const std::string& to) {
  struct stat st {};
  // lstat looks at the source name itself, so a symbolic link is moved as a link, and a missing
  // source fails with its errno first.
  if (lstat(from.c_str(), &st) != 0) return LastError();
  if (Outcome where = NeedDirectoryOf(to); !where.ok()) return where;
  if (Outcome free = NotInUseElsewhere(from); !free.ok()) return free;
  // RENAME_NOREPLACE makes the kernel refuse an existing target in the same step as the rename.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return Outcome::Ok();
  if (errno == EEXIST) return Outcome::Failed(ZEV_ERROR_FILE_EXISTS, to + " exists already");
  if (errno == EINVAL) {  // a file system that cannot refuse to replace
    // Here the target is looked at first and then plainly renamed; a failing rename falls through
    // to the errno test below.
    if (lstat(to.c_str(), &st) == 0)
      return Outcome::Failed(ZEV_ERROR_FILE_EXISTS, to + " exists already");
    if (rename(from.c_str(), to.c_str()) == 0) return Outcome::Ok();
  }
  if (errno != EXDEV) return LastError();
  // Another file system: a copy, then the original goes. The file system
  // said nothing of the target yet, so it is looked at here.
  if (lstat(to.c_str(), &st) == 0)
    return Outcome::Failed(ZEV_ERROR_FILE_EXISTS, to + " exists already");
  // The copy checks the target's directory and locks again; when the source cannot be unlinked the
  // copy is removed, so the file exists once, under its old name.
  if (Outcome copied = CopyFileOver(from, to); !copied.ok()) return copied;
  if (unlink(from.c_str()) != 0) {
    Outcome failed = LastError();
    unlink(to.c_str());
    return failed;
  }
  return Outcome::Ok();
}

Outcome DeleteFile(const std::string& path) {
  // Directories are refused here; RemoveDirectory handles them.
  if (platform::DirectoryExists(path))
    return Outcome::Failed(ZEV_ERROR_ACCESS_DENIED, path + " is a directory");
  if (Outcome free = NotInUseElsewhere(path); !free.ok()) return free;
  if (unlink(path.c_str()) != 0) return LastError();
  return Outcome::Ok();
}

Outcome MakeDirectories(const std::string& path) {
  std::error_code ec;
  // A path that exists as anything but a directory is refused up front; create_directories reports
  // no error when the whole path already exists.
  if (fs::exists(path, ec) && !platform::DirectoryExists(path))
    return Outcome::Failed(ZEV_ERROR_ACCESS_DENIED, path + " exists and is no directory");
  fs::create_directories(path, ec);
  if (ec) return FromError(ec);
  return Outcome::Ok();
}

Outcome RemoveDirectory(const std::string& path, bool wholeTree) {
  if (!platform::DirectoryExists(path))
    return Outcome::Failed(ZEV_ERROR_PATH_NOT_FOUND, path + " is no directory");
  if (!wholeTree) {
    // rmdir fails for a directory with entries, and that errno is returned.
    if (rmdir(path.c_str()) != 0) return LastError();
    return Outcome::Ok();
  }
  std::error_code ec;
  // remove_all deletes the whole tree; symbolic links inside are removed, not followed.
  fs::remove_all(path, ec);
  if (ec) return FromError(ec);
  return Outcome::Ok();
}

Outcome OpenFileToChange(const std::string& path, int flags, unsigned permissions, int* fd) {
  *fd = open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(permissions));
  if (*fd < 0) return LastError();
  return Outcome::Ok();
}

Outcome WriteFolderPropertyFile(const std::string& folderPath, const host::Properties& properties,
                                const std::string& memory) {
  // The PROPERTY subdirectory is made first; the Memory value is written after the properties, and
  // either failure answers access denied naming the folder's property path.
  if (Outcome made = MakeDirectories(folderPath + "/PROPERTY"); !made.ok()) return made;
  std::string path = host::FolderPropertyPath(folderPath);
  if (!host::WriteFolderProperties(folderPath, properties) ||
      !host::WritePropertyValue(path, "Memory", memory))
    return Outcome::Failed(ZEV_ERROR_ACCESS_DENIED, "cannot write " + path);
  return Outcome::Ok();
}

Outcome WriteDocumentPropertyFile(const std::string& folderPath, const std::string& document,
                                  const host::Properties& properties) {
  if (Outcome made = MakeDirectories(folderPath + "/PROPERTY"); !made.ok()) return made;
  if (!host::WriteDocumentProperties(folderPath, document, properties))
    return Outcome::Failed(ZEV_ERROR_ACCESS_DENIED,
                           "cannot write " + host::DocumentPropertyPath(folderPath, document));
  return Outcome::Ok();
}

}  // namespace zev::zevdll
