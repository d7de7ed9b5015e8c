// Data, list and menu areas of display panels.
#include <gtest/gtest.h>

#include "uimsim_test_support.h"

namespace zev::uimsim::test {
namespace {

// Fields show as fill characters as long as their class: name 10, code 5 and text 30.
const char* kClasses =
    ":PNLGRP.\n:CLASS NAME=c10 BASETYPE='CHAR 10'.\n:ECLASS.\n"
    ":CLASS NAME=c5 BASETYPE='CHAR 5'.\n:ECLASS.\n:CLASS NAME=c30 BASETYPE='CHAR 30'.\n:ECLASS.\n"
    ":VAR NAME=name CLASS=c10.\n:VAR NAME=code CLASS=c5.\n:VAR NAME=text CLASS=c30.\n";

// The body rows of a panel without top separator: behind the title, up to
// the message line.
std::vector<std::string> Body(const std::string& body, int depth = 12, Panel* panel = nullptr) {
  // Without a top separator the title row is followed directly by the body, and the depth sets how
  // many rows the panel has.
  std::string source = std::string(kClasses) +
                       ":PANEL NAME=p TOPSEP=NONE DEPTH=" + std::to_string(depth) + ".T\n" + body +
                       ":EPANEL.\n:EPNLGRP.\n";
  std::vector<Panel> panels = FramedPanels(Render(source).image);
  // A count other than one gives an empty body, so the caller's comparison fails and shows what
  // was expected.
  if (panels.size() != 1) return {};
  if (panel != nullptr) *panel = panels[0];
  std::vector<std::string> texts = Texts(panels[0].main);
  // The first row (the title) and the last (the message line) are dropped; every panel here has at
  // least both.
  return std::vector<std::string>(texts.begin() + 1, texts.end() - 1);
}

TEST(DataArea, PromptsEndInLeadersBeforeTheirFields) {
  std::vector<std::string> body = Body(
      ":DATA DEPTH=6 BOTSEP=NONE COMPACT.\n:DATACOL WIDTH=20.\n:DATACOL WIDTH=10.\n"
      ":DATAI VAR=name USAGE=IN.Name\n:DATAI VAR=name USAGE=OUT.Name\n"
      ":DATAI VAR=code USAGE=IN.Seventeen letters\n:DATAI VAR=code.A prompt of twenty\n"
      ":DATAI VAR=code USAGE=INOUT.\n:EDATA.\n",
      8);
  // Prompts are filled with ". " leaders to the 20-column prompt width and end in '.' before an
  // input field or ':' before an output field. "Seventeen letters" and "A prompt of twenty" leave
  // no room for leaders, and an empty prompt shows leaders only. The sixth row is empty because
  // DEPTH=6 holds five items.
  EXPECT_EQ(body, (std::vector<std::string>{
                      " Name . . . . . . . .   __________", " Name . . . . . . . :   OOOOOOOOOO",
                      " Seventeen letters      _____", " A prompt of twenty :   OOOOO",
                      "    . . . . . . . . .   _____", ""}));
}

TEST(DataArea, GroupsChoicesAndTwoColumns) {
  std::vector<std::string> body = Body(
      ":DATA DEPTH=9 BOTSEP=NONE.\n:DATACOL WIDTH=14.\n:DATACOL WIDTH='*'.\n"
      ":DATAGRP COMPACT.Address\n:DATAI VAR=text.Street\n:DATAI VAR=code.Zip\n:EDATAGRP.\n"
      ":DATASLT TYPE=MULTI.Options\n:DATASLTC OPTION=1.First\n:DATASLTC OPTION=2.Second\n"
      ":DATASLTC OPTION=4.Fourth\n:EDATASLT.\n:EDATA.\n",
      11);
  // A non-compact area leaves a blank row before the group and before the choices. The group's
  // items are indented under "Address:", and option 4 follows a blank row.
  EXPECT_EQ(body, (std::vector<std::string>{
                      "", "Address:", "   Street . . :   OOOOOOOOOOOOOOOOOOOOOOOOOOOOOO",
                      "   Zip  . . . :   OOOOO", "", " Options  . . .   _ 1. First",
                      "                  _ 2. Second", "", "                  _ 4. Fourth"}));

  std::vector<std::string> halves = Body(
      ":DATA DEPTH=3 BOTSEP=NONE LAYOUT=2 COMPACT.\n:DATACOL WIDTH=10.\n:DATACOL WIDTH='*'.\n"
      ":DATAI VAR=code.One\n:DATAI VAR=code.Two\n:DATAI VAR=code.Three\n:DATAI VAR=code.Four\n"
      ":EDATA.\n",
      5);
  // LAYOUT=2 with a depth of three fills the first half top to bottom, One to Three, then puts
  // Four at the top of the second half.
  EXPECT_EQ(halves, (std::vector<std::string>{
                        " One  . . :   OOOOO                       Four . . :   OOOOO",
                        " Two  . . :   OOOOO", " Three  . :   OOOOO"}));
}

TEST(DataArea, TruthTableRowsThatHideItemsAreShownApart) {
  std::string source = std::string(kClasses) +
                       ":TT NAME=t CONDS='c1'.\n:TTROW VALUES='1'.\n:TTROW VALUES='0'.\n:ETT.\n"
                       ":PANEL NAME=p TOPSEP=NONE DEPTH=4.T\n"
                       ":DATA DEPTH=2 BOTSEP=NONE COMPACT.\n:DATACOL WIDTH=8.\n:DATACOL WIDTH=5.\n"
                       ":DATAI VAR=code.Always\n:DATAI VAR=code COND=c1.Maybe\n:EDATA.\n:EPANEL.\n";
  std::vector<Panel> panels = FramedPanels(Render(source).image);
  ASSERT_EQ(panels.size(), 1u);
  const Panel& panel = panels[0];
  // Row 0 is the title, centred at column 39 of the 80-column screen.
  EXPECT_EQ(Texts(panel.main),
            (std::vector<std::string>{std::string(39, ' ') + "T", " Always :   OOOOO",
                                      " Maybe  :   OOOOO", ""}));
  // The truth table allows c1 to be true or false, so the main part shows every item, including
  // Maybe.
  EXPECT_EQ(panel.main[1].mark, 'O');
  EXPECT_EQ(panel.main[2].mark, 'O');
  ASSERT_EQ(panel.second.size(), 1u);
  EXPECT_EQ(Trimmed(panel.second[0].text), " Always :   OOOOO");
  // The second part holds the row where Maybe is hidden, keeping its panel row number 2.
  EXPECT_EQ(panel.second[0].number, 2);
}

TEST(ListArea, ViewsHeadingsAndEntries) {
  std::string list =
      ":LIST DEPTH=7 SELECT=SINGLE.\n:TOPINST.Type options, press Enter.\n"
      ":LISTACT OPTION=2.2=Change\n:LISTACT OPTION=4.4=Delete\n"
      ":LISTCOL VAR=code USAGE=INOUT.Opt\n:LISTCOL VAR=name.'Order' 'Number'\n"
      ":LISTCOL VAR=text MAXWIDTH='*'.Description\n:LISTVIEW COLS='code name text'.\n:ELIST.\n";
  std::vector<std::string> body = Body(list, 9);
  // The two-line heading of the Order column puts "Order" above "Number". Since all entries fit,
  // the last row says Bottom at the right.
  EXPECT_EQ(body, (std::vector<std::string>{
                      " Type options, press Enter.", "   2=Change   4=Delete", "",
                      "                Order", "     Opt        Number                Description",
                      "  . _____     OOOOOOOOOO     OOOOOOOOOOOOOOOOOOOOOOOOOOOOOO",
                      std::string(73, ' ') + "Bottom"}));
}

TEST(ListArea, LayoutThreeRepeatsTheEntryThreeTimes) {
  std::vector<std::string> body = Body(
      ":LIST DEPTH=3 BOTSEP=NONE.\n:LISTCOL VAR=code.Code\n:LISTCOL VAR=name.Name\n"
      ":LISTVIEW COLS='code name' LAYOUT=3.\n:ELIST.\n",
      5);
  // With DEPTH=3 one row holds the headings, one the entries, and one Bottom.
  ASSERT_EQ(body.size(), 3u);
  // Entries of 24 columns, three blanks apart: at columns 2, 29 and 56.
  EXPECT_EQ(body[0], "  Code         Name          Code         Name          Code         Name");
  EXPECT_EQ(body[1],
            "  OOOOO     OOOOOOOOOO       OOOOO     OOOOOOOOOO       OOOOO     OOOOOOOOOO");
  EXPECT_EQ(body[2], std::string(73, ' ') + "Bottom");
}

TEST(ListArea, OverflowGoesToTheSecondPartUnderMore) {
  Panel panel;
  std::vector<std::string> body =
      Body(":LIST DEPTH=4.\n:LISTCOL VAR=code.'A' 'B' 'C' 'D' 'E'\n:LISTVIEW COLS=code.\n:ELIST.\n",
           6, &panel);
  // Five heading lines need more than the four rows: three stay in the main part, and the last row
  // says More... and carries the mark 'O'.
  EXPECT_EQ(body, (std::vector<std::string>{"    A", "    B", "    C",
                                            std::string(72, ' ') + "More..."}));
  EXPECT_EQ(panel.main[3].mark, 'O');
  // What did not fit, the headings D and E and the entry row, moves to the second part.
  EXPECT_EQ(Texts(panel.second), (std::vector<std::string>{"    D", "    E", "  OOOOO"}));
}

TEST(ListArea, WithoutViewsNoHeadingsAndNoEntries) {
  std::vector<std::string> body = Body(":LIST DEPTH=3.\n:LISTCOL VAR=code.Code\n:ELIST.\n", 5);
  // Without a LISTVIEW, neither headings nor entries appear; the rows stay empty above Bottom.
  EXPECT_EQ(body, (std::vector<std::string>{"", "", std::string(73, ' ') + "Bottom"}));
}

TEST(MenuArea, OptionsGapsAndTheOptionField) {
  std::vector<std::string> body = Body(
      ":MENU DEPTH=11.\n:TOPINST.Select one of the following:\n:MENUGRP.Work\n"
      ":MENUI OPTION=1.One\n:MENUI OPTION=2.Two\n:EMENUGRP.\n:MENUI OPTION=10.Ten\n:EMENU.\n"
      ":OPTLINE.\n",
      15);
  // The group title is indented, options are right-aligned so that 1., 2. and 10. line up, and a
  // blank row separates the group from option 10. Empty rows fill DEPTH=11, and the option line's
  // field comes last.
  EXPECT_EQ(body, (std::vector<std::string>{" Select one of the following:", "", "   Work",
                                            "      1. One", "      2. Two", "", "     10. Ten", "",
                                            "", "", "", "", "     __"}));
}

}  // namespace
}  // namespace zev::uimsim::test
