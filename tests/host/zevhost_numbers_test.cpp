// Numbers on zevhost's command line: sizes and counts are read with every
// overflow caught, and a word that is not such a number is refused, never
// taken as a part of it, as zero or as a wrapped-around value.
#include <gtest/gtest.h>

#include <cstdint>

#include "arguments.h"
#include "document_road.h"

namespace zev::zevhost {
namespace {

// The largest 64-bit value, so a size is limited only by what fits in 64 bits.
constexpr std::uint64_t kNoLimit = UINT64_MAX;

// K, M and G (in either case) multiply by 2^10, 2^20 and 2^30. 17179869183G is 2^64 - 2^30 and
// fits; 17179869184G is 2^64 and wraps. With max INT64_MAX, 8589934591G is 2^63 - 2^30 and fits,
// while 8589934592G is 2^63 and is refused.
TEST(ZevhostNumbers, ByteSizes) {
  struct Case {
    const char* text;
    std::uint64_t max;
    bool ok;
    std::uint64_t bytes;
  } cases[] = {
      {"1000", kNoLimit, true, 1000},
      {"64K", kNoLimit, true, 64ull << 10},
      {"512m", kNoLimit, true, 512ull << 20},
      {"2G", kNoLimit, true, 2ull << 30},
      {"007", kNoLimit, true, 7},
      {"18446744073709551615", kNoLimit, true, UINT64_MAX},
      {"17179869183G", kNoLimit, true, 17179869183ull << 30},
      // One more wraps round, in the number or in its unit.
      {"18446744073709551616", kNoLimit, false, 0},
      {"17179869184G", kNoLimit, false, 0},
      {"999999999999G", kNoLimit, false, 0},
      {"99999999999999999999999999", kNoLimit, false, 0},
      {"8G", INT64_MAX, true, 8ull << 30},
      {"8589934591G", INT64_MAX, true, 8589934591ull << 30},
      {"8589934592G", INT64_MAX, false, 0},
      {"0", kNoLimit, false, 0},
      {"0K", kNoLimit, false, 0},
      {"", kNoLimit, false, 0},
      {"K", kNoLimit, false, 0},
      {"-1", kNoLimit, false, 0},
      {"+1", kNoLimit, false, 0},
      {" 1", kNoLimit, false, 0},
      {"1 ", kNoLimit, false, 0},
      {"1KB", kNoLimit, false, 0},
      {"1T", kNoLimit, false, 0},
      {"1.5G", kNoLimit, false, 0},
      {"0x10", kNoLimit, false, 0},
      {"1e9", kNoLimit, false, 0},
  };
  for (const Case& c : cases) {
    // The output starts at 12345 so the test can check that a refused word leaves it untouched.
    std::uint64_t bytes = 12345;
    EXPECT_EQ(ParseByteSize(c.text, c.max, &bytes), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(bytes, c.ok ? c.bytes : 12345) << '"' << c.text << '"';
  }
}

// Both bounds are inclusive. 4294967297 is 2^32 + 1, which would wrap to 1 in 32 bits and pass the
// range.
TEST(ZevhostNumbers, NumbersInARange) {
  struct Case {
    const char* text;
    std::uint64_t min, max;
    bool ok;
  } cases[] = {
      {"0", 0, 10, true},
      {"10", 0, 10, true},
      {"11", 0, 10, false},
      {"0", 1, 10, false},
      {"65535", 1, 65535, true},
      {"4294967297", 1, 65535, false},
      {"18446744073709551616", 0, kNoLimit, false},
      {"850abc", 1, 65535, false},
      {"", 0, 10, false},
      {"-0", 0, 10, false},
  };
  for (const Case& c : cases) {
    std::uint64_t value = 0;
    EXPECT_EQ(ParseNumber(c.text, c.min, c.max, &value), c.ok) << '"' << c.text << '"';
  }
}

// The program refuses such words with a message and exit code 2, before it
// does anything.
TEST(ZevhostNumbers, BadNumbersAreRefusedByTheCommands) {
  // The message and exit code 2 show that each word is refused while the arguments are read.
  // 4294968146 is 2^32 + 850, which would wrap to 850 in 32 bits.
  test::Workbench bench;
  test::WriteFile(bench.Scratch("t.tsv"), "1\tErster.\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"translate", "PROJ", "doc.txt", bench.Scratch("t.tsv"), "--max-size", "999999999999G"},
       "--max-size takes a size in bytes"},
      {{"translate", "PROJ", "doc.txt", bench.Scratch("t.tsv"), "--max-size", "10X"},
       "not \"10X\""},
      {{"translate", "PROJ", "doc.txt", bench.Scratch("t.tsv"), "--max-size", "0"}, "not \"0\""},
      {{"export", "PROJ", "doc.txt", "--wait", "99999999999999999999"}, "--wait takes"},
      {{"morph", "zevsuomi", "verify", "talo", "--code-page", "4294968146"}, "--code-page takes"},
      {{"morph", "zevsuomi", "verify", "talo", "--value", "1x"}, "--value one from"},
      {{"call", "ZEVTESTEXIT", "ZEVCHECKSEG", "a", "b", "--check", "4294967297"}, "--check takes"},
  };
  for (const Case& c : cases) {
    test::ZevhostRun r = bench.Run(c.args);
    // c.args[0] names the command in the failure message.
    EXPECT_EQ(r.code, 2) << c.args[0] << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace zev::zevhost
