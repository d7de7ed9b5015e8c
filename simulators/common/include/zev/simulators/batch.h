// The batch frame of the panel simulators: command line, directory and
// folder walk, comparison of the two language versions, screen image files,
// the listing report with its side-by-side merge, console progress, counters
// and exit codes. A simulator program hands it its words and a renderer that
// turns one source into a screen image file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zev::exits {
struct MarkedSegment;
}

namespace zev::simulators {

// How an extra or missing file is named in the report when its subdirectory
// has not been named yet.
enum class EntryStyle {
  Columns,  // the subdirectory in 40 columns, then the file name
  Lines,    // the subdirectory on a line of its own, then "  " and the name
};

// What one simulator says in its usage screen and listing.
struct BatchWords {
  const char* program;        // "NXUIMSIM"
  const char* usageTitle;     // first line of the usage screen
  const char* usageText;      // the lines after the banner
  const char* reportName;     // default report file name
  const char* reportProgram;  // program field of the report header
  const char* reportTitle;
  const char* scratchStem;       // fixed names of the screen image and listing files
  const char* filterLine;        // header line of /P, a format with " %20s" and "%-s"
  const char* updatedParameter;  // the parameter name of /U
  const char* unitsNoun;         // "panels": what the listing lists
  const char* fileHeading;       // "===>>  File:   %s"
  EntryStyle entryStyle;
  // Each source is first prepared into a file of its own (screen images .001
  // and .002, prepared sources .003 and .004, listings .005); otherwise the
  // listings are .003.
  bool preparesSources;
  // "@LIST" names a file listing the files to simulate.
  bool listFiles;
};

// The /U rule for one segment of a workbench target document: it is changed
// when it is translatable (":qff") and the host has not recorded it as
// translated, or when its start tag carries " s=1" or " s=2".
class ChangedSegments {
 public:
  explicit ChangedSegments(std::set<std::uint32_t> translated = {})
      : translated_(std::move(translated)) {}
  bool Changed(const exits::MarkedSegment& segment) const;

 private:
  std::set<std::uint32_t> translated_;
};

// One side of one file to simulate.
struct SideRun {
  std::string path;
  std::FILE* source = nullptr;  // open for reading
  bool folderDocument = false;  // a workbench document: lines carry segment markup
  std::FILE* image = nullptr;   // the screen image file to write
  std::function<bool(std::string_view name)> wanted;  // the panel or record filter
  std::FILE* trace = nullptr;                         // row-count checks (/T), or null
  std::function<void()> unitWritten;                  // after each panel or record (progress)
  std::string preparedPath;  // where to prepare the source (see BatchWords::preparesSources)
};

struct SideResult {
  bool written = true;   // false when the screen image could not be written
  bool complete = true;  // false when memory ran out and the rest was not simulated
};

class BatchRenderer {
 public:
  virtual ~BatchRenderer() = default;
  // Simulates every wanted panel or record of one source into its screen
  // image file.
  virtual SideResult Simulate(const SideRun& run) = 0;
  // The names of the panels or records that hold changed segments, from the
  // segments of a workbench target document; false when none does.
  virtual bool ChangedUnits(const std::vector<exits::MarkedSegment>& segments,
                            const ChangedSegments& rule, std::vector<std::string>* names) = 0;
  // The heading line of a panel or record in the listing, from its marker
  // line ("*@S..."); `rightSide` for the second language's half.
  virtual std::string Heading(std::string_view marker, bool rightSide) const = 0;
  // The screen width that a marker line gives.
  virtual int Width(std::string_view marker) const = 0;
};

// Runs the program with its command line (argv[0] is the program) and returns
// its exit code: 0 all simulated without errors, 9 a completed run with
// errors, extra, missing or nothing simulated, 99 usage, parameter and report
// errors. Console lines go to `console`.
int RunBatch(int argc, const char* const* argv, BatchRenderer& renderer, const BatchWords& words,
             std::FILE* console = stdout);

inline constexpr int kBatchOk = 0;
inline constexpr int kBatchErrors = 9;
inline constexpr int kBatchFailed = 99;

// The fields of a marker line: "*@SPANEL: NAME  1 80 24 0" gives the word
// "PANEL", the name as padded in the line and the trailing numbers. `numbers`
// is how many numbers end the line.
struct MarkerFields {
  std::string word;
  std::string name;
  std::vector<std::string> numbers;
};
MarkerFields SplitMarker(std::string_view marker, std::size_t numbers);
// The screen width, the second of a marker line's `numbers` numbers; 80 when
// the line lacks them.
int MarkerWidth(std::string_view marker, std::size_t numbers);

}  // namespace zev::simulators
