// Whole-file services: copy, move, delete, directories, the search for a
// file by pattern, and the parts of a path.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "file_status.h"
#include "folder_changes.h"
#include "host_messages.h"
#include "object_names.h"
#include "zev/exits/entry_guard.h"
#include "zev/host/folder_layout.h"
#include "zev/platform/c_buffer.h"
#include "zev/platform/directory.h"
#include "zev/platform/file_ops.h"

using zev::exits::GuardEntry;

namespace zev::zevdll {
namespace {

namespace fs = std::filesystem;

// The one answer every entry below gives for a null path; UtlMkMultDir, UtlRemoveDir and
// UtlFindFirstLong also give it for an empty one, and UtlCopyFilesTogether for a count of zero.
Outcome NullPath() {
  return Outcome::Failed(ZEV_ERROR_INVALID_PARAMETER, "no path was given");
}

// A translation folder ("NAME.F00") in the system directory: only such a
// tree is removed whole. Anything else (the dictionaries, a directory the
// user keeps below a system root that is their home) must be empty.
bool IsFolderOfSystemRoot(const std::string& path) {
  // The error code keeps both canonical forms from throwing; any failure answers false, so the
  // caller removes only an empty directory.
  std::error_code ec;
  fs::path system = fs::weakly_canonical(fs::path(host::SystemRoot()) / "ZEV", ec);
  if (ec) return false;
  fs::path target = fs::weakly_canonical(path, ec);
  // The target must sit directly in SystemRoot/ZEV: a deeper directory, even one inside a folder,
  // is not a folder itself.
  if (ec || target.parent_path() != system) return false;
  ObjectName folder;
  return ParseFolderObject(target.string(), &folder);
}

bool HasWildcard(const std::string& name) {
  return name.find_first_of("*?") != std::string::npos;
}

// The name of the first entry of `directory` matching `pattern`: an exact
// match first, then names in sorted order without regard to case. Names
// starting with "." are hidden unless the pattern starts with one.
Outcome FindFirst(const std::string& directory, const std::string& pattern, bool directories,
                  std::string* name) {
  if (!platform::DirectoryExists(directory))
    return Outcome::Failed(ZEV_ERROR_PATH_NOT_FOUND,
                           "the directory " + directory + " does not exist");
  // Accepts regular files, and directories only when asked; a path stat cannot reach, or a device
  // or socket, is not wanted.
  auto wanted = [&](const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 &&
           (S_ISREG(st.st_mode) || (directories && S_ISDIR(st.st_mode)));
  };
  // A pattern without wildcards that names a wanted entry is answered at once with the pattern
  // itself, without listing the directory.
  if (!HasWildcard(pattern) && wanted(directory + "/" + pattern)) {
    *name = pattern;
    return Outcome::Ok();
  }
  bool ok = true;
  // `ok` turns false when the listing fails; entries come in the order ListDirectory gives them,
  // and the first that passes the two filters below wins.
  for (const platform::DirEntry& entry : platform::ListDirectory(directory, pattern, &ok)) {
    // Example: pattern '*.txt' skips '.hidden.txt', while '.*' finds it.
    if (entry.name[0] == '.' && pattern[0] != '.') continue;
    if (entry.isDirectory && !directories) continue;
    *name = entry.name;
    return Outcome::Ok();
  }
  // Checked only after the loop, so a listing with a match still succeeds; with no match, a read
  // error outranks 'no more files'.
  if (!ok)
    return Outcome::Failed(ZEV_ERROR_ACCESS_DENIED,
                           "the directory " + directory + " cannot be read");
  return Outcome::Failed(ZEV_ERROR_NO_MORE_FILES, "no file matches");
}

// A path inside a folder as the folder's journal names it: "/" separates,
// without "." and ".." parts.
std::string FolderFilePath(const char* path) {
  // Example: 'PROJ.F00\DOC\.\a\..\x.txt' becomes 'PROJ.F00/DOC/x.txt'.
  std::string text = path;
  std::replace(text.begin(), text.end(), '\\', '/');
  return fs::path(text).lexically_normal().string();
}

// Position of whichever of '/' and '\' comes last, so mixed paths work: in 'a\b/c' it is 3; npos
// when the path has neither.
std::size_t LastSeparator(const char* path) {
  const char* slash = std::strrchr(path, '/');
  const char* backslash = std::strrchr(path, '\\');
  const char* last = slash > backslash ? slash : backslash;
  return last == nullptr ? std::string::npos : static_cast<std::size_t>(last - path);
}

}  // namespace
}  // namespace zev::zevdll

using namespace zev;
using namespace zev::zevdll;

// The two unnamed 16-bit arguments are ignored; Report returns the outcome's code and shows
// kMessageCannotCopy with source and target only on failure and when `report` asks for it.
extern "C" uint16_t UtlCopy(const char* source, const char* target, uint16_t, uint16_t,
                            uint16_t report) {
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint16_t {
    if (source == nullptr || target == nullptr) return NullPath().code;
    return Report(CopyFileOver(source, target), report, kMessageCannotCopy, {source, target});
  });
}

// All arguments are checked before anything is touched: a null pointer answers like a null path,
// and a target outside a folder, or in a second folder, answers ZEV_ERROR_INVALID_PARAMETER with
// no message shown.
extern "C" uint16_t UtlCopyFilesTogether(uint16_t count, const char* const* sources,
                                         const char* const* targets, uint16_t report) {
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint16_t {
    if (count == 0 || sources == nullptr || targets == nullptr) return NullPath().code;
    std::string folder;
    std::string names;
    std::vector<FileChange> changes;
    for (uint16_t i = 0; i < count; ++i) {
      if (sources[i] == nullptr || targets[i] == nullptr) return NullPath().code;
      std::string target = FolderFilePath(targets[i]);
      ObjectName name;
      // A target must be two levels below a folder, as in 'PROJ.F00/DOC/x.txt': dropping the file
      // name and its directory must leave a path ParseFolderObject accepts, and every target must
      // give the same folderPath.
      if (!ParseFolderObject(platform::DirectoryOf(platform::DirectoryOf(target)), &name) ||
          (!folder.empty() && name.folderPath != folder))
        return static_cast<uint16_t>(ZEV_ERROR_INVALID_PARAMETER);
      folder = name.folderPath;
      // Example: targets 'a' and 'b' make the message insert 'a and b'.
      names += (names.empty() ? "" : " and ") + std::string(targets[i]);
      FileChange change;
      change.path = target;
      change.from = sources[i];
      changes.push_back(std::move(change));
    }
    Outcome outcome = Outcome::Ok();
    // Every source must exist before the folder is locked; the first missing one stops the check
    // and becomes the outcome.
    for (uint16_t i = 0; i < count && outcome.ok(); ++i)
      if (!platform::FileExists(sources[i]))
        outcome =
            Outcome::Failed(ZEV_ERROR_FILE_NOT_FOUND, std::string(sources[i]) + " is no file");
    // The journal's description names only the first target's file, e.g. 'write back x.txt'.
    if (outcome.ok())
      outcome = ChangeFilesTogether(folder, "write back " + platform::FileNameOf(changes[0].path),
                                    changes);
    return Report(outcome, report, kMessageCannotWrite, {names});
  });
}

// The 32-bit argument is ignored; MoveFile refuses an existing target rather than replacing it.
extern "C" uint16_t UtlMove(const char* source, const char* target, uint32_t, uint16_t report) {
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint16_t {
    if (source == nullptr || target == nullptr) return NullPath().code;
    return Report(MoveFile(source, target), report, kMessageCannotMove, {source, target});
  });
}

// The 32-bit argument is ignored; DeleteFile refuses a directory.
extern "C" uint16_t UtlDelete(const char* path, uint32_t, uint16_t report) {
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint16_t {
    if (path == nullptr) return NullPath().code;
    return Report(DeleteFile(path), report, kMessageCannotDelete, {path});
  });
}

// Creates every missing directory along the path; a path that is already a directory is no
// failure.
extern "C" uint16_t UtlMkMultDir(const char* path, uint16_t report) {
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint16_t {
    if (path == nullptr || *path == '\0') return NullPath().code;
    return Report(MakeDirectories(path), report, kMessageCannotMakeDirectory, {path});
  });
}

// A translation folder in the system directory is removed with all it holds; any other directory
// only when empty, else rmdir's error is reported.
extern "C" uint16_t UtlRemoveDir(const char* path, uint16_t report) {
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint16_t {
    if (path == nullptr || *path == '\0') return NullPath().code;
    return Report(RemoveDirectory(path, IsFolderOfSystemRoot(path)), report,
                  kMessageCannotRemoveDirectory, {path});
  });
}

// Fills `found` with the status and bare name of the first match of the pattern's last part in its
// directory; `attributes` matters only for ZEV_ATTRIBUTE_DIRECTORY, which lets directories match.
// No search state is kept between calls.
extern "C" uint16_t UtlFindFirstLong(const char* pattern, uint16_t attributes, ZEVFINDDATA* found,
                                     uint16_t report) {
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint16_t {
    if (pattern == nullptr || found == nullptr || *pattern == '\0') return NullPath().code;
    std::string directory = zev::platform::DirectoryOf(pattern);
    std::string name;
    bool directories = (attributes & ZEV_ATTRIBUTE_DIRECTORY) != 0;
    Outcome search = FindFirst(directory, zev::platform::FileNameOf(pattern), directories, &name);
    // Finding nothing is an answer, not a failure worth a message.
    if (!search.ok()) {
      // A missing directory or no match returns its code without a message even when `report` asks
      // for one; a directory that cannot be read is still reported.
      bool quiet =
          search.code == ZEV_ERROR_NO_MORE_FILES || search.code == ZEV_ERROR_PATH_NOT_FOUND;
      return Report(search, quiet ? ZEV_NO_REPORT : report, kMessageCannotFindFiles, {pattern});
    }
    struct stat st {};
    std::string path = directory + "/" + name;
    // The match is stat-ed again, so an entry removed after the search fails with its errno.
    if (stat(path.c_str(), &st) != 0)
      return Report(Outcome::FromErrno(errno), report, kMessageCannotFindFiles, {pattern});
    *found = ZEVFINDDATA{};
    // `found` was zeroed just before, so the name buffer holds no leftovers; a size over 32 bits
    // fails with ZEV_ERROR_FILE_TOO_LARGE.
    if (!PackFileStatus(st, &found->status))
      return Report(Outcome::Failed(ZEV_ERROR_FILE_TOO_LARGE, path + " is larger than 4 GB"),
                    report, kMessageCannotFindFiles, {pattern});
    zev::platform::CopyToBuffer(name, found->name, sizeof found->name);
    return ZEV_NO_ERROR;
  });
}

// Returns a pointer into `path` itself, past its last separator: 'C:\dir\x.txt' gives 'x.txt',
// 'dir/' gives an empty name, and a path without separators is returned whole.
extern "C" const char* UtlGetFnameFromPath(const char* path) {
  if (path == nullptr) return nullptr;
  std::size_t separator = LastSeparator(path);
  return separator == std::string::npos ? path : path + separator + 1;
}

// Splits in place: 'dir/x.txt' becomes 'dir' and the answer points at 'x.txt' inside the same
// buffer. Without a separator the path stays untouched and the answer is null.
extern "C" char* UtlSplitFnameFromPath(char* path) {
  if (path == nullptr) return nullptr;
  std::size_t separator = LastSeparator(path);
  if (separator == std::string::npos) return nullptr;
  path[separator] = '\0';
  return path + separator + 1;
}
