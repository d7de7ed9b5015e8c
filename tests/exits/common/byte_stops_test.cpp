// The byte scan of the passes finds the same stop as a walk byte by byte, for
// every start position, near either end of texts long and short.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "zev/exits/byte_stops.h"

TEST(ByteStops, FindsTheFirstStopLikeAWalkByteByByte) {
  struct Set {
    const char* name;
    std::string bytes;
  } sets[] = {
      {"none", ""},
      {"one", "."},
      {"a few, the zero byte among them", std::string(".?!\\\0", 5)},
      {"sixteen", "abcdefghijklmnop"},
      {"more than fit the vector compares", "abcdefghijklmnopqrstuvwxyz0123456789"},
  };
  std::string texts[] = {
      "",
      "x",
      "no stop at all in this text here",
      std::string("zero\0byte. then more? text! and a backslash\\ at the end.", 57),
      std::string(40, 'x') + "a",
      "a" + std::string(40, 'x'),
      std::string(15, 'x') + "." + std::string(17, 'y') + "!",
  };
  for (const Set& set : sets) {
    zev::exits::ByteStops stops;
    for (char c : set.bytes) stops.Add(static_cast<unsigned char>(c));
    for (const std::string& text : texts) {
      for (std::size_t pos = 0; pos <= text.size(); ++pos) {
        std::size_t walk = pos;
        while (walk < text.size() && set.bytes.find(text[walk]) == std::string::npos) ++walk;
        ASSERT_EQ(stops.Next(std::string_view(text), pos), walk)
            << set.name << ": \"" << text << "\" from " << pos;
      }
    }
  }
}
