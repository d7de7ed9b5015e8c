/*
 * Reads a list-of-files file into ListOfFiles: SplitListLine breaks each line into one or two
 * paths, and ReadListOfFiles requires every line to have the count of the first one and every path
 * to be absolute. It then narrows dir1, and dir2 in comparison mode, to the directory shared by
 * all entries. Faults are printed on the console and give false.
 */
#include "list_file.h"

#include <fstream>

#include "command_line.h"
#include "zev/platform/printable.h"

namespace zev::simulators {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string TrimmedRight(std::string text) {
  while (!text.empty() && IsBlank(text.back())) text.pop_back();
  return text;
}

// A path the run can look up: absolute, with a name behind its directory.
bool FullyQualified(const std::string& path) {
  // "/" alone or "/dir/" fails because the name behind the directory is empty.
  return path.starts_with('/') && !Split(path).name.empty();
}

// The directory both hold, cut back to a "/" (the root at least).
std::string CommonDirectory(const std::string& a, const std::string& b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  // Example: "/a/bc/" and "/a/bd/" match for n=4 ("/a/b"); rfind from index 3 finds the "/" at 2,
  // giving "/a/".
  std::size_t slash = a.rfind('/', n == 0 ? 0 : n - 1);
  return slash == std::string::npos ? "/" : a.substr(0, slash + 1);
}

}  // namespace

bool SplitListLine(std::string line, std::vector<std::string>* paths) {
  paths->clear();
  line = TrimmedRight(std::move(line));
  if (line.starts_with('/')) {
    // Absolute paths may hold blanks: the second begins at " /".
    std::size_t second = line.find(" /");
    if (second == std::string::npos) second = line.find("\t/");
    paths->push_back(TrimmedRight(line.substr(0, second)));
    if (second != std::string::npos) {
      // The search starts on the blank itself, so the second path begins at its "/".
      std::size_t start = line.find_first_not_of(" \t", second);
      paths->push_back(TrimmedRight(line.substr(start)));
    }
    return true;
  }
  // A line that does not start with "/" splits at every run of blanks, and more than two words is
  // a syntax error.
  for (std::size_t at = 0;;) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at >= line.size()) break;
    std::size_t end = at;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    paths->push_back(line.substr(at, end - at));
    at = end;
  }
  return paths->size() <= 2;
}

bool ReadListOfFiles(const std::string& path, ListOfFiles* list, std::FILE* console) {
  std::ifstream in(path, std::ios::binary);
  std::size_t count = 0;
  int number = 0;
  // Every line is counted, blank ones included, so the printed number matches the line in the
  // file.
  for (std::string line; in && std::getline(in, line);) {
    ++number;
    std::vector<std::string> paths;
    ListEntry entry;
    entry.line = number;
    entry.syntaxError = !SplitListLine(line, &paths);
    // A blank line is skipped and leaves the expected count unchanged.
    if (!entry.syntaxError && paths.empty()) continue;  // a line without a name
    // The first accepted line fixes the count, and a syntax error gets the same message as a
    // mismatched count.
    bool differs = !list->entries.empty() && paths.size() != count;
    if (entry.syntaxError || differs) {
      std::fprintf(console,
                   "  Each list-of-file record must have same number of entries.  Line: %d\n",
                   number);
      return false;
    }
    for (const std::string& p : paths) {
      if (!FullyQualified(p)) {
        std::fputs("  File names contained in list-of-files must be fully qualified (/___).\n",
                   console);
        return false;
      }
    }
    if (list->entries.empty()) count = paths.size();
    entry.path1 = paths[0];
    if (paths.size() > 1) entry.path2 = paths[1];
    list->entries.push_back(std::move(entry));
  }
  // An unreadable file and a file of only blank lines both end here with the "not found" message.
  if (list->entries.empty()) {
    std::fprintf(console, "  List-of-files file not found: %s\n",
                 platform::Printable(path).c_str());
    return false;
  }
  list->comparison = count == 2;
  list->dir1 = Split(list->entries[0].path1).directory;
  // For single-path lists path2 is empty, so dir2 stays "" because the loop updates it only in
  // comparison mode.
  list->dir2 = Split(list->entries[0].path2).directory;
  for (const ListEntry& e : list->entries) {
    list->dir1 = CommonDirectory(list->dir1, Split(e.path1).directory);
    if (list->comparison) list->dir2 = CommonDirectory(list->dir2, Split(e.path2).directory);
  }
  return true;
}

}  // namespace zev::simulators
