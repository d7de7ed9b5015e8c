// The byte converter's per-byte table must give exactly what converting one
// byte at a time gives, and must not be used where earlier bytes matter.
#include <gtest/gtest.h>

#include <cstring>

#include "byte_converter.h"
#include "zev/exits/code_set_names.h"

using zev::exits::IconvCodeSetName;
using zev::exits::ResolveCodeSet;
using zev::exits::conversion::ByteConverter;
using zev::exits::conversion::Converted;

TEST(ByteConverter, TableOnlyWhereEachByteStandsAlone) {
  struct Case {
    const char* from;
    const char* to;
    bool table;
  } cases[] = {
      {"VOR-037", "VOR-437", true},   {"VOR-819", "VOR-037", true},  {"VOR-437", "VOR-037", true},
      {"VOR-850", "UTF-8", true},     {"VOR-930", "VOR-943", false},  // shift state in the input
      {"VOR-943", "VOR-930", false},  // double-byte input, shift state in the output
      {"UTF-8", "VOR-437", false},    // characters of several bytes
      {"VOR-437", "UTF-16", false},   // a byte-order mark written once
      {"VOR-437", "VOR-1381", true},  // through UTF-32, for the yuan sign glibc lacks
      {"VOR-1381", "VOR-437", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    std::optional<ByteConverter> converter =
        ByteConverter::Open(ResolveCodeSet(c.from), ResolveCodeSet(c.to));
    ASSERT_TRUE(converter);
    ASSERT_EQ(converter->table() != nullptr, c.table);
    if (!c.table) continue;
    // Every byte value, in an order that puts each after many others.
    for (int round = 0; round < 3; ++round) {
      for (int value = 0; value < 256; ++value) {
        unsigned char byte = static_cast<unsigned char>((value * 37 + round * 101) & 0xFF);
        Converted one;
        converter->Convert(byte, &one);
        const Converted& expected = (*converter->table())[byte];
        EXPECT_EQ(one.refused, expected.refused) << int(byte);
        ASSERT_EQ(one.size, expected.size) << int(byte);
        EXPECT_EQ(std::memcmp(one.bytes, expected.bytes, one.size), 0) << int(byte);
      }
    }
  }
  EXPECT_FALSE(ByteConverter::Open(ResolveCodeSet("VOR-99999"), ResolveCodeSet("UTF-8")));
}

TEST(CodeSetNames, VorNamesMapToGlibcNames) {
  struct Case {
    const char* name;
    const char* iconv;
  } cases[] = {
      {"VOR-037", "IBM037"},     {"vor-37", "IBM037"},   {"VOR-437", "IBM437"},
      {"VOR-819", "ISO-8859-1"}, {"VOR-942", "IBM943"},  {"VOR-1381", "GB2312"},
      {"VOR-1047", "IBM1047"},   {"VOR-1252", "CP1252"}, {"UTF-8", "UTF-8"},
      {"VOR-", "VOR-"},          {"VOR-12a", "VOR-12a"},
  };
  for (const Case& c : cases) EXPECT_EQ(IconvCodeSetName(c.name), c.iconv) << c.name;
}
