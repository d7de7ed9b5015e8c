// The check of saved translations, through the exit as the host calls it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "text_length_table.h"
#include "uim_test_support.h"

using zev::test::BoxRecorder;

namespace {

// Closing sentence of the length box; the column-heading box in ColumnHeadingWordsFitTheColumn
// ends with a sentence that differs by one word, so it keeps its own copy.
const std::string kLengthTail = "Text must be shortened, otherwise UIM cannot be compiled.";
const std::string kSplit =
    "Translated text must exist on a single source line.  Re-join text onto a single line "
    "before saving.";

// Expected text of the length box: the two counts on their own padded lines between blank lines,
// then the tail; LengthText(2, 1) is what ":PDCACCEL." with "ab" must show.
std::string LengthText(int current, int max) {
  return "Text length is longer than maximum:\n\n   Current length:   " + std::to_string(current) +
         "\n   Maximum length:  " + std::to_string(max) + "\n\n" + kLengthTail;
}

// One shown message box, reduced to title and text; the defaulted equality lets a whole vector of
// boxes be compared in one EXPECT_EQ, and the stream operator prints them when that fails.
struct Shown {
  std::string title, text;
  bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << "[" << s.title << "] " << s.text;
}

class SegmentCheck : public ::testing::Test {
 protected:
  // Runs the exit's check with a null second argument and 0, then replaces shown_ with the boxes
  // raised during this call, in order, each required to be system modal; the result is 1 for
  // accepted and 0 for rejected in every test here.
  int Check(const char* source, const char* target, int32_t checkFlag = 1) {
    BoxRecorder recorder;
    int result = check_(source, nullptr, target, 0, checkFlag);
    shown_.clear();
    for (const auto& box : recorder.boxes()) {
      EXPECT_TRUE(box.systemModal);
      shown_.push_back({box.title, box.text});
    }
    return result;
  }

  // exit_ is declared before check_, so the library is loaded before the entry point is looked up
  // in it.
  zev::test::ExitLibrary exit_{"vornxuim"};
  ZevCheckSegFn check_ = exit_.Entry<ZevCheckSegFn>("ZEVCHECKSEG");
  std::vector<Shown> shown_;
};

// Under code page 932 the target is counted in host bytes, shift bytes included. A WIDTH attribute
// gives a limit two below it: WIDTH=40 takes 38 characters and reports 39 against 38. An entity or
// a &MSG(...). reference counts as one: "abcde &amp. xyz" is 5+1+1+1+3 = 11 against 10.
TEST_F(SegmentCheck, LengthInHostBytesAgainstTheTagsLimit) {
  zev::test::CodePages sjis(932);
  struct Case {
    const char* source;
    std::string target;
    int current, max;  // max 0: accepted
  } cases[] = {
      {":PDCACCEL.", "a", 0, 0},
      {":PDCACCEL.", "ab", 2, 1},
      {":PDCACCEL.", "\x82\xa0", 0, 0},          // 4 with shift bytes, limit stays 4
      {":PDCACCEL.", "\x82\xa0\x82\xa0", 6, 4},  // one run: 2 + 2 + 2
      {":PANEL NAME=p WIDTH=40.", std::string(38, 'x'), 0, 0},
      {":PANEL NAME=p WIDTH = 40.", std::string(39, 'x'), 39, 38},
      {":help name=h width=30.", std::string(29, 'x'), 29, 28},
      {":PANEL NAME=p WIDTH=12.", "abcde &AMP. xy", 0, 0},  // entities count one: 10
      {":PANEL NAME=p WIDTH=12.", "abcde &amp. xyz", 11, 10},
      {":PANEL NAME=p WIDTH=11.", "&MSG(CPX1234,QCPFMSG).abcdefghi", 10, 9},
      {":TITLE.", std::string(47, 'x') + "   \n", 0, 0},  // trailing blanks free
      {":title.", std::string(48, 'x'), 48, 47},
      {":P.", std::string(500, 'x'), 0, 0},  // no limit for the tag
      {"Plain text", std::string(500, 'x'), 0, 0},
  };
  // An accepted case must raise no box; a rejected one must raise exactly one length box with the
  // case's counts.
  for (const auto& c : cases) {
    const std::string& target = c.target;
    int result = Check(c.source, target.c_str());
    if (c.max == 0) {
      EXPECT_EQ(result, 1) << c.source << " / " << target;
      EXPECT_TRUE(shown_.empty()) << c.source;
    } else {
      EXPECT_EQ(result, 0) << c.source << " / " << target;
      EXPECT_EQ(shown_,
                (std::vector<Shown>{{"Invalid UIM Text Length", LengthText(c.current, c.max)}}));
    }
  }
}

// A line end inside the text is a fault only where the tag's limit is below 80; one at the very
// end is accepted.
TEST_F(SegmentCheck, TextOfOneLineTagsStaysOnOneLine) {
  EXPECT_EQ(Check(":TITLE.", "Title\n"), 1);
  EXPECT_EQ(Check(":TITLE.", "Ti\ntle"), 0);
  EXPECT_EQ(shown_, (std::vector<Shown>{{"Invalid Split Text", kSplit}}));
  EXPECT_EQ(Check(":DATACOL.", "Ti\ntle"), 1) << "a limit of 80 or more allows lines";

  // Both faults: two boxes, one after the other.
  EXPECT_EQ(Check(":PDCACCEL.", "a\nbc"), 0);
  EXPECT_EQ(shown_, (std::vector<Shown>{{"Invalid UIM Text Length", LengthText(4, 1)},
                                        {"Invalid Split Text", kSplit}}));
}

// A MAXWIDTH attribute limits every word of a column heading, a quoted phrase being one word
// counted without its quotes: 'Address' is 7 against 5, while 'Name' at 4 passes. The box names
// the tag as it is written in the source.
TEST_F(SegmentCheck, ColumnHeadingWordsFitTheColumn) {
  const std::string lengthTail = "Text must be shortened, otherwise UIM file cannot be compiled.";
  EXPECT_EQ(Check(":LISTCOL VAR=v MAXWIDTH = 5.", "'Name' 'Address'"), 0);
  EXPECT_EQ(shown_,
            (std::vector<Shown>{
                {"Invalid Field Length",
                 "LISTCOL word length (7) cannot be greater than maximum text length (5). " +
                     lengthTail}}));

  EXPECT_EQ(Check(":datacol maxwidth=4.", "abcdef 'ghijkl'"), 0);
  ASSERT_EQ(shown_.size(), 2u) << "every long word gets its box";
  EXPECT_EQ(
      shown_[1].text,
      "datacol word length (6) cannot be greater than maximum text length (4). " + lengthTail);

  // An opening quote with no end raises only the quote box, no length box.
  EXPECT_EQ(Check(":LISTCOL MAXWIDTH=9.", "'Customer  x"), 0);
  EXPECT_EQ(shown_, (std::vector<Shown>{{"Invalid Field Quote",
                                         "LISTCOL word has missing end quote. Must be corrected, "
                                         "otherwise UIM file cannot be compiled."}}));

  EXPECT_EQ(Check(":LISTCOL VAR=v.", "Averyverylongword"), 1) << "no width, no word check";
  EXPECT_EQ(Check(":LISTCOL VAR=v MaxWidth=3.", "Averyverylongword"), 1)
      << "only the all-capital or all-small attribute is read";
}

// A check flag of 0 accepts the over-long target. The post-segment entry sets the exported
// bTMAnalysis to 1, and while it is set the check accepts it too; the post-TM entry clears it and
// the check rejects again. A null source tag is accepted.
TEST_F(SegmentCheck, AnalysisPhaseAndCheckFlagAcceptEverything) {
  const char* tooLong = "abc";
  EXPECT_EQ(Check(":PDCACCEL.", tooLong, 0), 1);
  EXPECT_TRUE(shown_.empty());

  int32_t* analysis = exit_.Data("bTMAnalysis");
  ASSERT_NE(analysis, nullptr);
  exit_.Entry<ZevPostSegFn>("ZEVPOSTSEG")(nullptr, nullptr, nullptr, "s", "t", 0);
  EXPECT_EQ(*analysis, 1);
  EXPECT_EQ(Check(":PDCACCEL.", tooLong), 1);
  EXPECT_TRUE(shown_.empty());
  exit_.Entry<ZevPostTmFn>("ZEVPOSTTM")(nullptr, nullptr, nullptr, nullptr, "t", 0, 0);
  EXPECT_EQ(*analysis, 0);
  EXPECT_EQ(Check(":PDCACCEL.", tooLong), 0);
  EXPECT_EQ(Check(nullptr, tooLong), 1);
}

// Every tag of the table gives its limit; prefixes, extensions, single letters and the empty name
// give none, so the match is on the whole name.
TEST(TextLengthTable, EveryRowIsFoundWithoutRegardToCase) {
  const std::pair<const char*, int> rows[] = {
      {"botinst", 255}, {"cmdline", 255},  {"copyr", 76},    {"data", 55},     {"datac", 255},
      {"datacol", 320}, {"datagrp", 78},   {"datai", 255},   {"dataslt", 255}, {"datasltc", 255},
      {"fig", 79},      {"h1", 79},        {"h2", 79},       {"h3", 79},       {"h4", 79},
      {"help", 55},     {"info", 55},      {"isch", 72},     {"keyi", 77},     {"lines", 79},
      {"list", 55},     {"listact", 76},   {"listcol", 320}, {"listgrp", 78},  {"mbarc", 32},
      {"menu", 55},     {"menugrp", 76},   {"menui", 70},    {"mi", 70},       {"migrp", 76},
      {"optline", 255}, {"panel", 55},     {"pdcaccel", 4},  {"pdfldc", 32},   {"prthead", 55},
      {"prtpnl", 55},   {"prttrail", 106}, {"ti", 78},       {"title", 47},    {"topinst", 255},
      {"xh1", 79},      {"xh2", 79},       {"xh3", 79},      {"xh4", 79},      {"xmp", 79},
  };
  for (const auto& [tag, max] : rows) EXPECT_EQ(zev::uim::TextLengthLimit(tag), max) << tag;
  for (const char* absent : {"", "A", "DAT", "DATAX", "P", "ZZZ", "xmpx"})
    EXPECT_EQ(zev::uim::TextLengthLimit(absent), std::nullopt) << absent;
}

}  // namespace
