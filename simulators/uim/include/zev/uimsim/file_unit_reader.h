// The unit reader over a panel-group source file. It cuts the lines into tag
// and text units, keeps the position at which every unit of the current
// panel began so that the renderers can read it again, and knows the source
// line of each of those units.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>

#include "zev/exits/line_reader.h"
#include "zev/platform/code_page.h"
#include "zev/uimsim/unit_source.h"

namespace zev::uimsim {

// A tag unit keeps at most this many bytes (a quoted value at most ten less);
// the rest of an overlong tag is read over. Text units are not limited.
inline constexpr std::size_t kTagUnitLimit = 4096;

// Removes the host's segment markup from one line read from a folder
// document: start tags (":qff n=1.") and end tags (":eqff.") go, from the
// colon through the first following period.
void StripSegmentMarkup(std::string* line);

class FileUnitReader : public UnitSource {
 public:
  struct Options {
    bool folderMode = false;  // lines lose the host's segment markup
  };

  // Reads `file` (not owned) from its start; double-byte characters are
  // recognised with `lead`.
  FileUnitReader(std::FILE* file, Options options,
                 const platform::LeadByteTable& lead = platform::AnsiLeadBytes());

  std::uint32_t CursorUnit() override { return 1; }
  void ForgetBefore(std::uint32_t n) override;

  // Number of unit positions held to go back to (for tests of the memory
  // bound).
  std::size_t heldPositions() const { return history_.size(); }

 protected:
  UnitResult ReadUnit(std::string* unit, std::uint32_t* index) override;
  bool SeekUnit(std::uint32_t n) override;
  bool RewindSource() override;
  std::uint32_t LineOf(std::uint32_t n) const override;

 private:
  // Where a unit begins: its line, the offset in that line and the state the
  // reader was in there.
  struct Position {
    std::int64_t lineStart = 0;  // file offset of the held line
    std::uint32_t offset = 0;    // offset in the held line
    std::uint32_t lineNumber = 0;
    bool haveLine = false;
    bool afterTag = false;  // the unit before it was a tag
  };
  struct Held {
    Position start;
    std::uint32_t line = 0;  // source line on which the unit began
  };

  bool ReadLine();
  Position Here() const;
  void GoTo(const Position& position);
  void CopyQuoted(std::string* unit);

  std::FILE* file_;
  Options options_;
  platform::LeadByteTable lead_;
  exits::LineReader lines_;

  std::string line_;
  std::size_t offset_ = 0;
  std::int64_t lineStart_ = 0;
  std::uint32_t lineNumber_ = 0;
  bool haveLine_ = false;
  bool afterTag_ = false;

  std::uint32_t unitLine_ = 0;   // line on which the unit being read began
  std::uint32_t lastIndex_ = 0;  // highest unit index read
  std::uint32_t lastLine_ = 0;

  std::deque<Held> history_;  // units historyBase_, historyBase_ + 1, ...
  std::uint32_t historyBase_ = 1;
  Position frontier_;  // where the unit after the highest one read begins
};

}  // namespace zev::uimsim
