/*
 * Writes, copies, reads, renames, removes and flushes files, reporting each outcome as a
 * FileResult that carries errno and a message. Every mutating step first calls FileStep, which
 * counts steps in a process-wide counter. In builds with ZEV_FAULT_INJECTION it can fail the Nth
 * counted step of chosen kinds with an error, or end the process there, so tests can stop at each
 * point of a write sequence. DurableWriter expects Open, then any number of Write calls, then one
 * Finish, which gives up the descriptor whatever the outcome.
 */
#include "zev/platform/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace zev::platform {
namespace {

// Atomic because steps may be counted from several threads.
std::atomic<std::uint64_t> gSteps{0};

#ifdef ZEV_FAULT_INJECTION
// Read from ZEV_FAULT_STEP (which step), ZEV_FAULT_ACTION ("ENOSPC", "EIO", anything else ends the
// process) and ZEV_FAULT_ON (which kinds to count).
struct Fault {
  std::uint64_t step = 0;  // 0: none
  int error = 0;           // 0: end the process
  unsigned kinds = ~0u;    // the kinds of step counted
};

unsigned Bit(StepKind kind) {
  return 1u << static_cast<unsigned>(kind);
}

Fault ReadFault() {
  Fault fault;
  const char* step = std::getenv("ZEV_FAULT_STEP");
  // An unset or empty step means no fault, with every kind still counted.
  if (step == nullptr || *step == '\0') return fault;
  // A step that does not parse as a number gives 0, which means no fault.
  fault.step = std::strtoull(step, nullptr, 10);
  const char* action = std::getenv("ZEV_FAULT_ACTION");
  std::string_view a = action != nullptr ? action : "exit";
  if (a == "ENOSPC") fault.error = ENOSPC;
  if (a == "EIO") fault.error = EIO;
  if (const char* on = std::getenv("ZEV_FAULT_ON")) {
    std::string_view kinds = on;
    fault.kinds = 0;
    // Kinds are found as substrings, so "write,rename" selects both. A value naming no known kind
    // selects none, and then no step is counted.
    if (kinds.find("write") != std::string_view::npos) fault.kinds |= Bit(StepKind::Write);
    if (kinds.find("flush") != std::string_view::npos) fault.kinds |= Bit(StepKind::Flush);
    if (kinds.find("rename") != std::string_view::npos) fault.kinds |= Bit(StepKind::Rename);
    if (kinds.find("remove") != std::string_view::npos) fault.kinds |= Bit(StepKind::Remove);
  }
  return fault;
}
#endif

}  // namespace

bool FaultInjectionCompiled() {
#ifdef ZEV_FAULT_INJECTION
  return true;
#else
  return false;
#endif
}

std::uint64_t FileStepsTaken() {
  return gSteps.load();
}

int FileStep(StepKind kind) {
#ifdef ZEV_FAULT_INJECTION
  // Read once on the first call; later changes to the environment have no effect.
  static const Fault fault = ReadFault();
  // In injection builds only the selected kinds advance the counter, so step numbers count those
  // kinds alone. Other builds count every step.
  if ((fault.kinds & Bit(kind)) == 0) return 0;
  std::uint64_t n = ++gSteps;
  if (fault.step != 0 && n == fault.step) {
    // _exit skips destructors and stdio flushing, so the process ends the way a crash would.
    if (fault.error == 0) _exit(kFaultExitCode);
    return fault.error;
  }
#else
  (void)kind;
  ++gSteps;
#endif
  return 0;
}

DurableWriter::~DurableWriter() {
  if (fd_ >= 0) close(fd_);
}

// Opening is counted as a Write step. O_TRUNC discards any old content, and written_ restarts at
// zero.
FileResult DurableWriter::Open() {
  if (int injected = FileStep(StepKind::Write))
    return FileResult::Failure(injected, "creating", path_);
  fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) return FileResult::Failure(errno, "creating", path_);
  written_ = 0;
  return FileResult::Ok();
}

FileResult DurableWriter::Write(std::string_view bytes) {
  // Writing before Open or after Finish fails with EBADF.
  if (fd_ < 0) return FileResult::Failure(EBADF, "writing", path_);
  if (int injected = FileStep(StepKind::Write))
    return FileResult::Failure(injected, "writing", path_);
  // Loops over short writes and retries on EINTR; written_ grows by what actually reached the
  // descriptor.
  while (!bytes.empty()) {
    ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return FileResult::Failure(errno, "writing", path_);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    written_ += static_cast<std::uint64_t>(n);
  }
  return FileResult::Ok();
}

FileResult DurableWriter::Finish(Flush flush) {
  if (fd_ < 0) return FileResult::Failure(EBADF, "writing", path_);
  int fd = fd_;
  fd_ = -1;
  // fd_ is cleared first, so the destructor will not close it again and any later Write gets
  // EBADF. The step counts as Flush only when flushing now.
  int injected = FileStep(flush == Flush::Now ? StepKind::Flush : StepKind::Write);
  // Data that never reached the disk surfaces at fsync or close, a full
  // disk of a network file system among them.
  if (injected == 0 && flush == Flush::Now && fsync(fd) != 0 && errno != EINVAL) injected = errno;
  if (injected != 0) {
    close(fd);
    return FileResult::Failure(injected, "writing", path_);
  }
  // Errors from close are still reported, since they can carry a delayed write failure.
  if (close(fd) != 0) return FileResult::Failure(errno, "writing", path_);
  return FileResult::Ok();
}

FileResult WriteFileDurably(const std::string& path, std::string_view content) {
  DurableWriter out(path);
  if (FileResult r = out.Open(); !r) return r;
  if (FileResult r = out.Write(content); !r) return r;
  return out.Finish();
}

FileResult WriteFileContent(const std::string& from, DurableWriter& out) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return FileResult::Failure(errno, "reading", from);
  // 1 MiB, held in a heap string rather than on the stack.
  static constexpr std::size_t kPiece = 1 << 20;
  std::string buffer(kPiece, '\0');
  FileResult result;
  // Stops at end of file, at a read error or at the first failed Write; EINTR is retried.
  while (result) {
    ssize_t n = read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = FileResult::Failure(errno, "reading", from);
      break;
    }
    if (n == 0) break;
    result = out.Write(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
  }
  close(in);
  return result;
}

FileResult CopyFileDurably(const std::string& from, const std::string& to) {
  // Checks the source before Open truncates or creates the target, so an unreadable source leaves
  // an existing target untouched.
  if (access(from.c_str(), R_OK) != 0) return FileResult::Failure(errno, "reading", from);
  DurableWriter out(to);
  FileResult result = out.Open();
  // After a failed copy the target may already be truncated or partly written; the writer's
  // destructor closes it.
  if (result) result = WriteFileContent(from, out);
  if (!result) return result;
  return out.Finish();
}

FileResult ReadFileWhole(const std::string& path, std::string* content, std::uint64_t limit) {
  content->clear();
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the FIFO is then rejected as
  // not a regular file.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return FileResult::Failure(errno, "reading", path);
  struct stat st {};
  FileResult result;
  if (fstat(fd, &st) != 0) {
    result = FileResult::Failure(errno, "reading", path);
  } else if (S_ISDIR(st.st_mode)) {
    result = FileResult::Failure(EISDIR, "reading", path);
  } else if (!S_ISREG(st.st_mode)) {
    result = FileResult::Failure(EINVAL, path + " is not a regular file");
  } else if (static_cast<std::uint64_t>(st.st_size) > limit) {
    result =
        FileResult::Failure(EFBIG, path + " is larger than " + std::to_string(limit) + " bytes");
  } else {
    content->resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < content->size()) {
      ssize_t n = read(fd, content->data() + done, content->size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result = FileResult::Failure(errno, "reading", path);
        break;
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    content->resize(done);
  }
  close(fd);
  return result;
}

FileResult RenamePath(const std::string& from, const std::string& to) {
  if (int injected = FileStep(StepKind::Rename))
    return FileResult::Failure(injected, "moving " + from + " to", to);
  if (rename(from.c_str(), to.c_str()) != 0)
    return FileResult::Failure(errno, "moving " + from + " to", to);
  return FileResult::Ok();
}

// With RENAME_NOREPLACE an existing destination makes the call fail with EEXIST instead of being
// replaced.
FileResult RenameNoReplace(const std::string& from, const std::string& to) {
  if (int injected = FileStep(StepKind::Rename))
    return FileResult::Failure(injected, "moving " + from + " to", to);
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
    return FileResult::Failure(errno, "moving " + from + " to", to);
  return FileResult::Ok();
}

FileResult RemovePath(const std::string& path) {
  if (int injected = FileStep(StepKind::Remove))
    return FileResult::Failure(injected, "removing", path);
  // A file that is already missing counts as removed.
  if (unlink(path.c_str()) != 0 && errno != ENOENT)
    return FileResult::Failure(errno, "removing", path);
  return FileResult::Ok();
}

FileResult SyncPath(const std::string& path) {
  if (int injected = FileStep(StepKind::Flush))
    return FileResult::Failure(injected, "flushing", path);
  // Opening read-only also works for a directory, so directories can be flushed too.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FileResult::Failure(errno, "flushing", path);
  // Some file systems cannot flush a directory (EINVAL): nothing to wait for.
  int result = fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  close(fd);
  if (result != 0) return FileResult::Failure(result, "flushing", path);
  return FileResult::Ok();
}

// Copies all mode bits of `like`, setuid and sticky included. If `like` is missing, the default
// new-file mode is used: umask 022 gives 0644.
FileResult MatchPermissions(const std::string& file, const std::string& like) {
  struct stat st {};
  mode_t mode;
  if (stat(like.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    // umask can only be read by setting it, so the old mask is put straight back.
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (chmod(file.c_str(), mode) != 0)
    return FileResult::Failure(errno, "setting the permissions of", file);
  return FileResult::Ok();
}

// Creates missing parents first by recursion. An existing directory is success, an existing
// non-directory gives ENOTDIR, and EEXIST is accepted when another creator wins the race.
FileResult MakeDirectoryPath(const std::string& path) {
  if (path.empty()) return FileResult::Failure(ENOENT, "creating the directory", path);
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return FileResult::Ok();
    return FileResult::Failure(ENOTDIR, "creating the directory", path);
  }
  std::size_t sep = path.find_last_of('/');
  if (sep != std::string::npos && sep > 0) {
    if (FileResult r = MakeDirectoryPath(path.substr(0, sep)); !r) return r;
  }
  if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
    return FileResult::Failure(errno, "creating the directory", path);
  return FileResult::Ok();
}

}  // namespace zev::platform
