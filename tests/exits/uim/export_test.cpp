// The export rewrite: the translated file made ready for the UIM compiler.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "uim_test_support.h"

using zev::test::ExportText;
using zev::test::UimData;

namespace {

TEST(ExportRewrite, TranslatedPanelGroupGolden) {
  // The golden pair covers a whole translated panel group against the file the exit must hand to
  // the compiler.
  EXPECT_EQ(ExportText(UimData("orders.translated.uim")), UimData("orders.exported.uim"));
}

TEST(ExportRewrite, LineByLine) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"5 &YUAN. or &yuan.\n", "5 \x80 or \x80\n"},
      {".Starts with a period\n", " .Starts with a period\n"},
      {".* comment\n", ".* comment\n"},
      {".IM ORDCOMMON\n", ".IM ORDCOMMON\n"},
      {".IMPORTANT\n", " .IMPORTANT\n"},
      {"//JOB line\n", " //JOB line\n"},
      {"  .indented\n", "  .indented\n"},
      {"text   \t\r\n", "text\n"},
      {"no line end  ", "no line end"},
      {"\n\n", "\n\n"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExportText(c.in), c.out) << c.in;
}

TEST(ExportRewrite, LongSynonymListsAreSplitBelowEightyCharacters) {
  std::string prefix = " :ischsyn name='order'.";
  std::string words;
  // Words are added until the list passes 100 characters, so one line of prefix plus words cannot
  // stay under 80.
  for (int i = 0; words.size() < 100; ++i) words += (i ? " w" : "w") + std::to_string(i);
  std::string out = ExportText(prefix + words + "   \n");
  std::string rejoined;
  std::size_t lines = 0;
  for (std::size_t at = 0; at < out.size();) {
    std::size_t end = out.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    std::string line = out.substr(at, end - at);
    // Each output line plus its line end must stay under 80, repeat the whole prefix, and put the
    // words back together in order.
    EXPECT_LT(line.size() + 1, 80u) << line;
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    rejoined += (lines ? " " : "") + line.substr(prefix.size());
    ++lines;
    at = end + 1;
  }
  EXPECT_GE(lines, 2u);
  EXPECT_EQ(rejoined, words);

  // The prefix has 18 characters, plus 61 words' worth of x and the line end, for exactly 80.
  std::string exactly80 = ":ISCHSYN NAME='a'." + std::string(61, 'x') + "\n";
  ASSERT_EQ(exactly80.size(), 80u);
  EXPECT_EQ(ExportText(exactly80), exactly80) << "80 with its line end is not longer than 80";
  // Without the closing period there is no synonym list to split, so the line passes unchanged.
  std::string noPeriod = ":ISCHSYN NAME " + std::string(90, 'x') + "\n";
  EXPECT_EQ(ExportText(noPeriod), noPeriod);
  EXPECT_EQ(ExportText(":ISCHSYN NAME='a'." + std::string(90, 'y') + "\n"),
            ":ISCHSYN NAME='a'." + std::string(90, 'y') + "\n")
      << "a word too long for any line still follows the prefix";
}

TEST(ExportRewrite, LongLinesLoseNothingAtPieceBoundaries) {
  std::string words;
  // 2000 "word " make 10000 bytes spanning several pieces. Only the final trailing blank is cut.
  for (int i = 0; i < 2000; ++i) words += "word ";
  EXPECT_EQ(ExportText(words + "\n"), words.substr(0, words.size() - 1) + "\n");
  // Text that looks like a control line after a boundary is not protected.
  std::string head(4095, 'a');
  // After 4095 bytes a new piece begins with ".b" or "//c" in mid-line. That text must not get the
  // blank that protects real line starts.
  EXPECT_EQ(ExportText(head + ".b\n" + head + "//c\n"), head + ".b\n" + head + "//c\n");
  // A synonym list merged beyond the line buffer is still split whole.
  std::string prefix = ":ISCHSYN NAME='a'.";
  std::string many;
  // 1500 synonyms make a list longer than the line buffer, yet every split line keeps the prefix
  // and the words rejoin exactly.
  for (int i = 0; i < 1500; ++i) many += " syn" + std::to_string(i);
  std::string out = ExportText(prefix + many.substr(1) + "\n");
  std::string rejoined;
  for (std::size_t at = 0; at < out.size();) {
    std::size_t end = out.find('\n', at);
    std::string line = out.substr(at, end - at);
    ASSERT_LT(line.size(), 80u);
    ASSERT_EQ(line.rfind(prefix, 0), 0u);
    rejoined += " " + line.substr(prefix.size());
    at = end + 1;
  }
  EXPECT_EQ(rejoined, many);
}

}  // namespace
