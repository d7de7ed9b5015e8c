// The reshaping of the host's segments (ZEVPOSTSEG2) and the return of the
// notes to their places (ZEVPREUNSEG2), through the exit as the host loads
// it, on segmented files of a folder.
#include <gtest/gtest.h>

#include "wp_test_support.h"
#include "zev/exits/segment_markup.h"
#include "zev/host/folder_layout.h"
#include "zev/platform/file_ops.h"
#include "zevwp6.h"

namespace {

using zev::exits::MarkedSegment;
using zev::test::ExitLibrary;

// Seg holds a segment's translatable flag and its text; the defaulted == lets whole vectors be
// compared in EXPECT_EQ.
struct Seg {
  bool translatable;
  std::string text;
  bool operator==(const Seg&) const = default;
};

// The qff and qfn prefixes make a failing comparison show which segments are translatable.
std::ostream& operator<<(std::ostream& out, const Seg& s) {
  return out << (s.translatable ? "qff[" : "qfn[") << s.text << "]";
}

// Segments are numbered from 1 and carry " n=<number>" as their attributes before the host markup
// formats them.
std::string Segmented(const std::vector<Seg>& segs) {
  std::vector<MarkedSegment> marked;
  std::uint32_t n = 0;
  for (const Seg& s : segs) {
    MarkedSegment m;
    m.kind = s.translatable ? "qff" : "qfn";
    m.number = ++n;
    m.attributes = " n=" + std::to_string(n);
    m.text = s.text;
    marked.push_back(m);
  }
  return zev::exits::FormatSegmentedText(marked);
}

// The segments of a file; numbered in file order unless the editor mode
// numbered them.
std::vector<Seg> Segments(const std::string& file, bool inOrder = true) {
  // Counting along the parsed segments checks that their numbers run 1, 2, 3 in file order
  // whenever inOrder is set.
  std::vector<Seg> out;
  std::uint32_t expected = 0;
  for (const MarkedSegment& m : zev::exits::ParseSegmentedText(zev::test::ReadFile(file))) {
    out.push_back({m.translatable(), m.text});
    ++expected;
    if (inOrder) {
      EXPECT_EQ(m.number, expected);
    }
  }
  return out;
}

// The folder properties with both languages and the SSOURCE and STARGET folders exist before any
// entry point runs.
class WpSegments : public ::testing::Test {
 protected:
  WpSegments() : exit_("zevwp6") {
    zev::host::Properties properties;
    properties.sourceLanguage = "English(U.S.)";
    properties.targetLanguage = "German(national)";
    zev::platform::MakeDirectories(folder_.folder() + "/PROPERTY");
    EXPECT_TRUE(zev::host::WriteFolderProperties(folder_.folder(), properties));
    zev::platform::MakeDirectories(folder_.folder() + "/SSOURCE");
    zev::platform::MakeDirectories(folder_.folder() + "/STARGET");
  }

  // The same segments go into both files; after ZEVPOSTSEG2 the two must be identical, and in
  // WPWIN6.x mode the number check is skipped because the editor mode numbers the segments itself.
  std::vector<Seg> PostSeg(const std::vector<Seg>& segs, const char* mode = "IMPORT") {
    std::string source = folder_.folder() + "/SSOURCE/doc.wpd";
    std::string target = folder_.folder() + "/STARGET/doc.wpd";
    zev::test::WriteFile(source, Segmented(segs));
    zev::test::WriteFile(target, Segmented(segs));
    auto post = exit_.Entry<ZevPostSeg2Fn>("ZEVPOSTSEG2");
    EXPECT_EQ(post("ZEVWP6", mode, "", source.c_str(), target.c_str(), 0, nullptr, nullptr), 1);
    EXPECT_EQ(zev::test::ReadFile(source), zev::test::ReadFile(target));
    return Segments(target, std::string(mode) != "WPWIN6.x");
  }

  // ZEVPREUNSEG2 writes a new .$_$ file and its path; done must come back as 0x10000, and the file
  // is removed after reading so the folder stays clean.
  std::vector<Seg> PreUnseg(const std::vector<Seg>& segs) {
    std::string target = folder_.folder() + "/STARGET/doc.wpd";
    zev::test::WriteFile(target, Segmented(segs));
    std::vector<char> output(kZevMaxPath, '\0');
    std::int32_t done = 0x10001;
    auto pre = exit_.Entry<ZevPreUnseg2Fn>("ZEVPREUNSEG2");
    EXPECT_EQ(pre("ZEVWP6", "", "", target.c_str(), output.data(), 0, &done, nullptr), 1);
    EXPECT_EQ(done, 0x10000);  // a 16-bit 0
    std::string produced = output.data();
    EXPECT_EQ(produced.substr(produced.size() - 4), ".$_$");
    std::vector<Seg> result = Segments(produced);
    zev::platform::RemoveFile(produced);
    return result;
  }

  zev::test::wp::WpFolder folder_;
  ExitLibrary exit_;
};

// Three hard return segments in a row become one [Para: 3] segment, and the count equals the run's
// length.
TEST_F(WpSegments, RunsOfHardReturnsBecomeOneParagraphSegment) {
  std::vector<Seg> in = {
      {true, "A."}, {false, "[HRt]\n"}, {false, "[HRt]\n"}, {false, "[HRt]\n"}, {true, "B."}};
  std::vector<Seg> out = {{true, "A."}, {false, "[Para: 3]\n"}, {true, "B."}};
  EXPECT_EQ(PostSeg(in), out);
}

// The spacing code moves behind the paragraph segment, so two hard returns still count as [Para:
// 2].
TEST_F(WpSegments, LineSpacingBetweenHardReturnsMovesBehindThem) {
  std::vector<Seg> in = {{true, "A."},
                         {false, "[HRt]\n"},
                         {false, "[SpacingSet:d3010a000000000a00d3]"},
                         {false, "[HRt]\n"},
                         {true, "B."}};
  std::vector<Seg> out = {{true, "A."},
                          {false, "[Para: 2]\n"},
                          {false, "[SpacingSet:d3010a000000000a00d3]"},
                          {true, "B."}};
  EXPECT_EQ(PostSeg(in), out);
}

// "A line that" holds no sentence end, so it, the hard return and "goes on" merge into one
// translatable segment.
TEST_F(WpSegments, ASentenceGoesOnAcrossASingleHardReturn) {
  std::vector<Seg> joined = {{true, "A line that"}, {false, "[HRt]\n"}, {true, "goes on"}};
  EXPECT_EQ(PostSeg(joined), (std::vector<Seg>{{true, "A line that[HRt]\ngoes on"}}));
  // Not when the text holds the end of a sentence.
  std::vector<Seg> apart = {{true, "It ends."}, {false, "[HRt]\n"}, {true, "Another"}};
  EXPECT_EQ(PostSeg(apart), apart);
}

// The notes are numbered 1 and 2 in order: the sentence keeps [FtN#n] where each note was, and
// each note's segments follow after a "\n[FtN#n]" segment.
TEST_F(WpSegments, NotesAreNumberedAndComeBackToTheirPlace) {
  std::vector<Seg> in = {{true, "A sentence"},
                         {false, "[FtN#]"},
                         {false, "[Footnote : 10,40]"},
                         {true, "The note."},
                         {false, "[/Footnote]"},
                         {true, " goes on"},
                         {false, "[FtN#]"},
                         {false, "[Endnote : 50,70]"},
                         {true, "Another."},
                         {false, "[/Endnote]"},
                         {true, "."}};
  std::vector<Seg> reshaped = {{true, "A sentence[FtN#1]  goes on[FtN#2] ."},
                               {false, "\n[FtN#1]"},
                               {false, "[Footnote : 10,40]"},
                               {true, "The note."},
                               {false, "[/Footnote]"},
                               {false, "\n[FtN#2]"},
                               {false, "[Endnote : 50,70]"},
                               {true, "Another."},
                               {false, "[/Endnote]"}};
  EXPECT_EQ(PostSeg(in), reshaped);
  std::vector<Seg> back = {
      {true,
       "A sentence[Footnote : 10,40]The note.[/Footnote] goes on[Endnote : 50,70]Another.[/"
       "Endnote]."}};
  // PreUnseg puts each note's text back at its reference, leaving the whole sentence as one
  // segment again.
  EXPECT_EQ(PreUnseg(reshaped), back);
}

// The sentence a note interrupts and its rest would make one segment longer
// than a segment can be: the pass fails and cuts no text short.
TEST_F(WpSegments, ANoteJoiningTooLongASentenceFailsTheReshaping) {
  // The 40000-character halves joined around the note would be too long for one segment, so the
  // call returns 0 and both files keep their original segments.
  std::vector<Seg> in = {{true, std::string(40000, 'a')}, {false, "[FtN#]"},
                         {false, "[Footnote : 10,40]"},   {true, "The note."},
                         {false, "[/Footnote]"},          {true, std::string(40000, 'b')}};
  std::string source = folder_.folder() + "/SSOURCE/doc.wpd";
  std::string target = folder_.folder() + "/STARGET/doc.wpd";
  zev::test::WriteFile(source, Segmented(in));
  zev::test::WriteFile(target, Segmented(in));
  auto post = exit_.Entry<ZevPostSeg2Fn>("ZEVPOSTSEG2");
  EXPECT_EQ(post("ZEVWP6", "IMPORT", "", source.c_str(), target.c_str(), 0, nullptr, nullptr), 0);
  EXPECT_EQ(Segments(target), in);
  EXPECT_EQ(Segments(source), in);
}

// With only a hard return before it, the note has no sentence to join, so nothing is reshaped.
TEST_F(WpSegments, ANoteWithoutASentenceBeforeItStaysAsItIs) {
  std::vector<Seg> in = {{false, "[HRt]\n"},
                         {false, "[FtN#]"},
                         {false, "[Footnote : 10,40]"},
                         {true, "The note."},
                         {false, "[/Footnote]"}};
  EXPECT_EQ(PostSeg(in), in);
}

// The editor mode turns three segments into nine: an empty one at the start, the head, the
// document start marker and a Cont segment, and around the text and the hard return the E1
// markers, of which out[6] and out[8] are identical.
TEST_F(WpSegments, EditorModeFramesTranslatableSegmentsWithMarkers) {
  std::vector<Seg> in = {{false, "[WPCDOCHEAD: 0,29]\n"}, {true, "Text."}, {false, "[HRt]\n"}};
  std::vector<Seg> out = PostSeg(in, "WPWIN6.x");
  ASSERT_EQ(out.size(), 9u);
  EXPECT_EQ(out[0], (Seg{false, ""}));
  EXPECT_EQ(out[1], in[0]);
  // The document start marker follows the first segment.
  EXPECT_EQ(out[2].text.substr(0, 29), "[ThPty:e10b8e01008e01df008201");
  EXPECT_EQ(out[3].text.substr(0, 6), "[Cont:");
  // The segment start marker holds the segment's number and text.
  EXPECT_EQ(out[4].text, "[ThPty:e10b1800000e00de0002000000050000546578742e1800e1]");
  EXPECT_EQ(out[5], in[1]);
  EXPECT_EQ(out[6].text, "[ThPty:e10b0c00000c00df000c00e1]");
  EXPECT_EQ(out[7], in[2]);
  EXPECT_EQ(out[8].text, "[ThPty:e10b0c00000c00df000c00e1]");
}

}  // namespace
