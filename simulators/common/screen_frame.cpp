/*
 * Builds the fixed pieces of a screen image: the colour tag for each mark, the column ruler, the
 * star frame around the rows and the numbered row prefix. The ruler, the star line and row text
 * all start in column 8, so ruler column 1 sits over the first character of each row.
 */
#include "zev/simulators/screen_frame.h"

#include <cstdio>

namespace zev::simulators {

std::string_view ColourTag(ColourMark mark) {
  switch (mark) {
    case ColourMark::Error:
      return "<COLOR=12,15>";
    case ColourMark::Alternative:
      return "<COLOR=10,15>";
    case ColourMark::Cursor:
      return "<COLOR=9,15>";
    case ColourMark::Normal:
      break;
  }
  return {};
}

std::string Ruler(int width) {
  std::string ruler;
  for (int column = 1; column <= width; ++column) {
    // Column 10 gives '1', 100 gives '0' and 105 gives '+': the tens digit wraps every hundred
    // columns.
    if (column % 10 == 0)
      ruler.push_back(static_cast<char>('0' + (column / 10) % 10));
    else
      ruler.push_back(column % 5 == 0 ? '+' : '-');
  }
  return ruler;
}

namespace {

void AppendEmptyFrameLine(std::string* out, int width) {
  out->append("      *");
  // A width of zero or less gives the frame's two stars with no gap.
  out->append(static_cast<std::size_t>(width > 0 ? width : 0), ' ');
  out->append("*");
}

void AppendStars(std::string* out, int width) {
  out->append("       ");
  out->append(static_cast<std::size_t>(width > 0 ? width : 0), '*');
}

}  // namespace

void AppendFrameTop(std::string* out, int width) {
  out->append("       ");
  out->append(Ruler(width));
  out->push_back('\n');
  AppendStars(out, width);
  out->push_back('\n');
  AppendEmptyFrameLine(out, width);
  out->push_back('\n');
}

void AppendFrameBottom(std::string* out, int width) {
  AppendEmptyFrameLine(out, width);
  out->push_back('\n');
  AppendStars(out, width);
}

void AppendRowStart(std::string* out, int row) {
  char number[32];
  std::snprintf(number, sizeof number, "%4d * ", row);
  out->append(number);
}

}  // namespace zev::simulators
