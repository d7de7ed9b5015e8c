/*
 * Checks the segment markup helpers. The string and file writers open ":qff" and ":qfn" tags under
 * a running counter. The readers find a tag's kind and number. The parser turns segmented text
 * into MarkedSegment values, and the formatter turns them back into text. The held-text form
 * counts numbers up in place.
 */
#include <gtest/gtest.h>

#include "test_support.h"
#include "zev/exits/segment_markup.h"

using namespace zev::exits;

TEST(SegmentWriter, EveryStartClosesTheOpenSegment) {
  std::string out;
  int open = kNoSegment;
  std::uint32_t counter = 0;
  // With nothing open (kNoSegment), EndSegment writes nothing.
  EndSegment(&out, &open);
  EXPECT_EQ(out, "") << "nothing open, nothing to close";
  // Each StartSegment first closes the segment that is open. That is why ":eqfn." appears before
  // ":qff n=2.", and why three starts leave the counter at 3.
  StartSegment(&out, kNotTranslatable, &open, &counter);
  out += "a";
  StartSegment(&out, kTranslatable, &open, &counter);
  out += "b";
  StartSegment(&out, kTranslatable, &open, &counter);
  EndSegment(&out, &open);
  EndSegment(&out, &open);
  EXPECT_EQ(out, ":qfn n=1.a:eqfn.:qff n=2.b:eqff.:qff n=3.:eqff.");
  EXPECT_EQ(counter, 3u);

  zev::test::ScratchDir dir;
  std::FILE* f = std::fopen((dir / "s").c_str(), "wb");
  // A fresh SegmentWriter on a file numbers its first segment 1.
  SegmentWriter writer{f};
  writer.Start(kTranslatable);
  std::fputs("x", f);
  writer.End();
  std::fclose(f);
  EXPECT_EQ(zev::test::ReadFile(dir / "s"), ":qff n=1.x:eqff.");
}

TEST(SegmentReader, KindAndNumberInEitherCase) {
  struct Case {
    std::string text;
    int kind;
    std::string digits;
  } cases[] = {
      {":qff n=5.text", kTranslatable, "5"},      {":QFF N=5.text", kTranslatable, "5"},
      {":qfn n=12.text", kNotTranslatable, "12"}, {":QFN N=12.text", kNotTranslatable, "12"},
      {":qfx n=3 s=1.text", kTranslatable, "3"},  {":QFF x=1 N=7 n=9.t", kTranslatable, "7"},
      {"no tag at all", kNoSegment, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SegmentKindAt(c.text, c.text.size()), c.kind) << c.text;
    std::size_t period = c.text.find('.');
    // The tag is cut just after its first period, so SegmentNumberDigits sees only the tag and
    // none of the text.
    std::string_view tag = std::string_view(c.text).substr(0, period + 1);
    EXPECT_EQ(SegmentNumberDigits(tag), c.digits) << c.text;
  }
  std::string two = ":qfn n=1.a:eqfn.:qff n=2.b:eqff.";
  // Position 10 is the ":" just after "a", where ":eqfn." begins. The kind reported there is that
  // of the segment opened before it, not translatable.
  EXPECT_EQ(SegmentKindAt(two, 10), kNotTranslatable);
  EXPECT_EQ(SegmentKindAt(two, two.find('b')), kTranslatable);
}

TEST(SegmentedText, LowerAndUpperCaseTagsReadTheSame) {
  // The period in "Hello." stays in the text, because only the first period after the attributes
  // ends a tag.
  std::vector<MarkedSegment> lower = ParseSegmentedText(":qfn n=1.A\n:eqfn.:qff n=5.Hello.:eqff.");
  std::vector<MarkedSegment> upper = ParseSegmentedText(":QFN N=1.A\n:EQFN.:QFF N=5.Hello.:EQFF.");
  ASSERT_EQ(lower.size(), 2u);
  ASSERT_EQ(upper.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(lower[i].kind, upper[i].kind);
    EXPECT_EQ(lower[i].number, upper[i].number);
    EXPECT_EQ(lower[i].text, upper[i].text);
  }
  EXPECT_EQ(lower[1].number, 5u);
  EXPECT_TRUE(lower[1].translatable());
  EXPECT_EQ(lower[1].text, "Hello.");
}

// Unsegmented text must be the same before and after a parse-and-format round trip. Text outside
// segments is kept. The ":qfa", ":none." and ":qfmark." tags vanish. Malformed ":qffx", ":qf" and
// a stray ":eqff." stay as text. An unclosed segment keeps its text, and a tag inside an open
// segment is kept as text.
TEST(SegmentedText, ParsingLosesNothing) {
  struct Case {
    std::string text;
    std::string unsegmented;
  } cases[] = {
      {":qfn n=1.:PANEL name=x.\n:eqfn.:qff n=2.Text: with a colon.\n:eqff.",
       ":PANEL name=x.\nText: with a colon.\n"},
      {"loose :qff n=1 JOIN=2.a:eqff. tail", "loose a tail"},
      {":qfa n=1.x:eqfa.:none.:qfmark.:qfx n=2 s=1.y:eqfx.", "xy"},
      {":qff n=1.never closed", "never closed"},
      {":qffx :qf :eqff. plain", ":qffx :qf :eqff. plain"},
      {":qff n=1.:qfn n=2. inside:eqff.", ":qfn n=2. inside"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnsegmentText(c.text), c.unsegmented) << c.text;
    std::vector<MarkedSegment> segments = ParseSegmentedText(c.text);
    std::string back = FormatSegmentedText(segments);
    EXPECT_EQ(UnsegmentText(back), c.unsegmented) << "written back: " << back;
  }
  std::vector<MarkedSegment> s = ParseSegmentedText(":qff n=1 JOIN=2.a:eqff.");
  ASSERT_EQ(s.size(), 1u);
  // The attributes keep their leading blank and every attribute, so formatting writes the same tag
  // back.
  EXPECT_EQ(s[0].attributes, " n=1 JOIN=2");
  EXPECT_EQ(FormatSegmentedText(s), ":qff n=1 JOIN=2.a:eqff.");
}

// The form that counts up the held digits must give exactly what the plain counter gives. At i =
// 98 and 99 the numbers carry from 99 to 100 (kinds qfn, then qff because 99 % 3 == 0). After the
// reset at i = 700 they carry from 99999 to 100000, both qfn.
TEST(SegmentWriter, NumbersCountedUpInPlaceAreTheNumbers) {
  std::string counted, formatted;
  int countedKind = kNoSegment, formattedKind = kNoSegment;
  std::uint32_t countedNumber = 0, formattedNumber = 0;
  SegmentNumberText held;
  for (int i = 0; i < 1200; ++i) {
    // Now and then the counter is set from outside, as an exported one may be.
    if (i == 700) countedNumber = formattedNumber = 99998;
    int kind = i % 3 == 0 ? kTranslatable : kNotTranslatable;
    StartSegment(&counted, kind, &countedKind, &countedNumber, &held);
    StartSegment(&formatted, kind, &formattedKind, &formattedNumber);
  }
  EXPECT_EQ(counted, formatted);
  EXPECT_NE(counted.find(":qfn n=99.:eqfn.:qff n=100."), std::string::npos);
  EXPECT_NE(counted.find(":qfn n=99999.:eqfn.:qfn n=100000."), std::string::npos);
}
