// Help modules and the info areas of panels.
#include <gtest/gtest.h>

#include "uimsim_test_support.h"

namespace zev::uimsim::test {
namespace {

// The attributes are appended straight after the name, so they need their own leading blank, as in
// " WIDTH=60 DEPTH=10". Exactly one framed panel is expected; when none is found the failure is
// recorded and a default Panel comes back.
Panel Help(const std::string& body, const std::string& attributes = "") {
  std::vector<Panel> panels = FramedPanels(
      Render(":HELP NAME=h" + attributes + ".Help title\n" + body + ":EHELP.\n").image);
  EXPECT_EQ(panels.size(), 1u);
  return panels.empty() ? Panel() : panels.front();
}

// The body rows of a help module: behind the title and its blank line, up to
// the indicator line.
std::vector<std::string> Body(const Panel& p) {
  // This drops two rows at the front (title and blank) and four at the back (indicator, two key
  // rows, message), matching the 26-row layout checked in FrameOfAHelpModule. It therefore assumes
  // at least six rows.
  std::vector<std::string> texts = Texts(p.main);
  std::vector<std::string> body(texts.begin() + 2, texts.end() - 4);
  while (!body.empty() && body.back().empty()) body.pop_back();
  return body;
}

TEST(Help, FrameOfAHelpModule) {
  Panel p = Help(":P.Text\n");
  // NAME=h appears upper-cased in the marker, followed by the default 80 columns and 24 rows.
  EXPECT_EQ(p.marker, "*@SHELP: H                                1 80 24 0");
  ASSERT_EQ(p.main.size(), 26u);  // title, blank, 20 body rows, indicator, two keys, message
  // The title is centred: (80 - 10) / 2 = 35 blanks before the ten characters of "Help title".
  EXPECT_EQ(Trimmed(p.main[0].text), std::string(35, ' ') + "Help title");
  EXPECT_EQ(Trimmed(p.main[22].text), std::string(73, ' ') + "Bottom");
  EXPECT_EQ(Trimmed(p.main[23].text), " F3=Exit help   F10=Move to top   F11=Questra   F12=Cancel");
  EXPECT_EQ(Trimmed(p.main[24].text), " F13=Zerudadivar Idovezaro        F14=Print help");
  // With DEPTH=10 the key rows move to rows 9 and 10, and the narrower window shows a different
  // key set ending in F24=More keys.
  Panel narrow = Help("", " WIDTH=60 DEPTH=10");
  EXPECT_EQ(Trimmed(narrow.main[9].text), " F3=Exit help     F10=Move to top");
  EXPECT_EQ(Trimmed(narrow.main[10].text), " F11=Questra   F24=More keys");
  // A module with no title gets a placeholder, also centred: (80 - 24) / 2 = 28 blanks.
  EXPECT_EQ(Trimmed(FramedPanels(Render(":HELP NAME=u.\n:EHELP.\n").image)[0].main[0].text),
            std::string(28, ' ') + "---Unknown Help Title---");
}

TEST(Help, ParagraphsWrapBetweenColumnsFiveAndSeventyTwo) {
  std::string words;
  for (int i = 0; i < 40; ++i) words += "word" + std::to_string(i) + " ";
  Panel p = Help(":P.\n" + words + "\n:P.\n:P.Second\n");
  std::vector<std::string> body = Body(p);
  ASSERT_GE(body.size(), 6u);
  std::size_t widest = 0;
  for (const std::string& line : body) {
    if (line.empty()) continue;
    // Every text row starts at column 5 and has at most 73 characters. The widest row must exceed
    // 68, so wrapping fills the line instead of breaking early.
    EXPECT_EQ(line.find_first_not_of(' '), 5u) << line;
    EXPECT_LE(line.size(), 73u) << line;
    widest = std::max(widest, line.size());
  }
  EXPECT_GT(widest, 68u);
  // Two blank texts in a row give one blank line.
  EXPECT_EQ(body[body.size() - 2], "");
  EXPECT_EQ(body.back(), "     Second");
}

TEST(Help, LongTextScrollsIntoTheSecondPart) {
  std::string body;
  for (int i = 1; i <= 15; ++i) body += ":P.Line " + std::to_string(i) + "\n";
  Panel p = Help(body);
  // Fifteen paragraphs with blank lines between them need more than the 20 body rows, so the
  // indicator row shows "More..." at column 72 instead of "Bottom".
  EXPECT_EQ(Trimmed(p.main[22].text), std::string(72, ' ') + "More...");
  EXPECT_EQ(p.main[21].mark, 'O');  // the last visible row
  // The rows that do not fit go to the second part, whose last row holds the final paragraph.
  ASSERT_FALSE(p.second.empty());
  EXPECT_EQ(Trimmed(p.second.back().text), "     Line 15");
  EXPECT_EQ(p.second.back().mark, 'O');
}

TEST(Help, ListsNumberLetterAndBulletTheirItems) {
  std::string inner;
  for (int i = 0; i < 27; ++i) inner += ":LI.item\n";
  // DEPTH=40 lets all 28 rows fit. The inner items run a to z and the 27th starts again at a,
  // while the outer number stands at column 7 and the inner letters at column 13.
  Panel p = Help(":OL COMPACT.\n:LI.outer\n:OL COMPACT.\n" + inner + ":EOL.\n:EOL.\n", " DEPTH=40");
  std::vector<std::string> body = Body(p);
  ASSERT_EQ(body.size(), 28u);  // the outer item and 27 inner items
  EXPECT_EQ(body[0], "       1.  outer");
  EXPECT_EQ(body[1], "             a.  item");
  EXPECT_EQ(body[26], "             z.  item");
  EXPECT_EQ(body[27], "             a.  item");

  // The bullet depends on the nesting depth (o, -, --), and each level starts four columns further
  // right: columns 6, 10 and 14.
  Panel bullets = Help(
      ":UL COMPACT.\n:LI.one\n:UL COMPACT.\n:LI.two\n:UL COMPACT.\n:LI.three\n"
      ":EUL.\n:EUL.\n:EUL.\n");
  EXPECT_EQ(Body(bullets), (std::vector<std::string>{"      o  one", "          -  two",
                                                     "              -- three"}));
}

TEST(Help, DefinitionListsIndentTheirDescriptions) {
  Panel p = Help(
      ":DL.\n:DT.abc\n:DD.A description long enough to be wrapped onto a second line "
      "of the help window.\n:EDL.\n");
  std::vector<std::string> body = Body(p);
  ASSERT_EQ(body.size(), 2u);  // the blank lines of :DL and :DD are one with the title's
  EXPECT_EQ(body[0], "     abc         A description long enough to be wrapped onto a second");
  EXPECT_EQ(body[1], "                 line of the help window.");
  EXPECT_EQ(p.main[2].line, 3);  // the term's source line
}

TEST(Help, PreformattedLinesKeepTheirBlanksAndLongOnesAreErrors) {
  // Example lines keep their own leading blanks behind a nine-column offset, so two blanks become
  // eleven. The 90-character line is split into 71 + 19, filling 9 + 71 = 80 columns, and both of
  // its rows (main[4] and main[5]) are marked 'E'.
  Panel p = Help(":XMP.\n  CALL PGM\n\n" + std::string(90, 'x') + "\n:EXMP.\n:P.After\n");
  std::vector<std::string> body = Body(p);
  ASSERT_GE(body.size(), 6u);
  EXPECT_EQ(body[0], "           CALL PGM");
  EXPECT_EQ(body[1], "");
  EXPECT_EQ(body[2], "         " + std::string(71, 'x'));
  EXPECT_EQ(body[3], "         " + std::string(19, 'x'));
  EXPECT_EQ(p.main[4].mark, 'E');
  EXPECT_EQ(p.main[5].mark, 'E');
  EXPECT_EQ(body.back(), "     After");  // the margins come back after the example
}

TEST(Help, HeadingsNotesFiguresAndParameterLists) {
  Panel p = Help(
      ":H1.Centred\n:H3.Heading three\n:NOTE.A note\n:ENOTE.\n"
      ":FIG.\n fig line\n:FIGCAP.Caption\n:EFIG.\n"
      ":PARML.\n:PT.*ALL\n:PD.Everything.\n:EPARML.\n",
      " DEPTH=40");
  // The H1 heading is centred: (80 - 7) / 2 = 36. The note and the figure are each closed by a
  // 79-dash rule from column 1, and the figure line gains one more leading blank.
  EXPECT_EQ(Body(p), (std::vector<std::string>{std::string(36, ' ') + "Centred", "",
                                               " Heading three", "", "         Note:  A note",
                                               " " + std::string(79, '-'), "", "  fig line", "",
                                               " Figure:  Caption", " " + std::string(79, '-'), "",
                                               "     *ALL", "         Everything."}));
}

TEST(Help, InfoAreasOfPanels) {
  // The scrolling area shows the text up to "more" and then its "More..." indicator, and the two
  // remaining rows go to the second part. The '*' area takes the rows that are left, with its
  // rule, and the empty trace shows the row count passes the check.
  Rendered r = Render(
      ":PANEL NAME=p DEPTH=10 TOPSEP=NONE.T\n:INFO DEPTH=5 SCROLL=YES.\n:P.Info text\n"
      ":P.more\n:P.and more\n:EINFO.\n:INFO DEPTH='*' BOTSEP=RULE.\n:P.Rest\n:EINFO.\n:EPANEL.\n",
      Checked());
  std::vector<Panel> panels = FramedPanels(r.image);
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(Texts(panels[0].main),
            (std::vector<std::string>{std::string(39, ' ') + "T", "", " Info text", "", " more",
                                      std::string(72, ' ') + "More...", "", " Rest",
                                      std::string(79, '-'), ""}));
  EXPECT_EQ(panels[0].second.size(), 2u);
  EXPECT_EQ(r.trace, "");
}

}  // namespace
}  // namespace zev::uimsim::test
