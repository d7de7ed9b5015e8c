/*
 * Checks LinePieceReader by writing a text to a scratch file and reading it back in pieces. Each
 * piece is compared by its bytes, its file offset and whether it starts or ends a line. The tests
 * cover long lines split at the buffer, NUL bytes, double-byte characters kept whole, and seeking
 * back after reading to the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "zev/exits/line_pieces.h"
#include "zev/exits/produced_file.h"

using zev::exits::LinePiece;
using zev::exits::LinePieceReader;

namespace {

// The text is held as an owned string, so the defaulted == can compare whole vectors of pieces in
// one EXPECT_EQ.
struct Read {
  std::string text;
  std::uint64_t offset;
  bool startsLine, endsLine;
  bool operator==(const Read&) const = default;
};

// The lead-byte table from the code page (1252 by default) tells the reader which bytes begin a
// double-byte character. Each piece is copied into a Read before the next call to Next.
std::vector<Read> ReadAll(const std::string& content, std::size_t bufferSize, int codePage = 1252) {
  zev::test::ScratchDir dir;
  zev::test::WriteFile(dir / "f", content);
  zev::exits::StdioFile in(dir / "f", "rb");
  zev::platform::LeadByteTable lead = zev::platform::LeadBytesOf(codePage);
  LinePieceReader reader(in.get(), bufferSize, lead);
  std::vector<Read> pieces;
  LinePiece p;
  while (reader.Next(&p))
    pieces.push_back({std::string(p.text), p.offset, p.startsLine, p.endsLine});
  return pieces;
}

TEST(LinePieceReader, LongLinesComeInPiecesThatFitTheBuffer) {
  // With a buffer of 5, no piece here is longer than 4 bytes. "abcdefg\n" comes as "abcd" at 0 and
  // then "efg\n" at 4, and the final "xyz" has no line feed but still ends its line.
  EXPECT_EQ(ReadAll("abcdefg\nhi\n\nxyz", 5), (std::vector<Read>{{"abcd", 0, true, false},
                                                                 {"efg\n", 4, false, true},
                                                                 {"hi\n", 8, true, true},
                                                                 {"\n", 11, true, true},
                                                                 {"xyz", 12, true, true}}));
  EXPECT_EQ(ReadAll("abcd", 5), (std::vector<Read>{{"abcd", 0, true, true}}))
      << "a full piece at the end of the input ends its line";
  EXPECT_TRUE(ReadAll("", 5).empty());
}

TEST(LinePieceReader, KeepsZeroBytesAndNeverSplitsADoubleByteCharacter) {
  // The string is built with an explicit length of 4, so the NUL stays inside the one piece.
  EXPECT_EQ(ReadAll(std::string("a\0b\n", 4), 4096),
            (std::vector<Read>{{std::string("a\0b\n", 4), 0, true, true}}));
  // Code page 932: "\x82\xa0" is one character; it must not be cut after "ab".
  EXPECT_EQ(ReadAll("ab\x82\xa0z\n", 4, 932),
            (std::vector<Read>{
                {"ab", 0, true, false}, {"\x82\xa0z", 2, false, false}, {"\n", 5, false, true}}));
}

// 20000 short lines make a file far larger than a single read. After reading to the end, Seek must
// find the third piece's offset again.
TEST(LinePieceReader, SeeksBackToALineAcrossItsReadBlock) {
  std::string content;
  for (int i = 0; i < 20000; ++i) content += "line " + std::to_string(i) + "\n";
  zev::test::ScratchDir dir;
  zev::test::WriteFile(dir / "f", content);
  zev::exits::StdioFile in(dir / "f", "rb");
  LinePieceReader reader(in.get());
  LinePiece p;
  std::uint64_t third = 0;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(reader.Next(&p));
  third = p.offset;
  while (reader.Next(&p)) {
  }
  ASSERT_TRUE(reader.Seek(third));
  ASSERT_TRUE(reader.Next(&p));
  EXPECT_EQ(p.text, "line 2\n");
  EXPECT_EQ(reader.position(), third + 7);
}

}  // namespace
