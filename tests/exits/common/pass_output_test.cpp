// The output gathered by passes: whatever the mix of short pieces, tags
// formatted in place, text appended through pending() and pieces larger than
// the buffer, the stream receives exactly what was written, in order.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "zev/exits/pass_output.h"
#include "zev/exits/produced_file.h"
#include "zev/exits/segment_markup.h"

using zev::test::ScratchDir;

TEST(PassOutput, TheStreamReceivesEveryPieceInOrder) {
  ScratchDir dir;
  std::string expected;
  {
    zev::exits::StdioFile file(dir / "out", "wb");
    ASSERT_TRUE(file);
    zev::exits::PassOutput out(file.get());
    int openKind = zev::exits::kNoSegment;
    std::uint32_t counter = 0;
    zev::exits::SegmentNumberText held;
    int outKind = zev::exits::kNoSegment;
    std::uint32_t outCounter = 0;
    zev::exits::SegmentNumberText outHeld;
    for (int i = 0; i < 20000; ++i) {
      std::size_t length = (i * 7919) % 97;   // 0 to 96 bytes: every short copy
      if (i % 4999 == 0) length = 70000 + i;  // now and then more than the buffer
      std::string text(length, static_cast<char>('a' + i % 26));
      if (length > 0) text.back() = '\n';
      out.Write(text);
      expected += text;
      // A tag formatted in place, as the string form of the writer formats it.
      zev::exits::StartSegment(&expected, zev::exits::kTranslatable, &openKind, &counter, &held);
      out.WriteFormatted(zev::exits::kSegmentTagsSize, [&](char* at) {
        return zev::exits::FormatSegmentStart(at, zev::exits::kTranslatable, &outKind, &outCounter,
                                              &outHeld);
      });
      if (i % 1000 == 0) {
        // Text appended to the string goes out after what came before it.
        for (int k = 0; k < 3; ++k) {
          out.pending()->append("<appended>");
          expected += "<appended>";
          out.Write("+");
          expected += "+";
        }
        out.FlushIfFull();
      }
    }
    out.Flush();
    EXPECT_FALSE(out.failed());
  }
  EXPECT_TRUE(zev::test::ReadFile(dir / "out") == expected);
}
