// Display and print panels: geometry, title, top separator, function keys,
// truth-table variants, command lines, imbeds and the row-count check.
#include <gtest/gtest.h>

#include "uimsim_test_support.h"

namespace zev::uimsim::test {
namespace {

// The whole image is printed when the panel count is not exactly one, and a default Panel is
// returned if none is found.
Panel OnlyPanel(const Rendered& rendered) {
  std::vector<Panel> panels = FramedPanels(rendered.image);
  EXPECT_EQ(panels.size(), 1u) << rendered.image;
  return panels.empty() ? Panel() : panels.front();
}

TEST(Panel, DefaultsToTwentyFourRowsOfEightyColumns) {
  Rendered r = Render(":PNLGRP.\n:PANEL NAME=small.Title\n:EPANEL.\n", Checked());
  Panel p = OnlyPanel(r);
  // The name is upper-cased, followed by the default width of 80 and depth of 24.
  EXPECT_EQ(p.marker, "*@SPANEL: SMALL                            1 80 24 0");
  ASSERT_EQ(p.main.size(), 24u);
  EXPECT_EQ(Trimmed(p.main[0].text), std::string(37, ' ') + "Title");
  EXPECT_EQ(p.main[0].line, 2);  // the source line of the title
  // No TOPSEP: the system name at column 61 of an 80-column screen.
  EXPECT_EQ(p.main[1].text.substr(61, 18), "System: xxxxxxxxxx");
  EXPECT_EQ(p.main[1].line, 0);
  EXPECT_TRUE(p.second.empty());
  EXPECT_EQ(r.trace, "");
}

TEST(Panel, TitlesLongerThanTheScreenAreCutAndMarked) {
  // 78 characters fit with one blank on each side and are marked 'N'. 79 characters are cut to 74
  // plus "...u", still 80 columns in total, and the row is marked 'E'.
  const std::string fits(78, 't'), longer(79, 'u');
  Panel a = OnlyPanel(Render(":PNLGRP.\n:PANEL NAME=a TOPSEP=NONE.\n" + fits + "\n:EPANEL.\n"));
  EXPECT_EQ(a.main[0].mark, 'N');
  EXPECT_EQ(a.main[0].text, " " + fits + " ");  // centred: from column (80 - 78) / 2
  Panel b = OnlyPanel(Render(":PNLGRP.\n:PANEL NAME=b TOPSEP=NONE.\n" + longer + "\n:EPANEL.\n"));
  EXPECT_EQ(b.main[0].mark, 'E');
  EXPECT_EQ(b.main[0].text, " " + std::string(74, 'u') + "...u ");
}

TEST(Panel, TopSeparatorForms) {
  struct Case {
    const char* topsep;
    std::string row2;
  } cases[] = {
      {"TOPSEP=SPACE", ""},
      {"TOPSEP=RULE", " " + std::string(38, '-')},
      {"TOPSEP=DATETIME", std::string(21, ' ') + "OO/OO/OO  OO:OO:OO"},
      {"TOPSEP=SYSNAM", std::string(21, ' ') + "System: xxxxxxxxxx"},
  };
  for (const Case& c : cases) {
    Panel p = OnlyPanel(
        Render(std::string(":PANEL NAME=t WIDTH=40 DEPTH=6 ") + c.topsep + ".Title\n:EPANEL.\n"));
    EXPECT_EQ(Trimmed(p.main[1].text), c.row2) << c.topsep;
    if (std::string(c.topsep) == "TOPSEP=DATETIME") {
      EXPECT_EQ(p.main[0].text.substr(29, 10), "xxxxxxxxxx");
    }
  }
  // With TOPSEP=NONE and DEPTH=3, the title row is followed by two empty rows.
  Panel none = OnlyPanel(Render(":PANEL NAME=n DEPTH=3 TOPSEP=NONE.Title\n:EPANEL.\n"));
  EXPECT_EQ(Texts(none.main), (std::vector<std::string>{std::string(37, ' ') + "Title", "", ""}));
}

TEST(Panel, KeysThatFillMoreThanOneLineTakeTwoRows) {
  std::string keys =
      ":PNLGRP.\n:KEYL NAME=k.\n"
      ":KEYI KEY=F3.F3=Exit\n:KEYI KEY=F4.F4=Prompt\n:KEYI KEY=F5.F5=Refresh\n"
      ":KEYI KEY=F6.F6=Create a new object of this kind\n:KEYI KEY=F9.F9=Retrieve\n"
      ":KEYI KEY=F11.F11=Display names only\n:KEYI KEY=F12.F12=Cancel\n:EKEYL.\n";
  Panel p = OnlyPanel(Render(keys + ":PANEL NAME=p KEYL=k.Title\n:EPANEL.\n"));
  ASSERT_EQ(p.main.size(), 24u);
  EXPECT_EQ(Trimmed(p.main[21].text),
            " F3=Exit       F4=Prompt   F5=Refresh   F6=Create a new object of this kind");
  EXPECT_EQ(Trimmed(p.main[22].text), " F9=Retrieve   F11=Display names only   F12=Cancel");
  EXPECT_EQ(Trimmed(p.main[23].text), "");  // the message line
  EXPECT_EQ(p.main[21].line, 3);
}

TEST(Panel, KeysAlignInColumnsOnTwoLines) {
  std::string source =
      ":KEYL NAME=k.\n:KEYI KEY=F3.F3=Exit\n:KEYI KEY=F5.F5=Refresh\n:KEYI KEY=F12.F12=Cancel\n"
      ":KEYI KEY=F20.F20=Display file extensions\n:KEYI KEY=F22.F22=Display entire path\n"
      ":KEYI KEY=F24.F24=More keys\n:EKEYL.\n:PANEL NAME=p KEYL=k DEPTH=5 "
      "TOPSEP=NONE.T\n:EPANEL.\n";
  Panel p = OnlyPanel(Render(source));
  // The spacing is fixed exactly: F12 on the first row starts at column 27, the same column as F24
  // on the second.
  EXPECT_EQ(Trimmed(p.main[2].text),
            " F3=Exit   F5=Refresh      F12=Cancel   F20=Display file extensions");
  EXPECT_EQ(Trimmed(p.main[3].text), " F22=Display entire path   F24=More keys");
}

TEST(Panel, TruthTableVariantsShowKeysOnceForEachDifferentRow) {
  std::string source =
      ":KEYL NAME=k.\n:KEYI KEY=F3.F3=Exit\n:KEYI KEY=F6 COND=c2.F6=Create\n"
      ":KEYI KEY=F12.F12=Cancel\n:EKEYL.\n"
      ":TT NAME=t CONDS='c1 c2'.\n:TTROW VALUES='1 1'.\n:TTROW VALUES='0 0'.\n"
      ":TTROW VALUES='1 1'.\n:ETT.\n"
      ":PANEL NAME=p KEYL=k TT=t DEPTH=4 TOPSEP=NONE.T\n:EPANEL.\n";
  // The rows '1 1' and '0 0' differ, and the repeated '1 1' adds no variant. The main key row
  // therefore includes F6 (c2 set), and a single second-part row shows the variant without it,
  // both marked 'O'.
  Panel p = OnlyPanel(Render(source));
  ASSERT_EQ(p.main.size(), 4u);
  EXPECT_EQ(Trimmed(p.main[2].text), " F3=Exit   F6=Create   F12=Cancel");
  EXPECT_EQ(p.main[2].mark, 'O');
  ASSERT_EQ(p.second.size(), 1u);
  EXPECT_EQ(Trimmed(p.second[0].text), " F3=Exit   F12=Cancel");
  EXPECT_EQ(p.second[0].mark, 'O');
  EXPECT_EQ(p.second[0].number, 3);  // the row it would occupy
}

TEST(Panel, CommandAndOptionLinesStandAtTheBottom) {
  // At DEPTH=8 the command line takes rows 4 to 6 above the message row 7. The prompt row is 6 +
  // 73 + 1 and the next row 79 + 1, both exactly 80 columns.
  Panel cmd = OnlyPanel(
      Render(":PANEL NAME=p DEPTH=8 TOPSEP=NONE.T\n:CMDLINE.Command\n:EPANEL.\n", Checked()));
  ASSERT_EQ(cmd.main.size(), 8u);
  EXPECT_EQ(Trimmed(cmd.main[4].text), " Command");
  EXPECT_EQ(cmd.main[5].text, " ===> " + std::string(73, '_') + " ");
  EXPECT_EQ(cmd.main[6].text, std::string(79, '_') + " ");
  EXPECT_EQ(Trimmed(cmd.main[7].text), "");
  // The option field's width follows the largest menu option, so option 12 gives two underscores.
  Panel opt = OnlyPanel(Render(
      ":PANEL NAME=p DEPTH=6 TOPSEP=NONE.T\n:MENU DEPTH=2.\n:MENUI OPTION=12.Twelve\n:EMENU.\n"
      ":OPTLINE.Option\n:EPANEL.\n"));
  EXPECT_EQ(Trimmed(opt.main[3].text), " Option");
  EXPECT_EQ(Trimmed(opt.main[4].text), "     __");  // two digits: the menu has option 12
}

TEST(Panel, AnImbedEndsThePanelWithAnError) {
  // The imbed inside :DATA ends panel p at its error row, yet panel q still renders. The empty
  // trace shows no row-count check is made for the panel that was cut short.
  Rendered r = Render(
      ":PANEL NAME=p DEPTH=6.T\n:DATA.\n:DATAI VAR=x.Prompt\n.IM OTHERS\n:EDATA.\n:EPANEL.\n"
      ":PANEL NAME=q DEPTH=3 TOPSEP=NONE.Next\n:EPANEL.\n",
      Checked());
  std::vector<Panel> panels = FramedPanels(r.image);
  ASSERT_EQ(panels.size(), 2u);
  std::vector<std::string> texts = Texts(panels[0].main);
  ASSERT_EQ(texts.size(), 3u);  // title, top separator, the imbed line: nothing more
  EXPECT_EQ(texts[2], "Imbedded file OTHERS could not be found.  Terminating...");
  EXPECT_EQ(panels[0].main[2].mark, 'E');
  EXPECT_EQ(Trimmed(panels[1].main[0].text), std::string(38, ' ') + "Next");
  EXPECT_EQ(r.trace, "");  // no row-count check for a panel cut short
}

TEST(Panel, RowCountCheckAndPanelsThatNeverEnd) {
  // Under Checked(), a DEPTH=3 panel holding a five-row info area produces the trace message.
  Rendered r =
      Render(":PANEL NAME=p DEPTH=3.T\n:INFO DEPTH=5.\n:P.x\n:EINFO.\n:EPANEL.\n", Checked());
  EXPECT_EQ(r.trace, "**ERR**  More than 3 rows.\n");
  // Panel p lacks :EPANEL, so the next :PANEL starts q. Row 1 of p then holds the missing-end
  // placeholder, marked 'E'.
  Rendered open = Render(":PANEL NAME=p DEPTH=4 TOPSEP=NONE.T\n:PANEL NAME=q DEPTH=2.U\n");
  std::vector<Panel> panels = FramedPanels(open.image);
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(Trimmed(panels[0].main[1].text), "---Panel end tag missing---");
  EXPECT_EQ(panels[0].main[1].mark, 'E');
}

TEST(Panel, FilesWithoutPanelsAndPrintPanels) {
  // A group with no panel yields an image of just this one line, with no frames at all.
  EXPECT_EQ(Render(":PNLGRP.\n:EPNLGRP.\n").image, "No UIM panel could be found in this file.\n");
  // For a print head the marker ends in "1 40 8888 1" instead of the display form "1 80 24 0". The
  // trailer text sits among asterisks after two empty rows.
  Panel print = OnlyPanel(
      Render(":PRTHEAD NAME=h WIDTH=40 TOPSEP=RULE.\n:PRTTRAIL.END\n:EPRTHEAD.\n", Checked()));
  EXPECT_EQ(print.marker.substr(43), "1 40 8888 1");
  EXPECT_EQ(Texts(print.main),
            (std::vector<std::string>{"", "", "      * * * * *   END   * * * * *"}));
}

TEST(Panel, TheFirstRowNearTheFirstUnitIsTheCursor) {
  // With only the title and one empty row, the title row takes mark 'A' and the other row 'N'.
  Panel p = OnlyPanel(Render(":PANEL NAME=p DEPTH=2 TOPSEP=NONE.Title\n:EPANEL.\n"));
  EXPECT_EQ(p.main[0].mark, 'A');  // the title is unit 2, the first unit is 1
  EXPECT_EQ(p.main[1].mark, 'N');
}

}  // namespace
}  // namespace zev::uimsim::test
