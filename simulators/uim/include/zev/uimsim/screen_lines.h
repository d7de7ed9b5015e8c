// The screen lines of one rendered panel or help module, in the order the
// renderers emit them, with what the screen image needs to frame, number and
// mark them.
#pragma once

#include <string>
#include <vector>

#include "zev/simulators/screen_frame.h"
#include "zev/uimsim/unit_source.h"

namespace zev::uimsim {

using simulators::ColourMark;

enum class LineKind {
  Marker = 1,  // "*@SPANEL: ..." / "*@SHELP: ..."
  Title = 2,   // title or top separator
  Body = 3,
  Command = 4,   // command, option or message line
  Key = 5,       // function-key line
  EndMarker = 6  // "*@EPANEL: name"
};

struct ScreenLine {
  LineKind kind = LineKind::Body;
  int limit = 0;    // rows its area may fill; 0 or less: no limit
  int row = 0;      // row within its area, from 1 (only lines with a limit count)
  int variant = 1;  // 1 main screen, 2 and up truth-table variants or list views
  int area = 0;     // which area the line belongs to (0 none)
  SourceRef ref;
  ColourMark mark = ColourMark::Normal;
  std::string text;

  bool beyondLimit() const { return limit > 0 && row > limit; }
  // Main screen: no limit, or within the limit and of variant 1.
  bool onMainScreen() const { return limit <= 0 || (row <= limit && variant == 1); }
};

// The row counter of one area.
struct AreaRows {
  int id = 0;
  int limit = 0;
  int rows = 0;
  bool scroll = false;
};

class ScreenLines {
 public:
  // Adds a line as every renderer does: a blank text after a blank line is
  // dropped (returns false); with a positive limit the area's row counter
  // counts it; a row past the limit of an area that does not scroll is an
  // error.
  bool Add(LineKind kind, AreaRows& area, std::string text, SourceRef ref,
           ColourMark mark = ColourMark::Normal, int variant = 1);
  // A line shown in place of row `row` of an area (an alternative text):
  // it takes no row of its own.
  void AddInPlaceOf(LineKind kind, const AreaRows& area, int row, std::string text, SourceRef ref,
                    int variant);
  // A blank line that is not dropped after another blank.
  void AddForcedBlank(LineKind kind, AreaRows& area, int width = 0);

  // The next blank line is not dropped / is dropped.
  void ClearBlankTracker() { lastBlank_ = false; }
  void SetBlankTracker() { lastBlank_ = true; }
  bool lastBlank() const { return lastBlank_; }

  std::vector<ScreenLine>& lines() { return lines_; }
  const std::vector<ScreenLine>& lines() const { return lines_; }
  std::size_t size() const { return lines_.size(); }

 private:
  std::vector<ScreenLine> lines_;
  bool lastBlank_ = false;
};

}  // namespace zev::uimsim
