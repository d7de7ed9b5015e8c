// The import of vorxpg4: which parts of a catalogue become translatable
// segments and where message texts are cut, byte for byte.
#include <gtest/gtest.h>

#include "msgcat_support.h"

using namespace zev::test;

namespace {

// One scenario: catalogue is the source handed to the import, segmented the exact markup it must
// produce, and name labels a failure.
struct Case {
  const char* name;
  std::string catalogue;
  std::string segmented;
};

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Turns a small integer into a window handle value, so the slider calls recorded for an import can
// be matched against the handle passed in.
ZEVHWND Window(int n) {
  return reinterpret_cast<ZEVHWND>(static_cast<intptr_t>(n));
}

}  // namespace

TEST(Xpg4Import, LinesAndMessagesBecomeSegments) {
  // Keys, comments, directives and quotes go into qfn segments, message texts into qff segments
  // cut after sentence ends, and segment numbers rise by one through the file.
  const Case cases[] = {
      {"blank lines and keys without text are not translatable", "\n   \n1\n2   \n",
       ":qfn n=1.\n:eqfn.:qfn n=2.   \n:eqfn.:qfn n=3.1\n:eqfn.:qfn n=4.2   \n:eqfn."},
      {"a hash comment switches to key-colon mode: the key ends at the first colon",
       "# notes\nkey: First one. Second: two.\n",
       ":qfn n=1.# notes\n:eqfn.:qfn n=2.key: :eqfn.:qff n=3.First one. :eqff.:qff n=4.Second: "
       "two.\n:eqff."},
      {"a first key ending in a colon switches to key-colon mode too",
       "MSG1: One.\nMSG2 plain: text\n",
       ":qfn n=1.MSG1: :eqfn.:qff n=2.One.\n:eqff.:qfn n=3.MSG2 plain: :eqfn.:qff "
       "n=4.text\n:eqff."},
      {"the first comment fixes the comment character; later ones are messages",
       "$ comment\n# not a comment\n",
       ":qfn n=1.$ comment\n:eqfn.:qfn n=2.# :eqfn.:qff n=3.not a comment\n:eqff."},
      {"an exclamation mark after hash comments is a message, cut at its colon",
       "# c\n! not a comment: text\n",
       ":qfn n=1.# c\n:eqfn.:qfn n=2.! not a comment: :eqfn.:qff n=3.text\n:eqff."},
      {"preprocessor lines in any case set neither comment character nor key-colon mode",
       "#INCLUDE <a.h>\n#ifdef X\n#Endif\n$quote \"\n1 Note: \"kept\".\n",
       ":qfn n=1.#INCLUDE <a.h>\n:eqfn.:qfn n=2.#ifdef X\n:eqfn.:qfn n=3.#Endif\n:eqfn.:qfn "
       "n=4.$quote \"\n:eqfn.:qfn n=5.1 :eqfn.:qff n=6.Note: \"kept\".\n:eqff."},
      {"quoting: key and quotes are not translatable; an empty message has no text",
       "$quote \"\n1 \"Hello there.\"\n2 \"\"\n",
       ":qfn n=1.$quote \"\n:eqfn.:qfn n=2.1 \":eqfn.:qff n=3.Hello there.:eqff.:qfn n=4.\"\n"
       ":eqfn.:qfn n=5.2 \":eqfn.:qfn n=6.\"\n:eqfn."},
      {"a sentence end before the closing quote is no cut; $quote alone ends quoting",
       "$QUOTE '\n1 'One. Two. '\n$quote\n2 'Three.'\n",
       ":qfn n=1.$QUOTE '\n:eqfn.:qfn n=2.1 ':eqfn.:qff n=3.One. :eqff.:qff n=4.Two. "
       ":eqff.:qfn n=5.'\n:eqfn.:qfn n=6.$quote\n:eqfn.:qfn n=7.2 :eqfn.:qff n=8.'Three.'\n"
       ":eqff."},
      {"a continued message is cut at its sentence with a backslash line of its own",
       "1 First one. \\\nSecond one.\n",
       ":qfn n=1.1 :eqfn.:qff n=2.First one. :eqff.:qfn n=3.\\\n:eqfn.:qff n=4.Second "
       "one.\n:eqff."},
      {"a continued message with escaped line ends keeps them as line ends", "1 a\\n\\\nb. c\n",
       ":qfn n=1.1 :eqfn.:qff n=2.a\\n\nb. :eqff.:qff n=3.c\n:eqff."},
      {"escaped pairs do not continue a line", "1 a\\\\\n2 b\\\"\n",
       ":qfn n=1.1 :eqfn.:qff n=2.a\\\\\n:eqff.:qfn n=3.2 :eqfn.:qff n=4.b\\\"\n:eqff."},
      {"sentence ends: a bracket, an escaped line end, more than two blanks",
       "1 One (a.) Two?\\nThree!   Four.\n",
       ":qfn n=1.1 :eqfn.:qff n=2.One (a.) :eqff.:qff n=3.Two?\\n\n:eqff.:qff n=4.Three! "
       ":eqff.:qff n=5.  Four.\n:eqff."},
      {"an escaped tab after a sentence cuts before it; a period inside a word does not",
       "1 v1.2 ok.\\tNext\n", ":qfn n=1.1 :eqfn.:qff n=2.v1.2 ok.:eqff.:qff n=3.\\tNext\n:eqff."},
      {"block comments and line comments in key-colon mode",
       "! c\n/* one\ntwo */\n// line\n/* single */\n/x: slash message\n",
       ":qfn n=1.! c\n:eqfn.:qfn n=2./* one\n:eqfn.:qfn n=3.two */\n:eqfn.:qfn n=4.// "
       "line\n:eqfn.:qfn n=5./* single */\n:eqfn.:qfn n=6./x: :eqfn.:qff n=7.slash "
       "message\n:eqff."},
      {"a block comment on the first line, and a slash line outside key-colon mode",
       "/* head\n1 inside */\n// not first\n",
       ":qfn n=1./* head\n:eqfn.:qfn n=2.1 inside */\n:eqfn.:qfn n=3.// :eqfn.:qff n=4.not "
       "first\n:eqff."},
      {"a line that holds \"*/\" opens no block comment, even where it shares the \"*\"",
       "! c\n/*/ x\n1 Message.\n",
       ":qfn n=1.! c\n:eqfn.:qfn n=2./*/ x\n:eqfn.:qfn n=3.1 :eqfn.:qff n=4.Message.\n:eqff."},
      {"no line end at the end of the file", "1 Last. One",
       ":qfn n=1.1 :eqfn.:qff n=2.Last. :eqff.:qff n=3.One:eqff."},
  };
  Xpg4Host host;
  // One host serves every case; each import numbers its segments from 1 again.
  for (const Case& c : cases) EXPECT_EQ(host.Import(c.catalogue), c.segmented) << c.name;
}

TEST(Xpg4Import, LongTextsAreCutIntoPiecesOfAboutAThousandBytes) {
  Xpg4Host host;
  // Without sentence ends: at the first whitespace after position 1000.
  std::string words = std::string(1000, 'a') + " " + std::string(10, 'b') + " c d\n";
  EXPECT_EQ(
      TranslatableTexts(host.Import("1 " + words)),
      (std::vector<std::string>{std::string(1000, 'a') + " " + std::string(10, 'b'), " c d\n"}));

  // Escaped line ends: a new segment once more than 1000 bytes went out that way.
  std::string items = Repeat("abcdefghi\\n", 100) + "end\n";
  EXPECT_EQ(TranslatableTexts(host.Import("1 " + items)),
            (std::vector<std::string>{Repeat("abcdefghi\\n\n", 91),
                                      Repeat("abcdefghi\\n\n", 9) + "end\n"}));
}

// Double-byte sentence ends are chosen by the keyboard code page, not the ANSI one.
TEST(Xpg4Import, DoubleByteSentenceEndsOfTheKeyboardCodePage) {
  Xpg4Host host;
  std::string catalogue = Cp932("1 あ。（い！）う？え\n");
  {
    CodePages pages(932, 932);
    // A closing bracket (81 6A) belongs to the sentence before it.
    EXPECT_EQ(
        TranslatableTexts(host.Import(catalogue)),
        (std::vector<std::string>{Cp932("あ。"), Cp932("（い！）"), Cp932("う？"), Cp932("え\n")}));
  }
  {
    // With keyboard page 850 the double-byte marks are no sentence ends, so the whole text stays
    // one segment.
    CodePages pages(932, 850);
    EXPECT_EQ(TranslatableTexts(host.Import(catalogue)),
              std::vector<std::string>{Cp932("あ。（い！）う？え\n")});
  }
  {
    // The second byte of ソ (83 5C) is no backslash: no continuation.
    CodePages pages(932, 932);
    EXPECT_EQ(host.Import(Cp932("1 ソ\n2 b\n")),
              Cp932(":qfn n=1.1 :eqfn.:qff n=2.ソ\n:eqff.:qfn n=3.2 :eqfn.:qff n=4.b\n:eqff."));
  }
}

TEST(Xpg4Import, ProgressCountsContinuationLinesWhenTheyAreRead) {
  // 6 + 3 + 4 bytes.
  std::string catalogue = "1 a \\\n b\n2 c\n";
  {
    HostRecorder recorder;
    Xpg4Host host;
    // Window(3) is passed as the window handle; every recorded slider call must carry it.
    host.Import(catalogue, Window(3));
    std::vector<int> percents;
    for (const auto& s : recorder.sliders()) {
      EXPECT_EQ(s.window, Window(3));
      percents.push_back(s.percent);
    }
    // 0 at the start; 6 of 13 bytes is 46 percent after the first line; 9 of 13 is 69 once its
    // continuation is read; 13 of 13 is 100 after the last line; and 100 once more at the end.
    EXPECT_EQ(percents, (std::vector<int>{0, 46, 69, 100, 100}));
  }
  {
    HostRecorder recorder;
    Xpg4Host host;
    // Without a window no slider call is made at all.
    host.Import(catalogue, nullptr);
    EXPECT_TRUE(recorder.sliders().empty());
  }
}

TEST(Xpg4Import, TheSegmentCounterStartsAgainWithEachImport) {
  Xpg4Host host;
  auto* counter = static_cast<uint32_t*>(host.exit().Symbol("usSegNum"));
  ASSERT_NE(counter, nullptr);
  // The continued message gives four segments, as in the matching import case, and the counter
  // holds the last number written.
  host.Import("1 First one. \\\nSecond one.\n");
  EXPECT_EQ(*counter, 4u);
  host.Import("1 x\n");
  // The one-line message gives two segments, so 2 rather than 6 shows the count began again at
  // zero.
  EXPECT_EQ(*counter, 2u);
}

TEST(Xpg4Import, TheMessageFixtureSegmentsAsItsGoldenFile) {
  Xpg4Host host;
  // The fixture catalogue must segment to exactly its stored golden file.
  EXPECT_EQ(host.Import(DataFile("messages.msg")), DataFile("messages.seg"));
}
