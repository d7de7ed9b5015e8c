// The command line of a batch simulator: paths, options and their checks.
#pragma once

#include <cstdio>
#include <string>

namespace zev::simulators {

struct BatchSettings {
  // First path: the directory part as written ("/" separators, "" for none),
  // the file pattern (upper-cased) and DIR1 (absolute, with a trailing
  // "/"; empty when the directory part does not resolve).
  bool haveFirst = false;
  std::string firstDirectoryPart;
  std::string fileSpec;
  std::string dir1;
  // Second path (comparison mode).
  bool secondPath = false;
  std::string dir2;
  bool comparison = false;  // a second path, or /FST or /FTS with /F
  // Report.
  std::string reportDir;  // absolute, trailing "/"
  std::string reportName;
  bool append = false;       // /A
  bool skipAll = false;      // /G (also forced by folder mode)
  bool skipExtra = false;    // /GX
  bool skipMissing = false;  // /GM
  bool subdirs = false;      // /S
  bool keep = false;         // /T
  bool updated = false;      // /U
  bool folder = false;       // /F name
  std::string folderName;
  std::string kind1 = "TARGET";  // /FS, /FT, /FST, /FTS
  std::string kind2;
  bool panelFilter = false;  // /P pattern
  std::string panelPattern;
  std::string listFile;  // "@LIST": the list-of-files file, as written
};

enum class CommandLineResult { Run, Usage, Failed };

// Reads the words of a command line (argv[0] is the program) into
// `settings`. Parameter errors are printed on `console`; a command line
// that names no files to simulate gives Usage. `defaultReportName` names the report
// when /O does not; with `listFiles` a word "@LIST" names a list-of-files
// file.
CommandLineResult ParseBatchCommandLine(int argc, const char* const* argv,
                                        const char* defaultReportName, BatchSettings* settings,
                                        std::FILE* console, bool listFiles = false);

// A path with "\" or "/" as separators, split behind its last separator.
struct SplitPath {
  std::string directory;  // keeps its separator; "" when there is none
  std::string name;
};
SplitPath Split(std::string path);

// Whether a file pattern holds "*" or "?".
bool HasWildcard(const std::string& pattern);

// An existing directory as an absolute path with a trailing "/"; the current
// directory for an empty one; empty when it does not exist.
std::string ResolveDirectory(const std::string& directory);

}  // namespace zev::simulators
