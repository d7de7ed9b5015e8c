// A translatable segment as the translator sees it: the opening tag or key
// that starts it (with the blanks after it) and its trailing blanks are kept
// aside, and the tags inside its text become numbered codes that a
// translation must carry over but cannot change.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zev/workbench/markup_table.h"

namespace zev::workbench {

struct Piece {
  bool code = false;
  int id = 0;        // codes are numbered from 1 within a segment
  std::string text;  // bytes of the document
};

struct SegmentParts {
  std::string prefix;
  std::vector<Piece> core;
  std::string suffix;
};

// `atLineStart`: the segment begins a line of the document (a line key
// counts only there). Control characters other than tab and line end become
// codes too, as the exchange formats cannot carry them as text.
SegmentParts SplitSegment(const MarkupTable& table, std::string_view text, bool atLineStart);

// Text and codes of a stretch of text inside a segment.
std::vector<Piece> PiecesOf(const MarkupTable& table, std::string_view text, bool atLineStart);

// The bytes of a list of pieces.
std::string JoinPieces(const std::vector<Piece>& pieces);

}  // namespace zev::workbench
