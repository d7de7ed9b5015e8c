/*
 * Turns a batch simulator's command line into BatchSettings: a word is an option when it starts
 * with "-" or is "/" plus a known name, and any other word is the first path, the second path or,
 * with listFiles, an "@" list file. Path words go through Split and ResolveDirectory, so
 * directories end up absolute with a trailing "/". Once every word is read, cross-option checks
 * reject conflicting combinations and settle comparison mode. Faults are printed on the console
 * and give Failed; a line naming nothing to simulate gives Usage.
 */
#include "command_line.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "zev/platform/printable.h"
#include "zev/platform/text_case.h"

namespace zev::simulators {
namespace {

// Matched without regard to case; only these names turn a "/" word into an option, while any "-"
// word is taken as an option.
constexpr std::string_view kOptionNames[] = {"A",  "F",  "FS", "FT", "FST", "FTS", "G",
                                             "GM", "GX", "O",  "P",  "S",   "T",   "U"};

bool IsOptionName(std::string_view name) {
  return std::any_of(std::begin(kOptionNames), std::end(kOptionNames),
                     [&](std::string_view known) { return platform::EqualsNoCase(known, name); });
}

// "-X" is always an option; "/X" only when X is one of the option names, so
// that absolute paths stay paths.
bool IsOption(std::string_view word) {
  if (word.empty()) return false;
  if (word[0] == '-') return true;
  return word[0] == '/' && IsOptionName(word.substr(1));
}

void Say(std::FILE* console, const char* text) {
  std::fputs(text, console);
}

}  // namespace

// Backslashes become "/" first, so "a\b\c.uim" gives {"a/b/", "c.uim"}, "x.uim" gives {"",
// "x.uim"} and "dir/" gives an empty name, which callers treat as invalid.
SplitPath Split(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

bool HasWildcard(const std::string& pattern) {
  return pattern.find_first_of("*?") != std::string::npos;
}

// Any filesystem error yields an empty string; canonical fails for a path that does not exist, and
// a path that exists but is not a directory is rejected too.
std::string ResolveDirectory(const std::string& directory) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path path = directory.empty() ? fs::current_path(error) : fs::path(directory);
  if (error) return {};
  fs::path resolved = fs::canonical(path, error);
  if (error || !fs::is_directory(resolved, error) || error) return {};
  std::string text = resolved.string();
  // The trailing "/" lets callers append a file name directly; a root path that already ends in
  // "/" gets no second one.
  if (text.empty() || text.back() != '/') text.push_back('/');
  return text;
}

CommandLineResult ParseBatchCommandLine(int argc, const char* const* argv,
                                        const char* defaultReportName, BatchSettings* s,
                                        std::FILE* console, bool listFiles) {
  // The defaults are set before the loop so that a later /O can replace both of them.
  s->reportName = defaultReportName;
  s->reportDir = ResolveDirectory("");
  int paths = 0;
  for (int i = 1; i < argc; ++i) {
    // A null argv entry becomes an empty word, which is not an option; as the first path it fails
    // because its name is empty.
    std::string word = argv[i] != nullptr ? argv[i] : "";
    if (IsOption(word)) {
      // Upper-casing makes "/fs", "-Fs" and "/FS" the same option; unknown names fall through all
      // branches and are skipped.
      const std::string name = platform::AsciiUpper(word.substr(1));
      // An option's value is the next word unless that is an option itself.
      auto value = [&](std::string* out) {
        // A value consumes the next word by advancing i; without one, /F and /P leave their flags
        // false and /O is ignored.
        if (i + 1 >= argc || argv[i + 1] == nullptr || IsOption(argv[i + 1])) return false;
        *out = argv[++i];
        return true;
      };
      if (name == "A") {
        s->append = true;
      } else if (name == "G") {
        s->skipAll = true;
      } else if (name == "GM") {
        s->skipMissing = true;
      } else if (name == "GX") {
        s->skipExtra = true;
      } else if (name == "S") {
        s->subdirs = true;
      } else if (name == "T") {
        s->keep = true;
      } else if (name == "U") {
        s->updated = true;
      } else if (name == "FS") {
        // The four kind options overwrite one another, so the last one on the line wins.
        s->kind1 = "SOURCE";
        s->kind2.clear();
      } else if (name == "FT") {
        s->kind1 = "TARGET";
        s->kind2.clear();
      } else if (name == "FST") {
        s->kind1 = "SOURCE";
        s->kind2 = "TARGET";
      } else if (name == "FTS") {
        s->kind1 = "TARGET";
        s->kind2 = "SOURCE";
      } else if (name == "F") {
        if (value(&s->folderName)) s->folder = true;
      } else if (name == "P") {
        if (value(&s->panelPattern)) {
          s->panelFilter = true;
          s->panelPattern = platform::AsciiUpper(s->panelPattern);
        }
      } else if (name == "O") {
        std::string path;
        if (!value(&path)) continue;
        SplitPath split = Split(path);
        // "/O dir/" fails here because it names no report file.
        if (split.name.empty()) {
          Say(console, "  Output report directory/file is invalid.\n");
          return CommandLineResult::Failed;
        }
        std::string directory = ResolveDirectory(split.directory);
        if (directory.empty()) {
          std::fprintf(console, "  Output report directory is invalid or not found: %s\n",
                       platform::Printable(split.directory).c_str());
          return CommandLineResult::Failed;
        }
        s->reportDir = directory;
        s->reportName = split.name;
      }
      // Unknown options are ignored.
      continue;
    }

    // Without listFiles, a word such as "@x" is treated as an ordinary path.
    if (listFiles && word.starts_with('@')) {
      s->listFile = word.substr(1);
      continue;
    }
    // Only path words are counted, so options and the list file may appear anywhere between them.
    ++paths;
    SplitPath split = Split(word);
    if (paths == 1) {
      if (split.name.empty()) {
        Say(console, "  1st directory/file is invalid.\n");
        return CommandLineResult::Failed;
      }
      s->haveFirst = true;
      s->firstDirectoryPart = split.directory;
      s->fileSpec = platform::AsciiUpper(split.name);
      // dir1 may come out empty here; that case is reported only after the loop, with the
      // directory part as it was written.
      s->dir1 = ResolveDirectory(split.directory);
    } else if (paths == 2) {
      // A last component that names a directory belongs to the directory:
      // "fr/*.uim en" compares with en/, not with the current directory.
      std::string directory = split.directory;
      // A wildcard name never counts as a directory, and the combined path must resolve before it
      // is folded into the directory.
      if (!split.name.empty() && !HasWildcard(split.name) &&
          !ResolveDirectory(split.directory + split.name).empty())
        directory += split.name + "/";
      s->dir2 = ResolveDirectory(directory);
      if (s->dir2.empty()) {
        Say(console, "  2nd directory is invalid or not found.\n");
        return CommandLineResult::Failed;
      }
      s->secondPath = true;
    } else {
      Say(console, "  Too many parameters specified.\n");
      return CommandLineResult::Failed;
    }
  }

  // These checks run after every word is read, so their outcome does not depend on the order of
  // the options.
  if (!s->listFile.empty() && (s->haveFirst || s->secondPath || s->folder)) {
    Say(console, "  List-of-files cannot be specified along with 1st/2nd directories.\n");
    return CommandLineResult::Failed;
  }
  // This also covers a bare program name with no arguments.
  if (!s->haveFirst && s->listFile.empty()) return CommandLineResult::Usage;
  if (s->folder) {
    if (s->subdirs || s->skipMissing || s->skipExtra || s->secondPath) {
      Say(console, "  Lexmoor folder option /F conflicts with options /S, /GM, and /GX.\n");
      return CommandLineResult::Failed;
    }
    // Folder mode forces /G and compares only when a second kind was set by /FST or /FTS.
    s->skipAll = true;
    s->comparison = !s->kind2.empty();
  } else {
    if (s->updated) {
      Say(console, "  Lexmoor option /U can only be used with Lexmoor folder option /F.\n");
      return CommandLineResult::Failed;
    }
    // With a list file the first directory is never needed, so an empty dir1 is a fault only
    // without one.
    if (s->dir1.empty() && s->listFile.empty()) {
      std::fprintf(console, "  1st directory is invalid or not found: %s\n",
                   platform::Printable(s->firstDirectoryPart).c_str());
      return CommandLineResult::Failed;
    }
    // Outside folder mode, comparing means having a second path.
    s->comparison = s->secondPath;
  }
  return CommandLineResult::Run;
}

}  // namespace zev::simulators
