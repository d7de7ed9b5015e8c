// Safe temporary files. Names are never guessed: every file is created
// exclusively (mkstemp), so nobody can slip a link or a file in under its name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "zev/platform/api.h"

namespace zev::platform {

// The directory for temporary files: $TMPDIR when it is a usable directory,
// else /tmp.
ZEV_PLATFORM_API std::string TempDirectory();

// Creates a new empty file in `directory` (the temporary directory when empty)
// whose name is built from `stem`: "vorxpg4.tmp" gives "vorxpg4-XXXXXX.tmp".
// Returns its path, or nothing when no file could be created.
ZEV_PLATFORM_API std::optional<std::string> CreateTempFileName(std::string_view stem,
                                                               std::string_view directory = {});

// Files written beside the file they will replace start with this: hidden
// from listings, and never a name a document or a user's file has, so that
// whoever finds one left by a crash knows it may go.
inline constexpr std::string_view kSiblingTempPrefix = ".zevtmp-";

// Creates a new empty file ".zevtmp-XXXXXX" in `directory`.
ZEV_PLATFORM_API std::optional<std::string> CreateSiblingTempFileName(std::string_view directory);

// Creates a new empty directory "<directory>/<prefix>XXXXXX".
ZEV_PLATFORM_API std::optional<std::string> CreateTempDirectory(std::string_view prefix,
                                                                std::string_view directory);

// A temporary file that is removed when it goes out of scope, unless its
// owner keeps it (to hand its path to a caller who then owns the file).
class ZEV_PLATFORM_API TempFile {
 public:
  TempFile() = default;
  explicit TempFile(std::string path) : path_(std::move(path)) {}
  TempFile(TempFile&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  TempFile& operator=(TempFile&& other) noexcept;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();

  static std::optional<TempFile> Create(std::string_view stem, std::string_view directory = {});

  const std::string& path() const { return path_; }
  bool valid() const { return !path_.empty(); }
  // Gives up ownership: the file stays and its path is returned.
  std::string Keep();
  // Removes the file now.
  void Remove();

 private:
  std::string path_;
};

}  // namespace zev::platform
