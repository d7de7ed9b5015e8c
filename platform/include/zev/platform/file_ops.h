// File services: existence and size, copy, and replacing a file atomically.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "zev/platform/api.h"
#include "zev/platform/file_result.h"
#include "zev/platform/temp_file.h"

namespace zev::platform {

ZEV_PLATFORM_API bool FileExists(const std::string& path);  // a regular file
// Anything at all: a file, a directory, a device, a pipe.
ZEV_PLATFORM_API bool PathExists(const std::string& path);
ZEV_PLATFORM_API bool DirectoryExists(const std::string& path);
ZEV_PLATFORM_API std::optional<std::uint64_t> FileSize(const std::string& path);
// Bytes an unprivileged user may still write on the file system of `path`
// (test builds: $ZEV_FAULT_FREE_BYTES when set).
ZEV_PLATFORM_API std::optional<std::uint64_t> FreeSpace(const std::string& path);
ZEV_PLATFORM_API bool RemoveFile(const std::string& path);
// Creates the directory and its missing parents.
ZEV_PLATFORM_API bool MakeDirectories(const std::string& path);
// Removes a directory with everything below it.
ZEV_PLATFORM_API bool RemoveTree(const std::string& path);

// Directory part of a path ("." when it has none), accepting "/" and "\".
ZEV_PLATFORM_API std::string DirectoryOf(const std::string& path);
// File-name part of a path, accepting "/" and "\".
ZEV_PLATFORM_API std::string FileNameOf(const std::string& path);

// Puts `replacement` in the place of `target` in one step: readers see the old
// file or the new one, never a mix. The new file takes over the target's
// permissions. On failure the target is left as it was and `replacement`
// still exists; `why`, when given, receives the cause.
ZEV_PLATFORM_API bool ReplaceFile(const std::string& replacement, const std::string& target,
                                  FileResult* why = nullptr);

// Copies `from` over `to` (created or replaced atomically). On failure `to`
// is left as it was; `why`, when given, receives the cause.
ZEV_PLATFORM_API bool CopyFile(const std::string& from, const std::string& to,
                               FileResult* why = nullptr);

// Appends the content of `from` to the regular file `to` (created when
// missing) in one piece, under an exclusive lock of `to` that waits for other
// appenders, so that pieces appended at the same time never mix. On failure
// `to` is cut back to its old length; `why`, when given, receives the cause.
ZEV_PLATFORM_API bool AppendFile(const std::string& from, const std::string& to,
                                 FileResult* why = nullptr);

// The new content of a file, written beside it and put in its place by
// Commit(). Without Commit() the target stays untouched and the temporary
// file is removed.
class ZEV_PLATFORM_API ReplacementFile {
 public:
  static std::optional<ReplacementFile> For(const std::string& target);
  const std::string& path() const { return temp_.path(); }
  const std::string& target() const { return target_; }
  bool Commit(FileResult* why = nullptr);

 private:
  ReplacementFile(std::string target, TempFile temp)
      : target_(std::move(target)), temp_(std::move(temp)) {}
  std::string target_;
  TempFile temp_;
};

}  // namespace zev::platform
