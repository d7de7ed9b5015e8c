// The run of a batch simulator: from the command line to the exit code.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "command_line.h"
#include "list_file.h"
#include "listing_report.h"
#include "report_file.h"
#include "scratch_files.h"
#include "zev/exits/produced_file.h"
#include "zev/exits/segment_markup.h"
#include "zev/host/folder_layout.h"
#include "zev/platform/directory.h"
#include "zev/platform/durable_file.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/printable.h"
#include "zev/platform/removal_at_signal.h"
#include "zev/platform/temp_file.h"
#include "zev/platform/terminal_progress.h"
#include "zev/platform/text_case.h"
#include "zev/simulators/batch.h"
#include "zev/workbench/document_store.h"

namespace zev::simulators {
namespace {

// These are scratch file numbers for ScratchFiles: the screen image written for the DIR1 side and
// the one written for the DIR2 side.
constexpr int kImage1 = 1;
constexpr int kImage2 = 2;
// Without a preparation the listings follow the images; with one, the two
// prepared sources come first.
constexpr int kPrepared1 = 3;
constexpr int kPrepared2 = 4;
// Example: without a preparation the listing is scratch file 3; with one it is file 5, after the
// prepared sources 3 and 4.
int ListingNumber(const BatchWords& words) {
  return words.preparesSources ? 5 : 3;
}

// Extra and Missing entries also raise their own counters, while Unreadable counts only as an
// unprocessed error file.
enum class EntryKind { Extra, Missing, Unreadable };

// One file to simulate, on one side or both.
struct FileJob {
  std::string name;          // shown on the console and in entries
  std::string path1, path2;  // path2: the second language's file (comparison mode)
  // shown1 and shown2 are the names the merged report prints for each side.
  std::string shown1, shown2;
  // Set for documents taken from a folder, and passed on to the renderer through SideRun.
  bool folderDocument = false;
  bool reportAbsentSecond = false;        // a named (not generic) file missing on side 2 is extra
  std::vector<std::string> updatedNames;  // /U: the panels that may be simulated
};

// Position in a list of names that equals `name` exactly, else without regard
// to case; -1 when there is none.
int FindName(const std::vector<std::string>& names, const std::string& name) {
  // The exact pass comes first, so that among names differing only in case, the one spelled the
  // same is chosen.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (platform::EqualsNoCase(names[i], name)) return static_cast<int>(i);
  return -1;
}

// The files of a directory that match `spec`; `error` is set (to the
// cause) when the directory cannot be read.
std::vector<std::string> FilesIn(const std::string& directory, const std::string& spec,
                                 int* error = nullptr) {
  std::vector<std::string> names;
  bool ok = true;
  // errno is cleared so that a failed listing which leaves it unset is reported as EIO rather than
  // as an older code.
  errno = 0;
  std::vector<platform::DirEntry> entries = platform::ListDirectory(directory, spec, &ok);
  if (error != nullptr) *error = ok ? 0 : (errno != 0 ? errno : EIO);
  // A file on its way to replace another (the report of this very run, when
  // it is written into DIR1) is no source.
  for (const platform::DirEntry& entry : entries)
    if (!entry.isDirectory && entry.name.rfind(platform::kSiblingTempPrefix, 0) != 0)
      names.push_back(entry.name);
  return names;
}

// A source file opened for reading; only a regular file is read, so that a
// pipe or a device under a source's name can neither stall nor flood the
// run. Null, with the cause in `why`, otherwise.
std::FILE* OpenSource(const std::string& path, std::string* why) {
  // O_NONBLOCK lets the open of a pipe by name return at once instead of waiting for a writer; the
  // flag is cleared again for a regular file before reading.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    *why = std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  std::FILE* file = nullptr;
  if (fstat(fd, &st) != 0) {
    *why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    *why = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
  } else {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file = fdopen(fd, "rb");
    if (file == nullptr) *why = std::strerror(errno);
  }
  // After a successful fdopen the FILE owns the descriptor; on every other path the descriptor is
  // closed here.
  if (file == nullptr) close(fd);
  return file;
}

// The subdirectories below `root` (with its trailing "/"), relative to it,
// each with a trailing "/", sorted.
std::vector<std::string> SubdirectoriesOf(const std::string& root) {
  std::vector<std::string> below;
  // ListTree names start with root, so entries no longer than root, which is the root itself, are
  // skipped.
  for (const platform::DirEntry& entry : platform::ListTree(root))
    if (entry.isDirectory && entry.name.size() > root.size())
      below.push_back(entry.name.substr(root.size()) + "/");
  return below;
}

// A subdirectory as the report names it: without its trailing "/".
std::string Shown(const std::string& relative) {
  return !relative.empty() && relative.back() == '/' ? relative.substr(0, relative.size() - 1)
                                                     : relative;
}

// Walks the inputs of one run, which are DIR1 (and DIR2) with optional subdirectories, a folder's
// documents, or the lines of a list file. It writes an entry for each file to the console and the
// report and counts the outcomes. A hard failure is recorded in failure_, and the walks stop as
// soon as it is set.
class BatchRun {
 public:
  BatchRun(const BatchSettings& s, const BatchWords& words, BatchRenderer& renderer,
           std::FILE* console, ScratchFiles& scratch, ListingReport& report)
      : s_(s),
        words_(words),
        renderer_(renderer),
        console_(console),
        scratch_(scratch),
        report_(report),
        spinner_(console) {}

  void Directories();
  void Folder(const std::string& folderPath);
  void Listed(const ListOfFiles& list);

  const Counters& counters() const { return counters_; }
  // Set when the run had to stop: the message for the console.
  const std::string& failure() const { return failure_; }

 private:
  // `consoleText`: what the console says instead of `text`.
  void Entry(EntryKind kind, const std::string& name, bool subdirectory, const std::string& text,
             const std::string& consoleText = {});
  // Simulates the files `job` names unless they are absent.
  bool SimulateListed(FileJob job, bool generic);
  void CompareSubdirectories(const std::vector<std::string>& one,
                             const std::vector<std::string>& two);
  void CompareFiles(const std::vector<std::string>& one, const std::vector<std::string>& two);
  void Simulate(const FileJob& job);
  bool SimulateSide(const std::string& path, std::FILE* source, int image, const FileJob& job);
  void WriteListing(const std::vector<std::string>& lines);

  const BatchSettings& s_;
  const BatchWords& words_;
  BatchRenderer& renderer_;
  std::FILE* console_;
  ScratchFiles& scratch_;
  ListingReport& report_;
  platform::Spinner spinner_;
  Counters counters_;
  // Holds the widest file name seen so far, at least 12 characters, which pads the name column of
  // file entries.
  int nameWidth_ = 12;
  std::string failure_;
};

// Records a file or subdirectory that was not simulated: it is printed on the console, added to
// the report, and counted as a file, as an unprocessed file and as an error file, plus as extra or
// missing according to its kind.
void BatchRun::Entry(EntryKind kind, const std::string& rawName, bool subdirectory,
                     const std::string& rawText, const std::string& consoleText) {
  // Names come from directories and property files: no control character
  // of theirs may reach the terminal or break a line of the report.
  const std::string name = platform::Printable(rawName);
  const std::string text = platform::Printable(rawText);
  // The leading \r overwrites whatever progress text is on the line; subdirectory names get a
  // 38-column field and file names get 12.
  std::fprintf(console_,
               subdirectory ? "\r  Processing:  %-38s  %s\n" : "\r  Processing:  %-12s  %s\n",
               name.c_str(), consoleText.empty() ? text.c_str() : consoleText.c_str());
  if (subdirectory) {
    report_.SubdirectoryEntry(name, text);
  } else {
    // The width only grows, so one long name widens the column for all later file entries.
    nameWidth_ = std::max<int>(nameWidth_, name.size());
    report_.FileEntry(name, nameWidth_, text);
  }
  ++counters_.files;
  ++counters_.unprocessed;
  ++counters_.errorFiles;
  if (kind == EntryKind::Extra) ++counters_.extra;
  if (kind == EntryKind::Missing) ++counters_.missing;
}

void BatchRun::CompareSubdirectories(const std::vector<std::string>& one,
                                     const std::vector<std::string>& two) {
  // Each name in `mine` without a counterpart in `other`, matched with or without case as FindName
  // allows, is listed; a blank line follows any group that listed something.
  auto list = [&](const std::vector<std::string>& mine, const std::vector<std::string>& other,
                  EntryKind kind, const char* text) {
    bool any = false;
    for (const std::string& name : mine) {
      if (FindName(other, name) >= 0) continue;
      Entry(kind, Shown(name), true, text);
      any = true;
    }
    if (any) {
      std::fputc('\n', console_);
      report_.EmptyLine();
    }
  };
  // Extra means present under DIR1 only, and missing means present under DIR2 only.
  if (!s_.skipExtra) list(one, two, EntryKind::Extra, "Extra DIR1 subdirectory.");
  if (!s_.skipMissing) list(two, one, EntryKind::Missing, "Missing DIR1 subdirectory.");
}

void BatchRun::CompareFiles(const std::vector<std::string>& one,
                            const std::vector<std::string>& two) {
  // The names of both sides widen the column before anything is listed, so every entry of the
  // group lines up.
  for (const std::string& name : one) nameWidth_ = std::max<int>(nameWidth_, name.size());
  for (const std::string& name : two) nameWidth_ = std::max<int>(nameWidth_, name.size());
  auto list = [&](const std::vector<std::string>& mine, const std::vector<std::string>& other,
                  EntryKind kind, const char* text) {
    bool any = false;
    for (const std::string& name : mine) {
      if (FindName(other, name) >= 0) continue;
      Entry(kind, name, false, text);
      any = true;
    }
    // Unlike subdirectory groups, file groups end with a blank line on the console only, not in
    // the report.
    if (any) std::fputc('\n', console_);
  };
  if (!s_.skipExtra) list(one, two, EntryKind::Extra, "Extra DIR1 file.");
  if (!s_.skipMissing) list(two, one, EntryKind::Missing, "Missing DIR1 file.");
}

void BatchRun::WriteListing(const std::vector<std::string>& lines) {
  // If the listing scratch file cannot be opened, the listing is skipped without failing the run.
  exits::StdioFile out(scratch_.Path(ListingNumber(words_)), "wb");
  if (!out) return;
  for (const std::string& line : lines) std::fprintf(out.get(), "%s\n", line.c_str());
}

bool BatchRun::SimulateSide(const std::string& path, std::FILE* source, int image,
                            const FileJob& job) {
  // w+b truncates the image of any earlier file, so each job's image starts empty.
  exits::StdioFile out(scratch_.Path(image), "w+b");
  SideRun run;
  run.path = path;
  run.source = source;
  run.folderDocument = job.folderDocument;
  run.image = out.get();
  // Tracing goes to the console only when the keep setting is on.
  run.trace = s_.keep ? console_ : nullptr;
  // The spinner turns once for each unit the renderer writes.
  run.unitWritten = [this] { spinner_.Tick(); };
  if (words_.preparesSources)
    run.preparedPath = scratch_.Path(image == kImage1 ? kPrepared1 : kPrepared2);
  // A panel is simulated only if it matches the panel pattern when filtering is on, and under /U
  // only if it is one of the job's changed names; an empty list of names lets every panel through.
  run.wanted = [this, &job](std::string_view name) {
    if (s_.panelFilter && !platform::WildcardMatch(s_.panelPattern, name)) return false;
    if (job.updatedNames.empty()) return true;
    return std::any_of(job.updatedNames.begin(), job.updatedNames.end(),
                       [&](const std::string& n) { return platform::EqualsNoCase(n, name); });
  };
  SideResult result;
  if (out) result = renderer_.Simulate(run);
  // A failure to write the image ends the whole run, not just this file; the message uses errno,
  // or EIO when errno is zero.
  if (!out || !result.written || std::fflush(out.get()) != 0) {
    failure_ = "  Screen image file cannot be written: " + scratch_.Path(image) + " (" +
               std::strerror(errno != 0 ? errno : EIO) + ")\n";
    return false;
  }
  // Otherwise the result tells whether the simulation was complete.
  return result.complete;
}

void BatchRun::Simulate(const FileJob& job) {
  nameWidth_ = std::max<int>(nameWidth_, job.name.size());
  std::string why;
  // The DIR1 file is opened first; when it cannot be read, DIR2 is not checked at all.
  exits::StdioFile one(OpenSource(job.path1, &why));
  if (!one) {
    Entry(EntryKind::Unreadable, job.name, false, "DIR1 file cannot be read: " + why + ".");
    return;
  }
  exits::StdioFile two;
  if (s_.comparison) {
    // An absent DIR2 file is skipped silently, unless the job names one specific file, which is
    // then reported as extra.
    if (job.path2.empty() || !platform::PathExists(job.path2)) {
      if (job.reportAbsentSecond && !s_.skipAll && !s_.skipExtra)
        Entry(EntryKind::Extra, job.name, false, "Extra DIR1 file.");
      return;
    }
    two = exits::StdioFile(OpenSource(job.path2, &why));
    if (!two) {
      Entry(EntryKind::Unreadable, job.name, false, "DIR2 file cannot be read: " + why + ".");
      return;
    }
  }
  // No line end yet: the spinner draws after the name, and the error count or OK finishes the
  // line.
  std::fprintf(console_, "\r  Processing:  %-12s", platform::Printable(job.name).c_str());
  ++counters_.files;
  ++counters_.simulated;
  int errors = 0;
  bool complete = SimulateSide(job.path1, one.get(), kImage1, job);
  // A failure on side 1 stops the job before side 2 is simulated.
  if (!failure_.empty()) return;
  if (s_.comparison) {
    // Side 2 runs even when side 1 was incomplete, because the call comes before the && with the
    // earlier result.
    complete = SimulateSide(job.path2, two.get(), kImage2, job) && complete;
    if (!failure_.empty()) return;
  }
  // An incomplete simulation is an error of its file.
  if (!complete) ++errors;
  // Both images are reopened for reading and merged into the report, and the count MergeFile
  // returns is added to errors.
  exits::StdioFile image1(scratch_.Path(kImage1), "rb");
  exits::StdioFile image2;
  if (s_.comparison) image2 = exits::StdioFile(scratch_.Path(kImage2), "rb");
  if (!image1 || (s_.comparison && !image2)) {
    failure_ = "  Screen image file cannot be read: " + scratch_.Path(kImage1) + "\n";
    return;
  }
  MergeSide left{image1.get(), platform::Printable(job.shown1)};
  MergeSide right{image2.get(), platform::Printable(job.shown2)};
  // Without comparison, only the left side is merged.
  errors += report_.MergeFile(left, s_.comparison ? &right : nullptr);
  if (errors != 0) {
    std::fprintf(console_, "      %d errors\n", errors);
    // A simulated file with errors counts as an error file but, unlike an Entry, not as an
    // unprocessed one.
    ++counters_.errorFiles;
  } else {
    std::fputs("  OK \n", console_);
  }
}

void BatchRun::Directories() {
  // The empty relative path stands for DIR1 itself and always comes first; the subdirectory paths
  // that follow each end in "/".
  std::vector<std::string> dirs{""};
  if (s_.subdirs) {
    std::vector<std::string> below = SubdirectoriesOf(s_.dir1);
    dirs.insert(dirs.end(), below.begin(), below.end());
    std::vector<std::string> listing;
    for (const std::string& d : dirs) listing.push_back(s_.dir1 + d);
    // With subdirectories, the listing scratch file receives the full path of each directory
    // walked, with DIR1 first.
    WriteListing(listing);
  }
  const bool generic = HasWildcard(s_.fileSpec);
  std::vector<std::string> dirs2;
  if (s_.comparison && s_.subdirs) dirs2 = SubdirectoriesOf(s_.dir2);
  // Extra and missing subdirectories are reported only for a wildcard spec; a named file is
  // checked in each directory instead.
  if (s_.comparison && s_.subdirs && !s_.skipAll && generic)
    CompareSubdirectories({dirs.begin() + 1, dirs.end()}, dirs2);

  for (const std::string& rel : dirs) {
    std::string rel2 = rel;
    if (s_.comparison && !rel.empty()) {
      // The DIR2 counterpart is found by FindName, so its case may differ. Without one, rel2 stays
      // rel, and if that directory is absent the ENOENT check below lets the files count as extra
      // instead of the directory counting as unreadable.
      int at = FindName(dirs2, rel);
      if (at >= 0) rel2 = dirs2[static_cast<std::size_t>(at)];
    }
    if (!rel.empty())
      report_.EnterSubdirectory(platform::Printable(Shown(rel)), platform::Printable(Shown(rel2)));
    const std::string d1 = s_.dir1 + rel;
    const std::string d2 = s_.comparison ? s_.dir2 + rel2 : std::string();
    int error1 = 0, error2 = 0;
    std::vector<std::string> files1 = FilesIn(d1, s_.fileSpec, &error1);
    std::vector<std::string> files2;
    if (s_.comparison) files2 = FilesIn(d2, s_.fileSpec, &error2);
    // A directory that cannot be read is not taken for an empty one; one
    // that DIR2 lacks is an extra subdirectory.
    if (error1 != 0 || (error2 != 0 && error2 != ENOENT)) {
      const bool first = error1 != 0;
      // The top directory is shown by its full path, and a subdirectory by its relative name on
      // the side that failed.
      std::string shown = rel.empty() ? (first ? d1 : d2) : Shown(first ? rel : rel2);
      Entry(EntryKind::Unreadable, shown, true,
            std::string(first ? "DIR1" : "DIR2") +
                " directory cannot be read: " + std::strerror(first ? error1 : error2) + ".");
      // The files of this directory are skipped, but the walk goes on with the next directory.
      continue;
    }
    if (s_.comparison && !s_.skipAll && generic) CompareFiles(files1, files2);
    // A specific file name that a directory lacks is reported missing separately in each directory
    // walked.
    if (files1.empty() && !generic) {
      nameWidth_ = std::max<int>(nameWidth_, s_.fileSpec.size());
      Entry(EntryKind::Missing, s_.fileSpec, false, "Missing DIR1 file.");
    }
    for (const std::string& name : files1) {
      FileJob job;
      job.name = name;
      job.path1 = d1 + name;
      job.shown1 = job.path1;
      if (s_.comparison) {
        int at = FindName(files2, name);
        if (at >= 0) job.path2 = d2 + files2[static_cast<std::size_t>(at)];
        job.shown2 = job.path2;
      }
      // Only a spec without wildcards reports an absent DIR2 file as extra; with wildcards,
      // CompareFiles has already listed it.
      job.reportAbsentSecond = !generic;
      Simulate(job);
      if (!failure_.empty()) return;
      // A report that can no longer be written stops the run after the file that found it out.
      if (!report_.ok()) {
        failure_ = "  Output report file cannot be written.\n";
        return;
      }
    }
  }
}

void BatchRun::Folder(const std::string& folderPath) {
  if (folderPath.empty()) return;
  struct Document {
    std::string longName;  // with a directory part, "./" at least
    std::string shortName;
  };
  std::string pattern = s_.fileSpec;
  if (!s_.firstDirectoryPart.empty()) pattern = s_.firstDirectoryPart + "*" + s_.fileSpec;
  std::vector<Document> documents;
  // The documents are the files in SSOURCE; their long names come from the document properties,
  // falling back to the short file name.
  for (const std::string& name : FilesIn(folderPath + "/SSOURCE", "*")) {
    std::string longName = host::ReadDocumentProperties(folderPath, name).longName;
    if (longName.empty()) longName = name;
    // Backslashes become slashes, so long names can be matched and split by directory.
    std::replace(longName.begin(), longName.end(), '\\', '/');
    if (!platform::WildcardMatch(pattern, longName)) continue;
    // A long name without a directory gets "./", so every document belongs to a directory group.
    if (longName.find('/') == std::string::npos) longName = "./" + longName;
    documents.push_back({longName, name});
  }
  std::vector<std::string> listing;
  for (const Document& d : documents) listing.push_back(d.longName + " " + d.shortName);
  // The listing is written in folder order, before the sort.
  WriteListing(listing);
  auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  // The sort ignores case and is stable, so documents with equal keys keep their folder order.
  std::stable_sort(documents.begin(), documents.end(), [&](const Document& a, const Document& b) {
    return lower(a.longName + " " + a.shortName) < lower(b.longName + " " + b.shortName);
  });

  auto documentPath = [&](const std::string& kind, const std::string& shortName) {
    // Any kind other than "SOURCE" is read from STARGET.
    return folderPath + (kind == "SOURCE" ? "/SSOURCE/" : "/STARGET/") + shortName;
  };
  std::string group;
  bool first = true;
  for (const Document& d : documents) {
    std::size_t slash = d.longName.rfind('/');
    std::string directory = d.longName.substr(0, slash + 1);
    std::string base = d.longName.substr(slash + 1);
    // The sort keeps the documents of one directory together, so each directory gets one heading,
    // except the first group, which gets none.
    if (first || directory != group) {
      if (!first)
        report_.EnterSubdirectory(platform::Printable(directory), platform::Printable(directory));
      group = directory;
      first = false;
    }
    FileJob job;
    // Under /U a document is skipped when its target can be read and the renderer finds no changed
    // units; otherwise updatedNames limits the panels that are simulated.
    if (s_.updated) {
      ChangedSegments rule(
          workbench::ReadTranslatedSegments(workbench::FilesOf(folderPath, d.shortName)));
      // A target document that cannot be read counts as changed, with no
      // names.
      std::string target;
      if (platform::ReadFileWhole(documentPath("TARGET", d.shortName), &target) &&
          !renderer_.ChangedUnits(exits::ParseSegmentedText(target), rule, &job.updatedNames))
        continue;
    }
    job.name = base;
    job.folderDocument = true;
    job.path1 = documentPath(s_.kind1, d.shortName);
    // Documents in "./" are shown by their base name alone.
    job.shown1 = (directory == "./" ? std::string() : directory) + base;
    if (s_.comparison) {
      job.path2 = documentPath(s_.kind2, d.shortName);
      // Both sides are shown under the same name, as they are two files of one document.
      job.shown2 = job.shown1;
    }
    Simulate(job);
    if (!failure_.empty()) return;
    if (!report_.ok()) {
      failure_ = "  Output report file cannot be written.\n";
      return;
    }
  }
}

// Reports an absent file as missing or extra instead of simulating it, and returns false only when
// the run must stop.
bool BatchRun::SimulateListed(FileJob job, bool generic) {
  const bool have1 = platform::PathExists(job.path1);
  // Wildcard names come from a listing of DIR1, and a DIR2 counterpart that is absent is then
  // skipped silently by Simulate, since reportAbsentSecond stays false.
  if (s_.comparison && !s_.skipAll && !generic) {
    if (!have1) {
      if (!s_.skipMissing) Entry(EntryKind::Missing, job.name, false, "Missing DIR1 file.");
      return true;
    }
    if (!platform::PathExists(job.path2)) {
      if (!s_.skipExtra) Entry(EntryKind::Extra, job.name, false, "Extra DIR1 file.");
      return true;
    }
  } else if (!have1) {
    if (!s_.comparison && !s_.skipAll && !s_.skipExtra && !generic)
      Entry(EntryKind::Missing, job.name, false, "Missing DIR1 file.");
    return true;
  }
  Simulate(job);
  if (!failure_.empty()) return false;
  if (!report_.ok()) {
    failure_ = "  Output report file cannot be written.\n";
    return false;
  }
  return true;
}

void BatchRun::Listed(const ListOfFiles& list) {
  // Entries in directories below DIR1 are grouped like subdirectories, once
  // the list holds more than one directory.
  bool grouped = false;
  for (const ListEntry& e : list.entries)
    grouped = grouped || Split(e.path1).directory != list.dir1;
  std::string group;
  bool first = true;
  for (const ListEntry& e : list.entries) {
    if (e.syntaxError) {
      char text[64];
      std::snprintf(text, sizeof text, "List-of-files record syntax error.  Line: %d", e.line);
      // A syntax error counts as missing; its name is a single space, and only the report gets the
      // line number.
      Entry(EntryKind::Missing, " ", false, text, "List-of-files record syntax error.");
      continue;
    }
    SplitPath one = Split(e.path1), two = Split(e.path2);
    // relative is the part of the entry's directory after the list's DIR1, and it is empty for
    // entries directly in DIR1.
    const std::string relative = one.directory.substr(list.dir1.size());
    // A heading opens each run of entries in one directory; the entries are not sorted, so a
    // directory that comes back later gets another heading.
    if (grouped && (first || relative != group)) {
      std::string shown = relative.empty() ? "." : Shown(relative);
      std::string shown2 = s_.comparison ? Shown(two.directory.substr(list.dir2.size())) : "";
      report_.EnterSubdirectory(platform::Printable(shown),
                                platform::Printable(shown2.empty() ? "." : shown2));
    }
    group = relative;
    first = false;
    std::vector<std::string> names{one.name};
    const bool generic = HasWildcard(one.name);
    // A wildcard name is upper-cased before the listing, and the matching files of its DIR1
    // directory take its place.
    if (generic) names = FilesIn(one.directory, platform::AsciiUpper(one.name));
    for (const std::string& name : names) {
      FileJob job;
      job.name = name;
      job.path1 = one.directory + name;
      job.shown1 = job.path1;
      if (s_.comparison) {
        // The second language's file is the one the line names (or, for a
        // generic name, the file of the same name in its directory).
        job.path2 = two.directory + (generic ? name : two.name);
        job.shown2 = job.path2;
      }
      // A false return is a hard failure and ends the walk.
      if (!SimulateListed(job, generic)) return;
    }
  }
}

void PrintUsage(const BatchWords& words, std::FILE* console) {
  std::string title = words.usageTitle;
  // The title is underlined with one = for each byte it has.
  std::fprintf(console, "  %s\n  %s\n%s", title.c_str(), std::string(title.size(), '=').c_str(),
               words.usageText);
}

}  // namespace

int RunBatch(int argc, const char* const* argv, BatchRenderer& renderer, const BatchWords& words,
             std::FILE* console) {
  // The console is unbuffered so that the progress lines rewritten with \r appear at once.
  std::setvbuf(console, nullptr, _IONBF, 0);
  BatchSettings s;
  switch (ParseBatchCommandLine(argc, argv, words.reportName, &s, console, words.listFiles)) {
    case CommandLineResult::Usage:
      PrintUsage(words, console);
      // A usage request also ends with the failure code.
      return kBatchFailed;
    case CommandLineResult::Failed:
      return kBatchFailed;
    case CommandLineResult::Run:
      break;
  }
  std::string folderPath;
  if (s.folder) {
    // Folder names are upper case on disk; a folder made under another case
    // by hand is still found by its own name.
    std::string upper = platform::AsciiUpper(s.folderName);
    folderPath = host::FindFolder(upper);
    // The upper-case name is tried first, then the name as given.
    if (folderPath.empty()) folderPath = host::FindFolder(s.folderName);
    // The run goes on: its report then lists nothing and it ends with 9.
    if (folderPath.empty())
      std::fprintf(console, "  1st directory is invalid or not found: %s\n",
                   platform::Printable(host::FolderPath(upper)).c_str());
  }

  ListOfFiles list;
  if (!s.listFile.empty()) {
    if (!ReadListOfFiles(s.listFile, &list, console)) return kBatchFailed;
    // A list file overrides DIR1, DIR2 and comparison mode, and the spec becomes "@" plus the list
    // file's path with its directory resolved; when the directory does not resolve, the path is
    // kept as it was given.
    s.dir1 = list.dir1;
    s.dir2 = list.dir2;
    s.comparison = list.comparison;
    std::string directory = ResolveDirectory(Split(s.listFile).directory);
    s.fileSpec = "@" + (directory.empty() ? s.listFile : directory + Split(s.listFile).name);
  }

  ScratchFiles scratch(words.scratchStem, s.keep, s.reportDir);
  // Only the scratch files this run uses are created: images for one or two sides (a folder always
  // has two), the prepared sources likewise when the renderer prepares sources, and the listing
  // with subdirectories or a folder.
  std::vector<int> needed{kImage1};
  if (s.comparison || s.folder) needed.push_back(kImage2);
  if (words.preparesSources) needed.push_back(kPrepared1);
  if (words.preparesSources && (s.comparison || s.folder)) needed.push_back(kPrepared2);
  if (s.subdirs || s.folder) needed.push_back(ListingNumber(words));
  for (int n : needed) {
    // errno is cleared so that the message shows the cause of this creation's failure.
    errno = 0;
    if (scratch.Create(n).empty()) {
      std::fprintf(console, "  Temporary file cannot be created: %s\n", std::strerror(errno));
      return kBatchFailed;
    }
  }

  const std::string reportPath = s.reportDir + s.reportName;
  ReportFile out;
  {
    // The report's temporary file is registered for removal before a signal
    // can find it made and not yet known.
    platform::SignalsHeld held;
    if (!out.Open(reportPath, s.append)) {
      std::fprintf(console, "  Output report file cannot be opened: %s\n",
                   platform::Printable(reportPath).c_str());
      return kBatchFailed;
    }
    scratch.RemoveAtInterrupt(out.temporaryPath());
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's tm instead of a shared static buffer.
  localtime_r(&now, &local);
  ListingReport report(out.get(), words, renderer, s.comparison);
  // The header is written before any entry, from the final settings, including those a list file
  // set.
  report.Header(s, local);

  BatchRun run(s, words, renderer, console, scratch, report);
  if (s.folder)
    run.Folder(folderPath);
  else if (!s.listFile.empty())
    run.Listed(list);
  else
    run.Directories();
  // After a hard failure the report is not committed, and the run ends with the failure code.
  if (!run.failure().empty()) {
    std::fputs(("\n" + run.failure()).c_str(), console);
    return kBatchFailed;
  }
  const Counters& c = run.counters();
  report.Trailer(c);
  // The summary points to the report only once the listing is in it.
  std::string why = "write error";
  // why keeps "write error" when the report itself failed, because Commit is then not called.
  if (!report.ok() || !out.Commit(&why)) {
    std::fprintf(console, "  Output report file cannot be written: %s (%s)\n",
                 platform::Printable(reportPath).c_str(), platform::Printable(why).c_str());
    return kBatchFailed;
  }
  std::fprintf(console,
               "\r--Files processed: %d, errors: %d, miss: %d, extra: %d. \n"
               "--See \"%s\" for simulation.\n",
               c.simulated, c.errorFiles, c.missing, c.extra,
               platform::Printable(reportPath).c_str());
  // Example: 10 files simulated with no errors and no entries give kBatchOk, while a run that
  // simulated nothing, such as one whose folder was not found, gives kBatchErrors.
  return c.simulated > 0 && c.errorFiles == 0 && c.unprocessed == 0 ? kBatchOk : kBatchErrors;
}

}  // namespace zev::simulators
