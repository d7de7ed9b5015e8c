// One line of the engine input file: the text of a segment in which inline
// tags stand as pseudo-elements ("<hilit orig=\":hp1.\">"). The reader takes
// the elements out, keeps where every remaining byte came from, and cuts the
// line into blocks of running text (a heading, a list item, a paragraph), so
// that a finding on the plain text maps back to exact positions in the line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zev::intrnplw {

// Stands in the plain text for an element that takes the place of words (a
// variable, a protected stretch, a term or link reference): one byte that no
// text contains.
inline constexpr char kPlaceholder = '\x01';

enum class BlockKind { Text, Heading, ListItem, Extract };

struct Block {
  BlockKind kind = BlockKind::Text;
  std::string text;  // plain text: elements out, placeholders in
  // Where each byte of `text` stands in the engine line: [from[i], to[i]).
  // A placeholder covers its whole element.
  std::vector<std::uint32_t> from, to;
  // A list item follows this block directly (in this line or the next).
  bool listFollows = false;

  std::uint32_t LineStart(std::size_t pos) const;  // pos may be text.size()
  std::uint32_t LineEnd(std::size_t pos) const;    // end of the byte before pos
};

struct EngineLine {
  std::string line;  // as read, without its line end
  // `line` with every element replaced by its "orig" value: the segment's own
  // text, which the writer sees and a proposal replaces.
  std::string segmentText;
  // Engine-line offset -> segment-text offset, one entry per byte plus the end.
  std::vector<std::uint32_t> toSegment;
  std::vector<Block> blocks;
  bool startsWithListItem = false;

  // The writer's text of an engine-line range.
  std::string SegmentTextOf(std::uint32_t start, std::uint32_t end) const;
};

EngineLine ReadEngineLine(std::string_view line);

}  // namespace zev::intrnplw
