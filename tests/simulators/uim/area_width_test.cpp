// Areas keep to the width of their panel: a panel narrower or wider than the
// 80-column screen, an indented body, a pop-up window, a printed page and a
// help window. Rows that really do not fit are still errors.
#include <gtest/gtest.h>

#include <algorithm>

#include "uimsim_test_support.h"

namespace zev::uimsim::test {
namespace {

// Variables without a class show no field (as in a panel group whose
// classes are imported); the others show 5, 10 and 30 fill characters.
const char* kDefinitions =
    ":PNLGRP.\n:CLASS NAME=c5 BASETYPE='CHAR 5'.\n:ECLASS.\n"
    ":CLASS NAME=c10 BASETYPE='CHAR 10'.\n:ECLASS.\n:CLASS NAME=c30 BASETYPE='CHAR 30'.\n"
    ":ECLASS.\n:VAR NAME=code CLASS=c5.\n:VAR NAME=name CLASS=c10.\n:VAR NAME=text CLASS=c30.\n"
    ":VAR NAME=ordnbr.\n:VAR NAME=custnm.\n"
    ":KEYL NAME=keys.\n:KEYI KEY=F3.F3=Exit\n:KEYI KEY=F5.F5=Refresh\n:KEYI KEY=F6.F6=Create\n"
    ":KEYI KEY=F11.F11=Display names\n:KEYI KEY=F12.F12=Cancel\n:EKEYL.\n";

// A list of two columns whose variables show no field: each entry line is
// only the "." in the entry's last column.
const char* kListWithoutFields =
    ":LISTCOL VAR=ordnbr MAXWIDTH=10.'Order' 'Number'\n:LISTCOL VAR=custnm MAXWIDTH=25.Customer\n"
    ":LISTVIEW COLS='ordnbr custnm'.\n:ELIST.\n";

std::vector<Panel> RenderPanels(const std::string& panels, std::string* trace = nullptr) {
  Rendered r = Render(std::string(kDefinitions) + panels + ":EPNLGRP.\n", Checked());
  if (trace != nullptr) *trace = r.trace;
  return FramedPanels(r.image);
}

std::vector<const Row*> ErrorRows(const Panel& panel) {
  std::vector<const Row*> errors;
  for (const std::vector<Row>* part : {&panel.main, &panel.second})
    for (const Row& row : *part)
      if (row.mark == 'E') errors.push_back(&row);
  return errors;
}

TEST(AreaWidth, ListRowsToTheBottomOfANarrowPanelStayInsideIt) {
  // A 60-column panel whose list takes the rows left (DEPTH='*'), below a
  // data area and above a command line.
  std::string trace;
  std::vector<Panel> panels = RenderPanels(
      ":PANEL NAME=ordpnl KEYL=keys WIDTH=60.Work with Orders\n"
      ":DATA DEPTH=4.\n:DATACOL WIDTH=20.\n:DATACOL WIDTH='*'.\n"
      ":DATAI VAR=ordnbr USAGE=OUT.Order number\n:DATAI VAR=custnm USAGE=OUT.Customer\n:EDATA.\n"
      ":LIST DEPTH='*' MAXHEAD=2.\n:TOPINST.Type options, press Enter.\n"
      ":LISTACT OPTION=5.5=Display\n" +
          std::string(kListWithoutFields) + ":CMDLINE SIZE=SHORT.Command\n:EPANEL.\n",
      &trace);
  ASSERT_EQ(panels.size(), 1u);
  const Panel& panel = panels[0];
  EXPECT_EQ(panel.width, 60);
  EXPECT_TRUE(ErrorRows(panel).empty());
  EXPECT_TRUE(panel.second.empty());
  EXPECT_EQ(trace, "");  // 24 rows
  const std::string entry = std::string(59, ' ') + ".";
  const long entries = std::count_if(panel.main.begin(), panel.main.end(),
                                     [&](const Row& row) { return row.text == entry; });
  EXPECT_EQ(entries, 7);
  EXPECT_EQ(Trimmed(panel.main[10].text), "  Number     Customer");

  // Columns that need more than the panel's 58 entry columns overflow.
  panels = RenderPanels(
      ":PANEL NAME=wide WIDTH=60 DEPTH=10 TOPSEP=NONE MSGL=0.Too wide\n:LIST DEPTH='*'.\n"
      ":LISTCOL VAR=text.First\n:LISTCOL VAR=text COL=second.Second\n"
      ":LISTVIEW COLS='text second'.\n:ELIST.\n:EPANEL.\n");
  ASSERT_EQ(panels.size(), 1u);
  std::vector<const Row*> errors = ErrorRows(panels[0]);
  ASSERT_EQ(errors.size(), 7u);  // every entry row of the list
  for (const Row* row : errors)  // cut at the panel's edge
    EXPECT_EQ(row->text, "  " + std::string(30, 'O') + "     " + std::string(23, 'O'));
}

TEST(AreaWidth, EveryAreaKeepsToTheWidthOfItsPanel) {
  struct Case {
    const char* what;
    std::string panel;     // the panel, help module or print panel
    int errors;            // rows marked as errors
    std::string shownRow;  // a row of the main part, trailing blanks cut
  };
  const std::string twoEntries = "  OOOOO     OOOOOOOOOO";
  const Case cases[] = {
      {"list without fields in a 100-column panel",
       ":PANEL NAME=p WIDTH=100 DEPTH=8.T\n:LIST DEPTH='*'.\n" + std::string(kListWithoutFields) +
           ":EPANEL.\n",
       0, std::string(99, ' ') + "."},
      {"list with an indented body on the 80-column screen",
       ":PANEL NAME=p DEPTH=8.T\n:LIST DEPTH='*' BODYSEP=INDENT.\n" +
           std::string(kListWithoutFields) + ":EPANEL.\n",
       0, std::string(79, ' ') + "."},
      {"two entries across a 60-column panel",
       ":PANEL NAME=p WIDTH=60 DEPTH=8.T\n:LIST DEPTH='*'.\n:LISTCOL VAR=code.Code\n"
       ":LISTCOL VAR=name.Name\n:LISTVIEW COLS='code name' LAYOUT=2.\n:ELIST.\n:EPANEL.\n",
       0, twoEntries + std::string(11, ' ') + twoEntries.substr(2)},
      {"two entries across a 100-column panel",
       ":PANEL NAME=p WIDTH=100 DEPTH=8.T\n:LIST DEPTH='*'.\n:LISTCOL VAR=code.Code\n"
       ":LISTCOL VAR=name.Name\n:LISTVIEW COLS='code name' LAYOUT=2.\n:ELIST.\n:EPANEL.\n",
       0, twoEntries + std::string(31, ' ') + twoEntries.substr(2)},
      {"list headings and actions in a 40-column pop-up window",
       ":PANEL NAME=p WIDTH=40 DEPTH=12 KEYL=keys.Select an order\n:LIST DEPTH='*'.\n"
       ":TOPINST.Type options for the orders you want, press Enter.\n"
       ":LISTACT OPTION=1.1=Select\n:LISTACT OPTION=5.5=Display\n" +
           std::string(kListWithoutFields) + ":EPANEL.\n",
       0, "  Number     Customer"},
      {"heading word wider than a 30-column panel's list entry",
       ":PANEL NAME=p WIDTH=30 DEPTH=8.T\n:LIST DEPTH='*'.\n"
       ":LISTCOL VAR=code.Extraordinarily-long-column-heading\n:LISTVIEW COLS=code.\n:ELIST.\n"
       ":EPANEL.\n",
       4, "  Extraordinarily-long-column-"},  // the heading and the 3 entries
      {"data area in two halves of a 60-column panel",
       ":PANEL NAME=p WIDTH=60 DEPTH=8.T\n:DATA DEPTH=3 LAYOUT=2 COMPACT.\n:DATACOL WIDTH=10.\n"
       ":DATACOL WIDTH='*'.\n:DATAI VAR=name.First\n:DATAI VAR=name.Second\n:DATAI VAR=name.Third\n"
       ":EDATA.\n:EPANEL.\n",
       0, " First  . :   OOOOOOOOOO        Third  . :   OOOOOOOOOO"},
      {"instructions, data and keys in a 40-column pop-up window",
       ":PANEL NAME=p WIDTH=40 DEPTH=12 KEYL=keys.Change an order\n:DATA DEPTH=5 BODYSEP=INDENT.\n"
       ":TOPINST.Type changes to the order, press Enter to save them.\n:DATACOL WIDTH=12.\n"
       ":DATACOL WIDTH='*'.\n:DATAI VAR=name USAGE=IN.Remark\n:EDATA.\n:EPANEL.\n",
       0, " F11=Display names      F12=Cancel"},
      {"menu in a 60-column panel",
       ":PANEL NAME=p WIDTH=60 DEPTH=14 KEYL=keys.Orders\n:MENU DEPTH='*'.\n"
       ":TOPINST.Select one of the following:\n:MENUI OPTION=1.Work with the orders of a customer "
       "and with their lines\n:MENUI OPTION=2.Print orders\n:EMENU.\n:OPTLINE.\n:EPANEL.\n",
       0, "      1. Work with the orders of a customer and with their"},
      {"information area of a 60-column printed page",
       ":PRTPNL NAME=p WIDTH=60.\n:INFO.\n:P.Printed notes that run over more than one line of a "
       "narrow printed page.\n:EINFO.\n:EPRTPNL.\n",
       0, " narrow printed page."},
      {"help window of 40 columns",
       ":HELP NAME=h WIDTH=40 DEPTH=10.Help\n:P.A help text that needs more than one line in a "
       "help window.\n:EHELP.\n",
       0, " F11=Questra   F24=More keys"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string trace;
    std::vector<Panel> panels = RenderPanels(c.panel, &trace);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(ErrorRows(panels[0]).size(), static_cast<std::size_t>(c.errors));
    std::vector<std::string> texts = Texts(panels[0].main);
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.shownRow), texts.end())
        << ::testing::PrintToString(texts);
    EXPECT_EQ(trace, "");
  }
}

}  // namespace
}  // namespace zev::uimsim::test
