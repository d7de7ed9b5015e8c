// The export of vorxpg4: line continuations for translations that span
// lines, and escapes that keep the translations intact through the compiler.
#include <gtest/gtest.h>

#include "msgcat_support.h"

using namespace zev::test;

namespace {

// One scenario: target is the segmented file handed to the export, expected is the exact catalogue
// text it must write, and name labels a failed expectation.
struct Case {
  const char* name;
  std::string target;
  std::string expected;
};

}  // namespace

// A line that ends inside a translatable segment while its message goes on gets a blank and a
// backslash before the line feed, so Hallo, line feed, Welt becomes Hallo, blank, backslash, line
// feed, Welt; the message's last line keeps its plain line feed.
TEST(Xpg4Export, TranslationsOverSeveralLinesGetContinuations) {
  // In the carriage-return case the continued line loses its carriage return, while the last line
  // of the message keeps it.
  const Case cases[] = {
      {"a blank and a backslash after a word", ":qfn n=1.1 :eqfn.:qff n=2.Hallo\nWelt\n:eqff.",
       ":qfn n=1.1 :eqfn.:qff n=2.Hallo \\\nWelt\n:eqff."},
      {"only the backslash after whitespace or an escaped line end",
       ":qfn n=1.1 :eqfn.:qff n=2.Eins\\n\nZwei \nDrei\n:eqff.",
       ":qfn n=1.1 :eqfn.:qff n=2.Eins\\n\\\nZwei \\\nDrei\n:eqff."},
      {"a carriage return goes with the line feed", ":qfn n=1.1 :eqfn.:qff n=2.A\r\nB\r\n:eqff.",
       ":qfn n=1.1 :eqfn.:qff n=2.A \\\nB\r\n:eqff."},
      {"an empty line and a one-character line", ":qfn n=1.1 :eqfn.:qff n=2.A\n\nx\nB\n:eqff.",
       ":qfn n=1.1 :eqfn.:qff n=2.A \\\n\\\nx \\\nB\n:eqff."},
      {"a new translatable segment on the next line continues the message",
       ":qfn n=1.1 :eqfn.:qff n=2.A.\\n\n:eqff.:qff n=3.B\n:eqff.",
       ":qfn n=1.1 :eqfn.:qff n=2.A.\\n\\\n:eqff.:qff n=3.B\n:eqff."},
      {"not-translatable lines and the end of a message stay as they are",
       ":qfn n=1.1 :eqfn.:qff n=2.A\n:eqff.:qfn n=3.2 x\n:eqfn.:qfn n=4.3\n:eqfn.",
       ":qfn n=1.1 :eqfn.:qff n=2.A\n:eqff.:qfn n=3.2 x\n:eqfn.:qfn n=4.3\n:eqfn."},
      {"upper-case tags read the same",
       ":QFN N=1.1 :EQFN.:QFF N=2.Hallo\nWelt\n:EQFF.:QFN N=3.2\n:EQFN.",
       ":QFN N=1.1 :EQFN.:QFF N=2.Hallo \\\nWelt\n:EQFF.:QFN N=3.2\n:EQFN."},
      {"a line end before the closing quote continues a quoted message",
       ":qfn n=1.$quote \"\n:eqfn.:qfn n=2.1 \":eqfn.:qff n=3.Hallo\n:eqff.:qfn n=4.\"\n:eqfn.",
       ":qfn n=1.$quote \"\n:eqfn.:qfn n=2.1 \":eqfn.:qff n=3.Hallo \\\n:eqff.:qfn n=4.\"\n"
       ":eqfn."},
      {"without quoting that line end ends the message",
       ":qfn n=1.1 \":eqfn.:qff n=2.Hallo\n:eqff.:qfn n=3.\"\n:eqfn.",
       ":qfn n=1.1 \":eqfn.:qff n=2.Hallo\n:eqff.:qfn n=3.\"\n:eqfn."},
      {"a segment the host joined on: the message goes on when more text follows",
       ":qfn n=1.1 :eqfn.:qff n=2.Eins\n:eqff.:qff n=3 JOIN=2.zwei\n:eqff.:qff n=4.drei\n"
       ":eqff.:qfn n=5.2\n:eqfn.",
       ":qfn n=1.1 :eqfn.:qff n=2.Eins \\\n:eqff.:qff n=3 JOIN=2.zwei \\\n:eqff.:qff "
       "n=4.drei\n:eqff.:qfn n=5.2\n:eqfn."},
      {"a segment the host joined on: the message ends when the next segment is not "
       "translatable",
       ":qfn n=1.1 :eqfn.:qff n=2.Eins\n:eqff.:qff n=3 JOIN=2.zwei\n:eqff.:qfn n=4.2\n:eqfn.",
       ":qfn n=1.1 :eqfn.:qff n=2.Eins\n:eqff.:qff n=3 JOIN=2.zwei\n:eqff.:qfn n=4.2\n:eqfn."},
  };
  Xpg4Host host;
  // The target is passed as its own source too, so every escape it holds counts as present in the
  // source and only continuations change the text.
  for (const Case& c : cases) EXPECT_EQ(host.Export(c.target, c.target), c.expected) << c.name;

  // The lines of a joined segment, and those the export looks ahead to, lie
  // across the end of the reader's first 64 KB block at one of these shifts;
  // more lines after them fill the next block.
  const Case& joined = cases[9];
  // Each comment line is 100 bytes, the dollar and blank, 97 letters and the line feed, so 654 of
  // them fill 65400 bytes.
  std::string lines;
  for (int i = 0; i < 654; ++i) lines += "$ " + std::string(97, 'c') + "\n";
  // Twenty shifts from 0 to 152 put the joined case at byte 65401 to 65553 of the file, on both
  // sides of the 65536-byte block end.
  for (std::size_t shift = 0; shift < 160; shift += 8) {
    std::string before = lines + std::string(shift, 'p') + "\n";
    // The two trailing copies add 130800 bytes, more than a whole further block.
    std::string target = before + joined.target + "\n" + lines + lines;
    // Everything before and after the joined case must come out unchanged; only its own lines get
    // continuations.
    EXPECT_TRUE(host.Export(target, target) == before + joined.expected + "\n" + lines + lines)
        << "shifted by " << shift;
  }
}

TEST(Xpg4Export, QuoteCharactersInTranslationsAreEscaped) {
  // Once a quote directive names a quote character, unescaped occurrences of it in translated text
  // get a backslash; in the second case a message before any directive and one after a bare $quote
  // keep their apostrophes.
  const Case cases[] = {
      {"typed quotes get a backslash, escaped ones stay",
       ":qfn n=1.$quote \"\n:eqfn.:qfn n=2.1 \":eqfn.:qff n=3.Say \"hi\" and \\\"bye\\\"."
       ":eqff.:qfn n=4.\"\n:eqfn.",
       ":qfn n=1.$quote \"\n:eqfn.:qfn n=2.1 \":eqfn.:qff n=3.Say \\\"hi\\\" and \\\"bye\\\"."
       ":eqff.:qfn n=4.\"\n:eqfn."},
      {"a quote directive after an unquoted message counts",
       ":qfn n=1.1 :eqfn.:qff n=2.a'\n:eqff.:qfn n=3.$$QUOTE '\n:eqfn.:qfn n=4.2 ':eqfn.:qff "
       "n=5.it's:eqff.:qfn n=6.'\n:eqfn.:qfn n=7.$quote\n:eqfn.:qfn n=8.3 :eqfn.:qff "
       "n=9.it's\n:eqff.",
       ":qfn n=1.1 :eqfn.:qff n=2.a'\n:eqff.:qfn n=3.$$QUOTE '\n:eqfn.:qfn n=4.2 ':eqfn.:qff "
       "n=5.it\\'s:eqff.:qfn n=6.'\n:eqfn.:qfn n=7.$quote\n:eqfn.:qfn n=8.3 :eqfn.:qff "
       "n=9.it's\n:eqff."},
      {"a quote on a translator's second line is escaped too",
       ":qfn n=1.$quote \"\n:eqfn.:qfn n=2.1 \":eqfn.:qff n=3.A\n\"B\":eqff.:qfn n=4.\"\n:eqfn.",
       ":qfn n=1.$quote \"\n:eqfn.:qfn n=2.1 \":eqfn.:qff n=3.A \\\n\\\"B\\\":eqff.:qfn "
       "n=4.\"\n:eqfn."},
  };
  Xpg4Host host;
  for (const Case& c : cases) EXPECT_EQ(host.Export(c.target, c.target), c.expected) << c.name;
}

TEST(Xpg4Export, BackslashesStandForThemselvesUnlessTheSourceSegmentHadTheEscape) {
  // The source has \q only in segment 2 and \w only in segment 4, so an unknown escape is kept
  // only where the same segment of the source had it.
  std::string source =
      ":qfn n=1.1 :eqfn.:qff n=2.Source \\q here.\n:eqff.:qfn n=3.2 :eqfn.:qff n=4.\\w\n:eqff.";
  std::string target =
      ":qfn n=1.1 :eqfn.:qff n=2.\\q \\w \\x4F \\xZ \\101 \\t \\' \\\\ \\\" \\ end.\n:eqff."
      ":qfn n=3.2 :eqfn.:qff n=4.\\w \\q\n:eqff.";
  // Traced: segment 2 keeps \q, doubles the backslash of \w, of \xZ and the lone one before the
  // blank, and keeps the hex, octal and named escapes; segment 4 keeps \w and doubles \q.
  std::string expected =
      ":qfn n=1.1 :eqfn.:qff n=2.\\q \\\\w \\x4F \\\\xZ \\101 \\t \\' \\\\ \\\" \\\\ end.\n:eqff."
      ":qfn n=3.2 :eqfn.:qff n=4.\\w \\\\q\n:eqff.";
  Xpg4Host host;
  EXPECT_EQ(host.Export(target, source), expected);
  // Not-translatable text is never touched.
  std::string notTranslatable = ":qfn n=1.$ \\q \"x\"\n:eqfn.";
  EXPECT_EQ(host.Export(notTranslatable, notTranslatable), notTranslatable);
}

TEST(Xpg4Export, DoubleByteCharactersArePassedWhole) {
  // ANSI and keyboard code pages are both 932 while the host below exports, so lead and trail
  // bytes are read as one character.
  CodePages pages(932, 932);
  Xpg4Host host;
  // 表 ends in 5C, which is no backslash; after a double-byte character no
  // blank comes before the continuation; 88 9F is one character whose second
  // byte could lead one, so the x after it is single-byte and gets its blank.
  std::string target =
      Cp932(":qfn n=1.1 :eqfn.:qff n=2.表q あ\nい") + "\x88\x9Fx\n" + Cp932("う\n:eqff.");
  // In the expected text あ gets only a backslash before its line feed, while the single-byte x
  // gets a blank first.
  std::string expected =
      Cp932(":qfn n=1.1 :eqfn.:qff n=2.表q あ\\\nい") + "\x88\x9Fx \\\n" + Cp932("う\n:eqff.");
  EXPECT_EQ(host.Export(target, target), expected);
}
