// A segment split into its opening markup, its text with codes, and its
// trailing blanks.
#include <gtest/gtest.h>

#include "shipped_tables.h"
#include "test_support.h"
#include "zev/workbench/segment_parts.h"

namespace {

// "[code]" for codes, the text for text.
std::string Show(const std::vector<zev::workbench::Piece>& pieces) {
  std::string out;
  // Each code is shown as its id and text in brackets, so one expected string records both.
  for (const auto& p : pieces)
    out += p.code ? "[" + std::to_string(p.id) + ":" + p.text + "]" : p.text;
  return out;
}

}  // namespace

// With atLineStart set, opening markup at the segment's start goes to prefix. Without it nothing
// is taken as prefix, not even "FL: ". Codes in the core are numbered from 1, and trailing blanks
// and line ends go to suffix. In ZEVANSI a run of control bytes counts as one code.
TEST(SegmentParts, SplitsOpeningMarkupCodesAndTrailingBlanks) {
  struct Case {
    const char* markup;
    std::string text;
    bool atLineStart;
    std::string prefix, core, suffix;
  } cases[] = {
      {"VORNXUIM", ":PANEL NAME=X WIDTH=40.Work with :HP1.objects:EHP1.\n", true,
       ":PANEL NAME=X WIDTH=40.", "Work with [1::HP1.]objects[2::EHP1.]", "\n"},
      {"VORNXUIM", ":P.\n  Text &AMP. more.  \n\n", true, ":P.\n  ", "Text &AMP. more.", "  \n\n"},
      {"VORNXUIM", "Second sentence.", false, "", "Second sentence.", ""},
      {"VORVAMSG", "FL: Text\nmore\n", true, "FL: ", "Text\nmore", "\n"},
      {"VORVAMSG", "FL: after a sentence", false, "", "FL: after a sentence", ""},
      {"ZEVANSI", "<twbon\r\n>Save", true, "<twbon\r\n>", "Save", ""},
      {"ZEVANSI",
       "a\x01\x02"
       "b\x7f",
       true, "", "a[1:\x01\x02]b[2:\x7f]", ""},
  };
  for (const Case& c : cases) {
    zev::workbench::SegmentParts parts =
        zev::workbench::SplitSegment(zev::test::ShippedTable(c.markup), c.text, c.atLineStart);
    EXPECT_EQ(parts.prefix, c.prefix) << c.text;
    EXPECT_EQ(Show(parts.core), c.core) << c.text;
    EXPECT_EQ(parts.suffix, c.suffix) << c.text;
    // Prefix, rejoined pieces and suffix must give back the input exactly.
    EXPECT_EQ(parts.prefix + zev::workbench::JoinPieces(parts.core) + parts.suffix, c.text);
  }
}
