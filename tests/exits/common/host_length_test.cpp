#include <gtest/gtest.h>

#include "zev/exits/host_length.h"

using zev::exits::HostLength;

namespace {

// "\x82\xa0" is one double-byte character in code page 932.
TEST(HostLength, ShiftBytesFrameEachDoubleByteRun) {
  zev::platform::LeadByteTable sjis = zev::platform::LeadBytesOf(932);
  struct Case {
    std::string text;
    std::size_t length;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"\x82\xa0", 4},             // shift-out, 2, shift-in at the end
      {"\x82\xa0\x82\xa0", 6},     // one run for both
      {"a\x82\xa0z\x82\xa0", 10},  // two runs
      {"\x0e\x82\xa0\x0f", 4},     // explicit shift bytes count only themselves
      {"\x0e\x82\xa0", 4},         // a run left open still gets its shift-in
      {"\x82", 1},                 // a lone lead byte at the end is one byte
  };
  for (const Case& c : cases) EXPECT_EQ(HostLength(c.text, sjis), c.length) << c.text;
}

TEST(HostLength, SingleByteCodePageCountsBytes) {
  EXPECT_EQ(HostLength("\x82\xa0", zev::platform::LeadBytesOf(1252)), 2u);
}

}  // namespace
