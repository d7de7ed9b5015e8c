// Directory enumeration and the wildcard match used for file patterns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zev/platform/api.h"

namespace zev::platform {

struct DirEntry {
  std::string name;
  bool isDirectory = false;
  std::uint64_t size = 0;
};

// Matches a file-name pattern with "*" (any run) and "?" (one character),
// without regard to letter case unless asked, as file patterns are matched on
// the original platform. "*.*" matches every name, also one without a period.
ZEV_PLATFORM_API bool WildcardMatch(std::string_view pattern, std::string_view name,
                                    bool caseSensitive = false);

// The entries of a directory that match `pattern`, sorted by name, without
// "." and "..". An unreadable directory gives an empty list and `ok` false.
ZEV_PLATFORM_API std::vector<DirEntry> ListDirectory(const std::string& directory,
                                                     std::string_view pattern = "*",
                                                     bool* ok = nullptr);

// Every entry below `root`, at any depth, whose name matches `pattern`, with
// `name` holding its full path ("root/sub/file"), sorted by that path.
// Directories reached through a symbolic link are listed but not entered,
// so that a link cannot send the walk round in circles. Unreadable
// directories are passed over.
ZEV_PLATFORM_API std::vector<DirEntry> ListTree(const std::string& root,
                                                std::string_view pattern = "*");

// Finds a control file along the search path ($PATH): the first listed
// directory that holds a regular file of that name, matched exactly or, when
// a directory has no exact match, without regard to letter case (names were
// not case-sensitive where these files come from). Empty entries of PATH are
// skipped, so the current directory is searched only when PATH names it.
// Empty when no directory holds the file or the name is not a plain name.
ZEV_PLATFORM_API std::string FindFileOnPath(const std::string& name);

// A regular file of that name in one directory, matched exactly or, when
// there is no exact match, without regard to letter case. Empty when there is
// none or the name is not a plain name.
ZEV_PLATFORM_API std::string FindFileInDirectory(std::string directory, const std::string& name);

}  // namespace zev::platform
