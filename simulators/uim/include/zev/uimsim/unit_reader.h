// The unit reader: cuts lines into tag and text units as the panel-group
// parser describes, keeps the position at which every unit of the current
// panel began so that the renderers can read it again, and knows the number
// each unit prints (its source line, or in the host its segment number).
// Lines come from a LineSource: a source file, or the host's segments.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "zev/platform/code_page.h"
#include "zev/uimsim/unit_source.h"

namespace zev::uimsim {

// A tag unit keeps at most this many bytes (a quoted value at most ten less);
// the rest of an overlong tag is read over. Text units are not limited.
inline constexpr std::size_t kTagUnitLimit = 4096;

// Where the unit reader gets its lines.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line with its line feed (the last one may have none), and the
  // number a screen line prints for text from it: the line number of a file,
  // the segment number in the host. False at the end.
  virtual bool Next(std::string* line, std::uint32_t* number) = 0;
  // Where the next line begins; Seek returns there. `numberBefore` is the
  // number of the line before that place, as Next gave it.
  virtual std::int64_t Tell() const = 0;
  virtual bool Seek(std::int64_t position, std::uint32_t numberBefore) = 0;
};

// Removes the host's segment markup from one line read from a folder
// document: start tags (":qff n=1.") and end tags (":eqff.") go, from the
// colon through the first following period.
void StripSegmentMarkup(std::string* line);

class UnitReader : public UnitSource {
 public:
  struct Options {
    bool folderMode = false;  // lines lose the host's segment markup
  };

  // Reads `lines` (not owned) from where they stand; double-byte characters
  // are recognised with `lead`.
  UnitReader(LineSource& lines, Options options,
             const platform::LeadByteTable& lead = platform::AnsiLeadBytes());

  // Where Rewind goes: the place `position` of the line source (by default
  // where it stood when the reader was made).
  void SetStart(std::int64_t position, std::uint32_t numberBefore);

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
    std::int64_t lineStart = 0;  // where the held line begins in the line source
    std::uint32_t offset = 0;    // offset in the held line
    std::uint32_t lineNumber = 0;
    std::uint32_t numberBefore = 0;  // of the line before the held one
    bool haveLine = false;
    bool afterTag = false;  // the unit before it was a tag
  };
  struct Held {
    Position start;
    std::uint32_t line = 0;  // number of the line on which the unit began
  };

  bool ReadLine();
  bool TakeLine(std::int64_t start);
  Position Here() const;
  void GoTo(const Position& position);
  void CopyQuoted(std::string* unit);

  LineSource& lines_;
  Options options_;
  platform::LeadByteTable lead_;

  std::string line_;
  std::size_t offset_ = 0;
  std::int64_t lineStart_ = 0;
  std::uint32_t lineNumber_ = 0;
  std::uint32_t numberBefore_ = 0;
  bool haveLine_ = false;
  bool afterTag_ = false;

  std::uint32_t unitLine_ = 0;   // line on which the unit being read began
  std::uint32_t lastIndex_ = 0;  // highest unit index read
  std::uint32_t lastLine_ = 0;

  std::deque<Held> history_;  // units historyBase_, historyBase_ + 1, ...
  std::uint32_t historyBase_ = 1;
  Position start_;     // where the source stood when the reader was made
  Position frontier_;  // where the unit after the highest one read begins
};

}  // namespace zev::uimsim
