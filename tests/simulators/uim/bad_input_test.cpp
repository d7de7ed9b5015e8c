// Sources no one should write: binary bytes, unclosed tags and quotes,
// panels that never end, megabyte lines, absurd nesting. Each renders within
// the frame rules and writes nothing but screen images.
#include <gtest/gtest.h>

#include <random>

#include "test_support.h"
#include "uimsim_test_support.h"

namespace zev::uimsim::test {
namespace {

void ExpectFramed(const std::string& source, const char* what) {
  Rendered r = Render(source);
  EXPECT_TRUE(r.result.complete && r.result.written) << what;
  if (r.image == kNoPanelText) return;
  std::vector<std::string> errors;
  std::vector<Panel> panels = ParseImage(r.image, &errors);
  for (const std::string& e : errors) ADD_FAILURE() << what << ": " << e;
  EXPECT_EQ(static_cast<int>(panels.size()), r.result.simulated) << what;
  EXPECT_EQ(r.image.compare(0, 3, "*@S"), 0) << what;
}

TEST(BadInput, RendersWithinTheFrameRules) {
  const std::string mega(1 << 20, 'w');
  std::string words;
  for (int i = 0; i < 20000; ++i) words += "word ";
  std::string nested = ":HELP NAME=deep.";
  for (int i = 0; i < 2000; ++i) nested += ":OL.:LI.x\n:UL.";
  std::mt19937 random(12);
  std::string binary;
  for (int i = 0; i < 20000; ++i) binary.push_back(static_cast<char>(random() % 256));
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
  zev::test::CodePages sjis(932);
  ExpectFramed(binary, "binary in 932");
}

}  // namespace
}  // namespace zev::uimsim::test
