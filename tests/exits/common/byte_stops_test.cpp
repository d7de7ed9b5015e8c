// The byte scan of the passes finds the same stop as a walk byte by byte, for
// every start position, near either end of texts long and short.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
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

// A text that starts or ends right at an unreadable page: the scan reads no
// byte outside the text, whatever its length and the start position.
TEST(ByteStops, ReadsNothingBeyondTheText) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  void* mapped =
      mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  char* middle = static_cast<char*>(mapped) + page;
  ASSERT_EQ(mprotect(mapped, page, PROT_NONE), 0);
  ASSERT_EQ(mprotect(middle + page, page, PROT_NONE), 0);
  std::memset(middle, 'x', page);
  zev::exits::ByteStops stops;
  stops.Add('.');
  stops.Add('\\');
  for (std::size_t size = 0; size <= 40; ++size) {
    std::string_view atStart(middle, size);
    std::string_view atEnd(middle + page - size, size);
    for (std::size_t pos = 0; pos <= size; ++pos) {
      EXPECT_EQ(stops.Next(atStart, pos), size) << size << " from " << pos;
      EXPECT_EQ(stops.Next(atEnd, pos), size) << size << " from " << pos;
    }
    if (size > 0) {
      middle[page - 1] = '.';
      EXPECT_EQ(stops.Next(atEnd, 0), size - 1) << size;
      middle[page - 1] = 'x';
    }
  }
  munmap(mapped, 3 * page);
}
