// What may enter a folder: texts without segment markup of their own, and
// segmented texts that read back exactly; and the code pages users name.
#include <gtest/gtest.h>

#include "zev/workbench/segmented_check.h"
#include "zev/workbench/text_encoding.h"

using zev::workbench::CheckPreparedText;
using zev::workbench::CheckSegmentedText;

TEST(SegmentedCheck, OnlyTextsThatReadBackEnterAFolder) {
  struct Case {
    const char* text;
    const char* error;  // empty: accepted
  } cases[] = {
      {":qfn n=1.a\n:eqfn.:qff n=2.b\n:eqff.", ""},
      {":QFN N=1.a:EQFN.:qff n=2 JOIN=2.b:eqff.", ""},
      {"", ""},
      {":qfn n=1.a:eqfn.:qfn n=3.b:eqfn.", "line 1: segment 3 where segment 2 should begin"},
      {":qfn n=1.a\nb:eqfn.c\n:eqfn.", "line 2 holds \":eqfn.\", which reads as segment markup"},
      {":qff n=1.a :qf b:eqff.", "line 1 holds \":qf b:eqff.\""},
      {":qfn n=1.a\n:eqfn.\nloose", "line 2 holds \":eqfn.\""},
      {"loose:qfn n=1.a:eqfn.", "line 1 holds text outside any segment"},
      {":qfn n=1.a\n", "line 1: segment 1 has no end"},
      {":qfn n=1.a:none.b:eqfn.", "holds \":none.\""},
  };
  for (const Case& c : cases) {
    std::string error;
    // An empty expected error means the text is accepted. Searching for an empty fragment always
    // succeeds, so those cases pass the second check too.
    EXPECT_EQ(CheckSegmentedText(c.text, &error), *c.error == '\0') << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
  }
  std::string error;
  // Prepared text is refused if it holds segment markup, whatever its case, while "qf" that reads
  // as no tag is fine.
  EXPECT_TRUE(CheckPreparedText(":p.Fine: qf is no tag.\n", &error));
  EXPECT_FALSE(CheckPreparedText("one\ntwo :EQFF. three\n", &error));
  EXPECT_EQ(error, "line 2 holds \":EQFF.\", which reads as segment markup");
}

TEST(SegmentedCheck, CodePagesAreGivenByNumberOrName) {
  struct Case {
    const char* text;
    int codePage;
  } cases[] = {{"932", 932},      {"CP949", 949},   {"shift_jis", 932},
               {"EUC-JP", 20932}, {"euckr", 51949}, {"UTF-8", 65001},
               {"utf8", 65001},   {"1250", 1250},   {"KOI8", 0},
               {"99999", 0},      {"", 0}};
  for (const Case& c : cases) {
    int codePage = 0;
    std::string error;
    EXPECT_EQ(zev::workbench::ParseCodePage(c.text, &codePage, &error), c.codePage != 0) << c.text;
    if (c.codePage != 0) {
      EXPECT_EQ(codePage, c.codePage) << c.text;
    }
  }
}
