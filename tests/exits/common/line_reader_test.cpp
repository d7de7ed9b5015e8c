// The shared line reader: whole lines whatever their length, every byte kept,
// and a way back to an earlier line.
#include <gtest/gtest.h>

#include "test_support.h"
#include "zev/exits/line_reader.h"
#include "zev/exits/produced_file.h"

using zev::test::ScratchDir;
using zev::test::WriteFile;

TEST(LineReader, ReadsWholeLinesAcrossItsBufferAndComesBack) {
  ScratchDir dir;
  // A line longer than the reader's block, a NUL byte, no final line feed.
  std::string longLine = std::string(200000, 'x') + "\n";
  std::string nul = std::string("a\0b", 3) + "\n";
  WriteFile(dir / "f", "first\n" + longLine + nul + "last");
  zev::exits::StdioFile file(dir / "f", "rb");
  ASSERT_TRUE(file);
  zev::exits::LineReader reader(file.get());
  std::string line;
  ASSERT_TRUE(reader.Next(&line));
  EXPECT_EQ(line, "first\n");
  ASSERT_TRUE(reader.Next(&line));
  EXPECT_EQ(line, longLine);
  std::int64_t mark = reader.Tell();
  EXPECT_EQ(mark, static_cast<std::int64_t>(6 + longLine.size()));
  ASSERT_TRUE(reader.Next(&line));
  EXPECT_EQ(line, nul);
  ASSERT_TRUE(reader.Next(&line));
  EXPECT_EQ(line, "last");
  EXPECT_FALSE(reader.Next(&line));
  EXPECT_EQ(line, "");

  ASSERT_TRUE(reader.Seek(mark));
  ASSERT_TRUE(reader.Next(&line));
  EXPECT_EQ(line, nul);
}
