// The listing report of a batch run: header, subdirectory headings, extra and
// missing entries, the simulated panels or records merged side by side from
// the screen image files, and the trailer with the counters.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

#include "command_line.h"
#include "zev/simulators/batch.h"

namespace zev::simulators {

struct Counters {
  int files = 0;  // simulated, plus every extra or missing entry
  int simulated = 0;
  int errorFiles = 0;   // files with errors (extra and missing entries too)
  int unprocessed = 0;  // extra, missing and unreadable entries
  int missing = 0;
  int extra = 0;
};

// What a panel heading names for one side: the file shown.
struct MergeSide {
  std::FILE* image = nullptr;  // the screen image file, read from its start
  std::string shownPath;
};

class ListingReport {
 public:
  ListingReport(std::FILE* out, const BatchWords& words, const BatchRenderer& renderer,
                bool comparison);

  void Header(const BatchSettings& settings, const std::tm& now);

  // The panels that follow belong to this subdirectory (each side's name):
  // its heading is written before the first of them.
  void EnterSubdirectory(std::string left, std::string right);

  // An extra or missing subdirectory (named in 40 columns) or file (in the
  // file-name column of `nameWidth`), with its message.
  void SubdirectoryEntry(std::string_view name, std::string_view message);
  void FileEntry(std::string_view name, int nameWidth, std::string_view message);
  void EmptyLine();

  // Merges the screen images of one file (side 2 in comparison mode) and
  // returns the number of error rows written.
  int MergeFile(const MergeSide& left, const MergeSide* right);

  void Trailer(const Counters& counters);

  // False once a write failed.
  bool ok() const { return std::ferror(out_) == 0; }

 private:
  struct Panel;
  class Image;

  void Write(std::string_view text);
  void CloseLine();
  void PrintPanel(const Panel* left, const Panel* right, bool firstOfFile, const MergeSide& l,
                  const MergeSide* r, int* errors);
  std::string Compose(std::string_view left, std::string_view right, std::size_t half,
                      bool pad) const;

  std::FILE* out_;
  const BatchWords& words_;
  const BatchRenderer& renderer_;
  bool comparison_;
  bool open_ = false;  // the last line written has no line end yet
  bool anyPanel_ = false;
  bool subdirectoryDue_ = false;
  bool subdirectoryNamed_ = false;  // in an entry (the line style of entries)
  std::string subdirectory_[2];
};

}  // namespace zev::simulators
