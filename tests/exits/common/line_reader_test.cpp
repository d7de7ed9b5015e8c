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

// Views come from the read buffer where a line lies in it whole and from a
// copy where it crosses the buffer's end; either way they match Next's lines.
TEST(LineReader, ViewsMatchWholeLinesWhereverTheBufferEnds) {
  ScratchDir dir;
  std::string text;
  for (int n = 0; n < 40000; ++n) text += std::string(n % 13, 'a' + n % 26) + "\n";
  text += std::string(150000, 'y') + "\n" + std::string("z\0", 2);
  WriteFile(dir / "f", text);
  zev::exits::StdioFile byLine(dir / "f", "rb"), byView(dir / "f", "rb");
  ASSERT_TRUE(byLine && byView);
  zev::exits::LineReader lines(byLine.get()), views(byView.get());
  std::string line;
  std::string_view view;
  std::size_t count = 0;
  while (lines.Next(&line)) {
    ASSERT_TRUE(views.NextView(&view)) << "line " << count;
    ASSERT_EQ(view, line) << "line " << count;
    ++count;
  }
  EXPECT_FALSE(views.NextView(&view));
  EXPECT_EQ(count, 40002u);
}
