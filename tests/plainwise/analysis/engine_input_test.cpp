// Segments as lines of the engine input: every tag class as its element,
// headings counted per segment, tags dropped from protected segments, and
// engine positions mapped back to the segment.
#include "plw_fixture.h"
#include "segment_conversion.h"
#include "zev/platform/c_buffer.h"

namespace zev::test {
namespace {

// Fixture whose constructor fills the markup and source-language fields of the shared context
// before any test converts a segment, so every case below is converted under the same markup and
// language.
class EngineInput : public PlwTest {
 protected:
  EngineInput() {
    platform::CopyToBuffer("PLWTEST", context_->markup, sizeof context_->markup);
    platform::CopyToBuffer("English(U.S.)", context_->sourceLanguage,
                           sizeof context_->sourceLanguage);
  }
  // Converts one segment under the given status (open unless stated) and joins its pieces into the
  // engine line; a failed conversion is recorded as a test failure, but the joined line is still
  // returned.
  std::string Line(const std::string& segment, uint16_t status = ZEVB_STATUS_OPEN) {
    std::vector<plainwise::LinePiece> pieces;
    EXPECT_TRUE(plainwise::ConvertSegment(context_, segment.c_str(), status, &pieces));
    return plainwise::EngineLineOf(pieces);
  }
};

TEST_F(EngineInput, TagsBecomeTheElementsOfTheirClass) {
  struct Case {
    const char* segment;
    const char* line;
  };
  // A closing tag becomes a closing element only while an opener of its class is pending: in
  // ":h1.:h1.A:eh1.:eh1.:eh1." the third ":eh1." has nothing left to close, so it comes out as an
  // opening element.
  const Case cases[] = {
      {":h1.Setup:eh1. text", "<heading orig=\":h1.\">Setup</heading orig=\":eh1.\"> text"},
      {"Alone:eh1.", "Alone<heading orig=\":eh1.\">"},
      {":h1.:h1.A:eh1.:eh1.:eh1.",
       "<heading orig=\":h1.\"><heading orig=\":h1.\">A</heading orig=\":eh1.\">"
       "</heading orig=\":eh1.\"><heading orig=\":eh1.\">"},
      {":p.a:ep.", "<p orig=\":p.\">a</p orig=\":ep.\">"},
      {":xmp.a:exmp.", "<xtrct orig=\":xmp.\">a</xtrct orig=\":exmp.\">"},
      {":li.a:eli.", "<li orig=\":li.\">a</li orig=\":eli.\">"},
      {":hp1.a:ehp1.", "<hilit orig=\":hp1.\">a</hilit orig=\":ehp1.\">"},
      {":prot.:tref.:lref.",
       "<protect orig=\":prot.\"><tref orig=\":tref.\"><lref orig=\":lref.\">"},
      {":note.a:enote.", "<addinf orig=\":note.\">a</addinf orig=\":enote.\">"},
      {"a:raw.b", "a:raw.b"},
      {":var.x", "<var orig=\":var.\">x"},
      {"a:other.b", "a<default orig=\":other.\">b"},
      {"two\nlines", "two lines"},
  };
  for (const Case& c : cases) EXPECT_EQ(Line(c.segment), c.line) << c.segment;
  // A protected segment drops the tags without a class of their own.
  EXPECT_EQ(Line("a:other.b:p.c", ZEVB_STATUS_PROTECTED), "ab<p orig=\":p.\">c");
  // Conversion raised no message box.
  EXPECT_TRUE(Titles().empty());
}

TEST_F(EngineInput, ALongSegmentIsConvertedWhole) {
  std::string segment;
  for (int i = 0; i < 200; ++i) segment += ":hp1.w" + std::to_string(i) + ":ehp1. ";
  std::string line = Line(segment);
  EXPECT_NE(line.find("<hilit orig=\":hp1.\">w199</hilit orig=\":ehp1.\"> "), std::string::npos);
  // Each word's tags take 11 bytes (5 for ":hp1." plus 6 for ":ehp1."), and their elements take 42
  // bytes (20 for the opening one plus 22 for the closing one), so the line grows by 31 bytes per
  // word, or 6200 bytes over all 200 words.
  EXPECT_EQ(line.size(), segment.size() + 200 * (20 + 22 - 11));
}

TEST_F(EngineInput, EnginePositionsMapBackToTheSegment) {
  std::string text = ":p.Press :hp1.the the:ehp1. button.\n";
  OpenDocument("guide.txt", text);
  std::string line;
  FakeEngine engine([&](int32_t*, const std::string& input, const std::string& results) {
    line = ReadFile(input);
    WriteFile(results, "SUMMARY 1 1 0 1.0 100\r\n");
    return uint16_t{0};
  });
  ASSERT_NE(PLWCopySegFile(context_), 0);
  ASSERT_EQ(engine.calls(), 1);
  std::size_t found = line.find("the the");
  ASSERT_NE(found, std::string::npos);
  // The offsets count in the engine line: "<p orig=\":p.\">" is 14 bytes where ":p." is 3, and the
  // hilit element is 20 where ":hp1." is 5, so "the the" at line offset 40 maps back to text
  // offset 14.
  auto start = static_cast<uint16_t>(found);
  auto extent = static_cast<uint16_t>(found + 7);
  ASSERT_NE(PLWConvertToSourcePos(context_, 1, &start, &extent), 0);
  EXPECT_EQ(start, text.find("the the"));
  EXPECT_EQ(extent, text.find("the the") + 7);
  // Text before any tag keeps its place; a position past the line keeps its value.
  start = 3;
  extent = 5000;
  ASSERT_NE(PLWConvertToSourcePos(context_, 1, &start, &extent), 0);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(extent, 5000);
  // A segment that is not there.
  start = 4;
  extent = 9;
  // An unknown segment number still returns success, but both positions are set to zero.
  ASSERT_NE(PLWConvertToSourcePos(context_, 99, &start, &extent), 0);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(extent, 0);
}

}  // namespace
}  // namespace zev::test
