// The line wrapper shared by every renderer: breaks a text into screen lines
// between a first column and a right margin.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zev/platform/code_page.h"

namespace zev::uimsim {

struct WrappedLine {
  std::string text;  // blanks up to the line's column, then the piece
  int column = 0;    // where the piece starts
  bool cut = false;  // a line-oriented line that did not fit
  std::string_view piece() const {
    return std::string_view(text).substr(static_cast<std::size_t>(column));
  }
};

struct WrapFrame {
  int firstColumn = 0;         // column of the first line, from 0
  int continuationOffset = 0;  // extra indent of the later lines
  int lastColumn = 78;         // last usable column
  bool lineOriented = false;   // preformatted: cut where the space ends, keep blanks
};

// Phrase tags are removed and trailing blanks cut first. Lines break at the
// last blank before the margin; a word longer than the line is cut at the
// margin. A double-byte run cut in two is closed with a shift-in byte and
// opened again on the next line with a shift-out byte.
std::vector<WrappedLine> WrapText(std::string_view text, const WrapFrame& frame,
                                  const platform::LeadByteTable& lead);

}  // namespace zev::uimsim
