// Writing the screen lines of one panel as the framed, numbered screen image:
// the main screen and, apart, the rows that lie beyond their area or belong
// to another variant.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "zev/uimsim/screen_lines.h"

namespace zev::uimsim {

struct PanelInfo {
  std::string name;
  int number = 0;
  int width = 80;
  int depth = 24;
  bool print = false;
  bool help = false;
  bool imbedStopped = false;  // the panel ended at an imbed request
};

// The cursor row is marked once per file.
struct CursorMark {
  std::uint32_t unit = 0;  // 0: no cursor
  bool done = false;
};

struct FrameOptions {
  // The cursor is the number a row prints (the host's segment number in the
  // exit) instead of a unit index (the first unit of a file).
  bool cursorOnNumbers = false;
};

struct FramedPanel {
  std::string marker;  // the "*@S..." line, without its newline
  std::string main;    // ruler, frame and rows of the main screen
  std::string second;  // ruler and rows of the second part; empty when it has none
  int mainRows = 0;
};

FramedPanel FramePanel(const std::vector<ScreenLine>& lines, const PanelInfo& info,
                       CursorMark* cursor, const FrameOptions& options = {});

// The whole panel as the screen image file holds it: marker line, main part,
// second part and the end-of-panel trailer.
std::string ScreenImageText(const FramedPanel& framed);

// The row-count check of a display panel (not of print panels and help
// modules): the console line when the main
// screen has more or fewer rows than the panel depth, else empty.
std::string RowCountError(const FramedPanel& framed, const PanelInfo& info);

}  // namespace zev::uimsim
