/*
 * Tests reading one engine line into blocks of plain text: element tags leave the text but stay
 * traceable, break elements start blocks of their own kind, word elements become one placeholder
 * byte, and the segment text rebuilds the markup from each tag's orig attribute. Positions in a
 * block map back to the line through LineStart and LineEnd, which the helper below uses.
 */
#include "engine_line.h"

#include <gtest/gtest.h>

namespace zev::intrnplw {
namespace {

// Where each plain byte of a block came from, as the text of the line.
std::string Origin(const EngineLine& line, const Block& block, std::size_t from, std::size_t to) {
  // LineStart of the first byte to LineEnd of the last gives the line text those plain bytes came
  // from, tags between them included.
  return line.line.substr(block.LineStart(from), block.LineEnd(to) - block.LineStart(from));
}

TEST(EngineLine, ElementsLeaveThePlainTextAndPositionsStayExact) {
  EngineLine line =
      ReadEngineLine("Press <hilit orig=\":hp2.\">Enter</hilit orig=\":ehp2.\"> to go on.");
  ASSERT_EQ(line.blocks.size(), 1u);
  const Block& b = line.blocks[0];
  EXPECT_EQ(b.text, "Press Enter to go on.");
  std::size_t enter = b.text.find("Enter");
  EXPECT_EQ(Origin(line, b, enter, enter + 5), "Enter");
  // The tag before "Enter" is skipped, so its first plain byte maps straight to its place in the
  // line.
  EXPECT_EQ(b.LineStart(enter), line.line.find("Enter"));
  std::size_t to = b.text.find(" to");
  EXPECT_EQ(b.LineStart(to), line.line.find(" to"));
  // The end of the plain text maps to the end of the line, past the closing tag.
  EXPECT_EQ(b.LineEnd(b.text.size()), line.line.size());
}

TEST(EngineLine, BreaksMakeBlocksOfTheirKind) {
  EngineLine line = ReadEngineLine(
      "<heading orig=\":h1.\">Setup</heading orig=\":eh1.\"><p orig=\":p.\">Read this.<li "
      "orig=\":li.\">First "
      "step<li orig=\":li.\">Second step<xtrct orig=\":xmp.\">rm -rf x</xtrct "
      "orig=\":exmp.\">After.");
  // Six blocks: Setup, Read this., First step, Second step, rm -rf x and After.; each break ends
  // the block before it.
  ASSERT_EQ(line.blocks.size(), 6u);
  EXPECT_EQ(line.blocks[0].kind, BlockKind::Heading);
  EXPECT_EQ(line.blocks[0].text, "Setup");
  EXPECT_EQ(line.blocks[1].kind, BlockKind::Text);
  // listFollows marks a block that a list item directly follows, here the paragraph and the first
  // item.
  EXPECT_TRUE(line.blocks[1].listFollows);
  EXPECT_EQ(line.blocks[2].kind, BlockKind::ListItem);
  EXPECT_TRUE(line.blocks[2].listFollows);
  EXPECT_EQ(line.blocks[3].text, "Second step");
  EXPECT_EQ(line.blocks[4].kind, BlockKind::Extract);
  EXPECT_EQ(line.blocks[5].text, "After.");
  // This line starts with a heading; in the next one, blanks before the list item do not matter.
  EXPECT_FALSE(line.startsWithListItem);
  EXPECT_TRUE(ReadEngineLine("  <li orig=\":li.\">Item").startsWithListItem);
}

TEST(EngineLine, WordElementsBecomeOnePlaceholderOverTheWholeElement) {
  EngineLine line = ReadEngineLine("Start <var orig=\"&prod.\"> now.");
  const Block& b = line.blocks[0];
  // The placeholder stands for the whole element, so its one plain byte maps back to the full tag.
  std::size_t at = b.text.find(kPlaceholder);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(Origin(line, b, at, at + 1), "<var orig=\"&prod.\">");
  // A byte that looks like a placeholder in the text itself is a blank.
  EXPECT_EQ(ReadEngineLine(std::string("a\x01"
                                       "b"))
                .blocks[0]
                .text,
            "a b");
}

TEST(EngineLine, TagTextsWithQuotesAndBracketsEndWhereTheElementEnds) {
  // The orig value holds quotes and angle brackets of its own, yet the element still ends at its
  // own close, and the segment text puts that value in place of each element.
  EngineLine line =
      ReadEngineLine("See <default orig=\"<a href=\"x.htm\">\">the page</default orig=\"</a>\">.");
  ASSERT_EQ(line.blocks.size(), 1u);
  EXPECT_EQ(line.blocks[0].text, "See the page.");
  EXPECT_EQ(line.segmentText, "See <a href=\"x.htm\">the page</a>.");
}

TEST(EngineLine, TextThatOnlyLooksLikeAnElementStays) {
  for (const char* text :
       {"Type <b>bold</b> here.", "Use a < b.", "<p>plain</p>", "<hilit orig=\"unclosed"}) {
    EngineLine line = ReadEngineLine(text);
    ASSERT_EQ(line.blocks.size(), 1u) << text;
    EXPECT_EQ(line.blocks[0].text, text);
    EXPECT_EQ(line.segmentText, text);
  }
}

TEST(EngineLine, SegmentTextOfARangeUsesTheTagsOwnText) {
  EngineLine line = ReadEngineLine("Click <hilit orig=\":hp1.\">Save</hilit orig=\":ehp1.\"> now.");
  std::uint32_t start = static_cast<std::uint32_t>(line.line.find("<hilit"));
  std::uint32_t end = static_cast<std::uint32_t>(line.line.find(" now"));
  // A range covering elements yields their orig texts around the plain word between them.
  EXPECT_EQ(line.SegmentTextOf(start, end), ":hp1.Save:ehp1.");
  EXPECT_EQ(line.SegmentTextOf(0, 5), "Click");
  // An end past the line is cut back to the line's end.
  EXPECT_EQ(line.SegmentTextOf(end, 9999), " now.");
  // A start after the end gives an empty text.
  EXPECT_EQ(line.SegmentTextOf(7, 3), "");
}

TEST(EngineLine, EmptyAndBlankLinesHaveNoBlocks) {
  EXPECT_TRUE(ReadEngineLine("").blocks.empty());
  EXPECT_TRUE(ReadEngineLine("   ").blocks.empty());
  // A line holding only a break element has no text to form a block.
  EXPECT_TRUE(ReadEngineLine("<p orig=\":p.\">").blocks.empty());
}

}  // namespace
}  // namespace zev::intrnplw
