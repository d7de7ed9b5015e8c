// Sources no one should write: binary bytes, unclosed tags and quotes,
// panels that never end, megabyte lines, absurd nesting. Each renders within
// the frame rules and writes nothing but screen images.
#include <gtest/gtest.h>

#include <random>

#include "test_support.h"
#include "uimsim_test_support.h"

namespace zev::uimsim::test {
namespace {

// Returns the size of the screen image.
std::size_t ExpectFramed(const std::string& source, const char* what) {
  // Besides checking the rules, the caller gets the image size, so it can also bound how large the
  // image grows.
  Rendered r = Render(source);
  EXPECT_TRUE(r.result.complete && r.result.written) << what;
  // The no-panel sentence is the only image allowed without panel markers.
  if (r.image == kNoPanelText) return r.image.size();
  std::vector<std::string> errors;
  std::vector<Panel> panels = ParseImage(r.image, &errors);
  for (const std::string& e : errors) ADD_FAILURE() << what << ": " << e;
  // Each panel the run reports as simulated must appear as one framed panel, and vice versa.
  EXPECT_EQ(static_cast<int>(panels.size()), r.result.simulated) << what;
  EXPECT_EQ(r.image.compare(0, 3, "*@S"), 0) << what;
  return r.image.size();
}

TEST(BadInput, RendersWithinTheFrameRules) {
  // One mebibyte with no blank, so nothing can wrap at a word boundary.
  const std::string mega(1 << 20, 'w');
  std::string words;
  // 20000 words of five characters make a paragraph of 100000 characters.
  for (int i = 0; i < 20000; ++i) words += "word ";
  std::string nested = ":HELP NAME=deep.";
  // 2000 repeats leave 4000 lists open at once, none of them ever closed.
  for (int i = 0; i < 2000; ++i) nested += ":OL.:LI.x\n:UL.";
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(12);
  std::string binary;
  for (int i = 0; i < 20000; ++i) binary.push_back(static_cast<char>(random() % 256));
  // A PANEL tag with a name of non-ASCII bytes, followed by a repeat of the first 5000 random
  // bytes.
  binary += "\n:PANEL NAME=\x81\x0e.";
  binary += binary.substr(0, 5000);
  const struct {
    const char* what;
    std::string source;
  } cases[] = {
      {"binary", binary},
      {"megabyte title", ":PANEL NAME=p.\n" + mega + "\n:EPANEL.\n"},
      {"megabyte paragraph", ":HELP NAME=h.T\n:P." + words + "\n:EHELP.\n"},
      {"megabyte example line", ":HELP NAME=h.T\n:XMP.\n" + mega + "\n:EXMP.\n:EHELP.\n"},
      {"megabyte tag", ":PANEL NAME=p TITLE='" + mega + "\n:DATA.\n:EDATA.\n:EPANEL.\n"},
      {"unclosed tags", ":PANEL NAME=p KEYL=k\n:DATA DEPTH=3\n:DATAI VAR=x\n:LIST\n:MENU\n:INFO"},
      {"never ends",
       ":PANEL NAME=p.T\n:LIST DEPTH=*.\n:LISTCOL VAR=x.A\n:LISTVIEW COLS=x.\n"
       ":MENU.\n:MENUI OPTION=1.One\n:INFO.\n:XMP.\n  line &CONT.\n"},
      {"deep nesting", nested},
      {"absurd sizes",
       ":PANEL NAME=p WIDTH=99999 DEPTH=99999.T\n:INFO DEPTH=99999.\n:P.x\n"
       ":EINFO.\n:TEXT.\n:EPANEL.\n:HELP NAME=h WIDTH=0 DEPTH=1.\n:P.x\n:EHELP.\n"},
  };
  for (const auto& c : cases) ExpectFramed(c.source, c.what);
  // The same binary source is rendered again while a 932 CodePages object is alive.
  zev::test::CodePages sjis(932);
  ExpectFramed(binary, "binary in 932");
}

TEST(BadInput, HugeNumbersDoNotBlowThePanelUp) {
  // Counts and widths far beyond any screen: each panel renders within the
  // frame rules into an image of a sensible size, with no arithmetic overflow.
  const std::string wide =
      ":CLASS NAME=c WIDTH=9999999.\n:ECLASS.\n:VAR NAME=v CLASS=c.\n"
      ":CLASS NAME=n WIDTH=5.\n:ECLASS.\n:VAR NAME=short CLASS=n.\n";
  std::string extensions, members, manyCols;
  // 400 items 9,999,999 columns apart add up to about 4.0 billion, beyond the 2,147,483,647 a
  // 32-bit int holds.
  for (int i = 0; i < 400; ++i) extensions += ":DATAIX VAR=short ITEMSEP=9999999.\n";
  for (int i = 0; i < 400; ++i) members += ":LISTCOL VAR=v COL=a.A\n";
  // A view of 300 columns that all name the group column a, each wide enough for a
  // 9,999,999-character field.
  for (int i = 0; i < 300; ++i) manyCols += "a ";
  const struct {
    const char* what;
    std::string source;
  } cases[] = {
      {"message lines", ":PANEL NAME=p MSGL=9999999.T\n:EPANEL.\n"},
      {"horizontal items far apart",
       wide + ":PANEL NAME=p.T\n:DATA LAYOUT=HORIZ DEPTH=5.\n:DATAI VAR=short.P\n" + extensions +
           ":EDATA.\n:EPANEL.\n"},
      {"a field of ten million characters",
       wide + ":PANEL NAME=p.T\n:DATA DEPTH=5.\n:DATAI VAR=v.P\n:EDATA.\n:EPANEL.\n"},
      {"list group columns far apart",
       wide + ":PANEL NAME=p.T\n:LIST DEPTH=5.\n:LISTGRP COL=g COLSEP=9999999.G\n" + members +
           ":ELISTGRP.\n:LISTVIEW COLS=g.\n:ELIST.\n:EPANEL.\n"},
      {"many wide list columns",
       wide + ":PANEL NAME=p.T\n:LIST DEPTH=5.\n:LISTCOL VAR=v COL=a.A\n:LISTVIEW COLS='" +
           manyCols + "'.\n:ELIST.\n:EPANEL.\n"},
      {"application area",
       ":PANEL NAME=p.T\n:MENU DEPTH=10.\n:APPFMT DEPTH=9999999 WIDTH=9999999.\n"
       ":MENUI OPTION=9999999.x\n:EMENU.\n:EPANEL.\n"},
  };
  // Every image must stay under 1 MiB, however large the sizes in the source are.
  for (const auto& c : cases) EXPECT_LT(ExpectFramed(c.source, c.what), 1u << 20) << c.what;
}

TEST(BadInput, LongNamesKeepTheMarkerNumbers) {
  const std::string name(300, 'N');
  Rendered r = Render(":PANEL NAME=" + name + " WIDTH=60 DEPTH=12.T\n:EPANEL.\n:HELP NAME=" + name +
                      " WIDTH=70.T\n:P.x\n:EHELP.\n");
  std::vector<Panel> panels = FramedPanels(r.image);
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(panels[0].marker, "*@SPANEL: " + name + " 1 60 12 0");
  // The help module gives no depth, so its marker shows 24; both markers keep their numbers after
  // the 300-character name.
  EXPECT_EQ(panels[1].marker, "*@SHELP: " + name + " 2 70 24 0");
}

}  // namespace
}  // namespace zev::uimsim::test
