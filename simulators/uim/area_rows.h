// The row buffer of data and menu areas: rows laid out for one truth-table
// variant before they become screen lines.
#pragma once

#include <string>
#include <vector>

#include "display_text.h"
#include "zev/uimsim/screen_lines.h"

namespace zev::uimsim {

struct AreaRow {
  AreaRow() = default;
  explicit AreaRow(std::string line, SourceRef source = {}) : text(std::move(line)), ref(source) {}

  std::string text;  // of the screen width
  SourceRef ref;
  ColourMark mark = ColourMark::Normal;
  int groupRows = -1;       // on a group heading: the rows of its group
  bool startsItem = false;  // the first row of an item or group (menus)
  // Menu items that stand for the same option under other conditions: shown
  // as variant 2 on the rows of the item they follow.
  std::vector<AreaRow> alternatives;

  bool blank() const { return IsBlankText(text); }
};

inline bool SameTexts(const std::vector<AreaRow>& a, const std::vector<AreaRow>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].text != b[i].text) return false;
  return true;
}

}  // namespace zev::uimsim
