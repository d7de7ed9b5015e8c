/*
 * Collects a panel's screen lines and numbers each line by its row inside its area. Add drops a
 * blank line that follows another blank and marks rows past an area's limit as errors unless the
 * area scrolls. AddInPlaceOf sets the row directly, and AddForcedBlank adds a blank that is always
 * kept.
 */
#include "zev/uimsim/screen_lines.h"

#include "display_text.h"

namespace zev::uimsim {

namespace {

ScreenLine MakeLine(LineKind kind, const AreaRows& area, std::string text, SourceRef ref,
                    int variant) {
  ScreenLine line;
  line.kind = kind;
  line.limit = area.limit;
  line.area = area.id;
  line.variant = variant;
  line.ref = ref;
  line.text = std::move(text);
  return line;
}

}  // namespace

bool ScreenLines::Add(LineKind kind, AreaRows& area, std::string text, SourceRef ref,
                      ColourMark mark, int variant) {
  bool blank = IsBlankText(text);
  // Dropped lines return false and do not advance the area's row count.
  if (blank && lastBlank_) return false;
  lastBlank_ = blank;
  ScreenLine line = MakeLine(kind, area, std::move(text), ref, variant);
  // Only areas with a limit number their rows; the count lives in the caller's AreaRows.
  if (area.limit > 0) line.row = ++area.rows;
  line.mark = mark;
  if (line.beyondLimit() && !area.scroll) line.mark = ColourMark::Error;
  lines_.push_back(std::move(line));
  return true;
}

// Takes the given row and neither counts it, checks blanks nor marks it as an error; the blank
// tracker is left as it is.
void ScreenLines::AddInPlaceOf(LineKind kind, const AreaRows& area, int row, std::string text,
                               SourceRef ref, int variant) {
  ScreenLine line = MakeLine(kind, area, std::move(text), ref, variant);
  line.row = row;
  lines_.push_back(std::move(line));
}

void ScreenLines::AddForcedBlank(LineKind kind, AreaRows& area, int width) {
  // Clearing the tracker first keeps this blank even after another blank.
  lastBlank_ = false;
  Add(kind, area, std::string(static_cast<std::size_t>(width > 0 ? width : 0), ' '), {});
}

}  // namespace zev::uimsim
