// The steps of a crash-safe file change: files written and flushed to the
// disk, renames, removals and directory flushes, each reporting its cause on
// failure.
//
// Test builds (ZEV_FAULT_INJECTION) count these steps, and the rename of
// ReplaceFile, in one counter per process: with ZEV_FAULT_STEP=N in the
// environment the Nth step ends the process at once, before it is done, as
// a crash or kill -9 would (ZEV_FAULT_ACTION=exit, the default), or fails
// with an OS error (ZEV_FAULT_ACTION=ENOSPC or EIO). ZEV_FAULT_ON names the
// kinds of step counted ("rename", "write,flush", ...; default all). A test
// runs a command for N = 1, 2, ... to stop it at every step in turn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zev/platform/api.h"
#include "zev/platform/file_result.h"

namespace zev::platform {

// Exit code of a process ended by an injected fault.
inline constexpr int kFaultExitCode = 86;

// Whether this build honours ZEV_FAULT_STEP.
ZEV_PLATFORM_API bool FaultInjectionCompiled();
// Steps counted so far in this process.
ZEV_PLATFORM_API std::uint64_t FileStepsTaken();
enum class StepKind { Write, Flush, Rename, Remove };
// Counts one step; ends the process or returns the injected errno (0: go on).
ZEV_PLATFORM_API int FileStep(StepKind kind);

// A new file written from the start: created (or truncated) with the usual
// permissions, written in pieces, flushed to the disk and closed by
// Finish(). Without Finish() the file is closed and left as far as written.
// A file that someone flushes later (a change flushes its files at its
// commit) may be finished without a flush of its own.
class ZEV_PLATFORM_API DurableWriter {
 public:
  explicit DurableWriter(std::string path) : path_(std::move(path)) {}
  ~DurableWriter();
  DurableWriter(const DurableWriter&) = delete;
  DurableWriter& operator=(const DurableWriter&) = delete;

  FileResult Open();
  FileResult Write(std::string_view bytes);
  enum class Flush { Now, Later };
  FileResult Finish(Flush flush = Flush::Now);
  const std::string& path() const { return path_; }
  std::uint64_t written() const { return written_; }

 private:
  std::string path_;
  int fd_ = -1;
  std::uint64_t written_ = 0;
};

// The whole content at once.
ZEV_PLATFORM_API FileResult WriteFileDurably(const std::string& path, std::string_view content);
// Writes the content of the file `from` to `out`, in pieces.
ZEV_PLATFORM_API FileResult WriteFileContent(const std::string& from, DurableWriter& out);
// A copy of `from` at `to` (replacing it), flushed to the disk.
ZEV_PLATFORM_API FileResult CopyFileDurably(const std::string& from, const std::string& to);
// Reads a whole regular file; a file larger than `limit` bytes is an error.
ZEV_PLATFORM_API FileResult ReadFileWhole(const std::string& path, std::string* content,
                                          std::uint64_t limit = UINT64_MAX);
// rename(2): `to` is replaced in one step.
ZEV_PLATFORM_API FileResult RenamePath(const std::string& from, const std::string& to);
// rename(2) that fails (EEXIST) when `to` exists, a directory among them.
ZEV_PLATFORM_API FileResult RenameNoReplace(const std::string& from, const std::string& to);
// Removes a file; a file that is not there is no failure.
ZEV_PLATFORM_API FileResult RemovePath(const std::string& path);
// Flushes a file or a directory (its entries: creations, renames, removals).
ZEV_PLATFORM_API FileResult SyncPath(const std::string& path);
// Gives `file` the permissions of `like`, or, when `like` does not exist,
// those of a new file (0666 less the umask).
ZEV_PLATFORM_API FileResult MatchPermissions(const std::string& file, const std::string& like);
// Creates the directory and its missing parents.
ZEV_PLATFORM_API FileResult MakeDirectoryPath(const std::string& path);

}  // namespace zev::platform
