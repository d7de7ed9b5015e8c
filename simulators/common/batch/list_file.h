// The list-of-files file of a batch run: one file a line, or two (the file
// and the other language's version). Paths are absolute; a line that begins
// with "/" may hold blanks inside its paths, the second path then beginning
// at the first blank that is followed by "/".
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace zev::simulators {

struct ListEntry {
  int line = 0;  // from 1
  bool syntaxError = false;
  std::string path1, path2;  // path2 empty for a line of one path
};

struct ListOfFiles {
  std::vector<ListEntry> entries;
  bool comparison = false;  // the first line holds two paths
  std::string dir1, dir2;   // the common directories, with a trailing "/"
};

// The paths of one line of a list file; false for a syntax error (a third
// word).
bool SplitListLine(std::string line, std::vector<std::string>* paths);

// Reads and checks the whole list; a fault is printed on `console` and gives
// false (the run ends before its report is opened).
bool ReadListOfFiles(const std::string& path, ListOfFiles* list, std::FILE* console);

}  // namespace zev::simulators
