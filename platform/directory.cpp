/*
 * Lists directory entries that match DOS-style wildcard patterns, walks whole trees, and looks up
 * a plain file name in a directory or along PATH. WildcardMatch decides every match. ListDirectory
 * returns bare names and ListTree returns full paths, both sorted by byte order of the name.
 * FindFileInDirectory first tries the exact path and then any listed entry the matcher accepts for
 * that name.
 */
#include "zev/platform/directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "zev/platform/file_ops.h"

namespace zev::platform {
namespace {

bool SameChar(char a, char b, bool caseSensitive) {
  if (caseSensitive) return a == b;
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name, bool caseSensitive) {
  // "*.*" means everything, including names without a dot.
  if (pattern == "*.*") pattern = "*";
  // Iterative match with one backtrack point: linear in practice, no recursion.
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || SameChar(pattern[p], name[n], caseSensitive))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<DirEntry> ListDirectory(const std::string& directory, std::string_view pattern,
                                    bool* ok) {
  std::vector<DirEntry> entries;
  DIR* dir = opendir(directory.c_str());
  // Reports whether the directory opened, so an empty result with ok true means nothing matched.
  if (ok != nullptr) *ok = dir != nullptr;
  if (dir == nullptr) return entries;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == ".." || !WildcardMatch(pattern, name)) continue;
    struct stat st {};
    DirEntry out;
    out.name = name;
    // If stat fails, the entry is still listed with the DirEntry defaults for type and size.
    if (stat((directory + "/" + name).c_str(), &st) == 0) {
      out.isDirectory = S_ISDIR(st.st_mode);
      out.size = out.isDirectory ? 0 : static_cast<std::uint64_t>(st.st_size);
    }
    entries.push_back(std::move(out));
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
}

namespace {

// Recurses only after closing this directory's handle, so one handle is open at a time. A
// symlink's target gives the entry its type and size, but a linked directory is never descended,
// which avoids loops. Broken links and unreadable entries are skipped.
void WalkTree(const std::string& directory, std::string_view pattern, std::vector<DirEntry>* out) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> below;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // At the root this avoids "//name".
    std::string path = directory == "/" ? "/" + name : directory + "/" + name;
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0) continue;
    struct stat target = link;
    if (S_ISLNK(link.st_mode) && stat(path.c_str(), &target) != 0) continue;
    bool isDirectory = S_ISDIR(target.st_mode);
    // Subdirectories are descended even when their own name does not match the pattern.
    if (isDirectory && !S_ISLNK(link.st_mode)) below.push_back(path);
    if (!WildcardMatch(pattern, name)) continue;
    DirEntry found;
    found.name = path;
    found.isDirectory = isDirectory;
    found.size = isDirectory ? 0 : static_cast<std::uint64_t>(target.st_size);
    out->push_back(std::move(found));
  }
  closedir(dir);
  for (const std::string& sub : below) WalkTree(sub, pattern, out);
}

}  // namespace

std::vector<DirEntry> ListTree(const std::string& root, std::string_view pattern) {
  std::vector<DirEntry> entries;
  // An empty root means the current directory. Trailing slashes are stripped, but "/" stays.
  std::string start = root.empty() ? "." : root;
  while (start.size() > 1 && start.back() == '/') start.pop_back();
  WalkTree(start, pattern, &entries);
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
}

std::string FindFileOnPath(const std::string& name) {
  // Only plain names are searched: any separator or wildcard gives an empty result.
  if (name.empty() || name.find_first_of("/\\*?") != std::string::npos) return {};
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  std::string_view rest = path;
  while (!rest.empty()) {
    std::size_t colon = rest.find(':');
    std::string directory(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    // Empty PATH elements are skipped and are not treated as the current directory.
    if (directory.empty()) continue;
    std::string found = FindFileInDirectory(directory, name);
    if (!found.empty()) return found;
  }
  return {};
}

std::string FindFileInDirectory(std::string directory, const std::string& name) {
  if (name.empty() || name.find_first_of("/\\*?") != std::string::npos) return {};
  // Drops one trailing slash so the joined path has no doubled separator.
  if (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  std::string exact = directory + "/" + name;
  if (FileExists(exact)) return exact;
  for (const DirEntry& entry : ListDirectory(directory, name)) {
    std::string candidate = directory + "/" + entry.name;
    if (FileExists(candidate)) return candidate;
  }
  return {};
}

}  // namespace zev::platform
