// The line wrapper and the byte helpers of displayed text.
#include <gtest/gtest.h>

#include "display_text.h"
#include "line_wrapper.h"
#include "test_support.h"

namespace zev::uimsim {
namespace {

std::vector<std::string> Wrap(std::string_view text, WrapFrame frame) {
  std::vector<std::string> out;
  for (const WrappedLine& line : WrapText(text, frame, platform::AnsiLeadBytes()))
    out.push_back(line.text + (line.cut ? "|cut" : ""));
  return out;
}

TEST(Wrapper, BreaksAtBlanksAndCutsLongWords) {
  EXPECT_EQ(Wrap("one two three four", {2, 3, 12}),
            (std::vector<std::string>{"  one two", "     three", "     four"}));
  EXPECT_EQ(Wrap("abcdefghijklmnop", {0, 0, 4}),
            (std::vector<std::string>{"abcde", "fghij", "klmno", "p"}));
  EXPECT_EQ(Wrap("A :HP2.bold:EHP2. word   ", {0, 0, 40}),
            (std::vector<std::string>{"A bold word"}));
  EXPECT_EQ(Wrap("  kept   blanks  ", {1, 0, 40, true}),
            (std::vector<std::string>{"   kept   blanks"}));
  EXPECT_EQ(Wrap("0123456789", {0, 0, 5, true}),
            (std::vector<std::string>{"012345|cut", "6789|cut"}));
  EXPECT_TRUE(Wrap("", {0, 0, 5}).empty());
}

TEST(Wrapper, DoubleByteRunsStayWholeAcrossLines) {
  test::CodePages sjis(932);
  // SO, five double-byte characters, SI: cut inside the run, closed and reopened.
  std::string text = "\x0e\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6\x0f";
  std::vector<std::string> lines = Wrap(text, {0, 0, 6});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "\x0e\x93\xfa\x96\x7b\x0f");
  EXPECT_EQ(lines[1], "\x0e\x8c\xea\x82\xcc\x0f");
  EXPECT_EQ(lines[2], "\x0e\x95\xb6\x0f");
  // A blank before the run is the break point: the run is not cut.
  EXPECT_EQ(Wrap("ab \x0e\x93\xfa\x96\x7b\x0f", {0, 0, 6}),
            (std::vector<std::string>{"ab", "\x0e\x93\xfa\x96\x7b\x0f"}));
}

TEST(DisplayText, PlacesTextWithoutSplittingCharacters) {
  test::CodePages sjis(932);
  std::string line =
      "ab\x93\xfa"
      "cd";
  PlaceText(&line, 3, "X", platform::AnsiLeadBytes());
  EXPECT_EQ(line, "ab Xcd");  // the character overwritten in part is blanked whole
  line = "abcdef";
  PlaceText(&line, 4, "\x93\xfaZZ", platform::AnsiLeadBytes());
  EXPECT_EQ(line, "abcd\x93\xfa");
  line = "abcdef";
  PlaceText(&line, 5, "\x93\xfa", platform::AnsiLeadBytes());
  EXPECT_EQ(line, "abcde ");  // no half character at the end of the line
  PlaceText(&line, -2, "xyz", platform::AnsiLeadBytes());
  EXPECT_EQ(line, "zbcde ");
  EXPECT_EQ(CutToWidth("\x0e\x93\xfa\x96\x7b\x0f", 4, platform::AnsiLeadBytes()),
            "\x0e\x93\xfa\x0f");
  EXPECT_EQ(WithShiftRuns("a\x93\xfa\x96\x7b b\x93\xfa", platform::AnsiLeadBytes()),
            "a\x0e\x93\xfa\x96\x7b\x0f b\x0e\x93\xfa\x0f");
}

}  // namespace
}  // namespace zev::uimsim
