// The check of a saved translation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "segment_check.h"
#include "test_support.h"

using namespace zev::test;
using zev::platform::BoxAnswer;
using zev::platform::BoxButtons;

namespace {

// Builds a field tag with the given kind and a four-digit maximum length; for example, Tag('S',
// 10) gives "<RTMS SN000500200100010\n>". With `%04d`, the 40-byte buffer holds the tag for any
// maximum up to 9999.
std::string Tag(char kind, int maximum) {
  char tag[40];
  std::snprintf(tag, sizeof tag, "<RTMS %cN00050020010%04d\n>", kind, maximum);
  return tag;
}

// `answers` are what the recorder returns to the boxes in the order they are shown. `result` is
// what `CheckTranslation` returns: 1 means accepted, 0 means refused.
struct Case {
  const char* what;
  std::string source;  // the field tag and the source text
  std::string target;
  std::vector<BoxAnswer> answers;
  int result;
  std::vector<std::string> boxes;  // title, then the text, of each box shown
};

TEST(SegmentCheck, Cases) {
  // "Kundennummer" is 12 bytes against a maximum of 10, which gives the lengths in this text.
  const std::string tooLong =
      "Text length is longer than maximum:\n\n   Current length:   12\n   Maximum length:  10\n\n";
  // Kinds S and T let OK keep a text that is too long, while kind E refuses it even after OK.
  // "a&yuan.b" passes a maximum of 3 because the placeholder counts as one byte. The lower-case
  // "<col>" in the three-heading case must count as a separator: read otherwise, there would be
  // two headings, or a heading longer than 20 bytes, and the case would fail.
  const Case cases[] = {
      {"a text within its maximum passes", Tag('S', 10) + "Customer", "Kunde", {}, 1, {}},
      {"a constant that is too long may be kept with OK",
       Tag('S', 10) + "Customer",
       "Kundennummer",
       {BoxAnswer::Ok},
       1,
       {"Invalid Field Length",
        tooLong +
            "OK- Save current text and continue.\nCANCEL- Return to segment to correct length."}},
      {"Cancel, the default, sends the translator back",
       Tag('T', 10) + "Customer",
       "Kundennummer",
       {},
       0,
       {"Invalid Field Length",
        tooLong +
            "OK- Save current text and continue.\nCANCEL- Return to segment to correct length."}},
      {"an error message that is too long can only be shortened",
       Tag('E', 10) + "Wrong",
       "Kundennummer",
       {BoxAnswer::Ok},
       0,
       {"Invalid Field Length",
        tooLong + "Text must be shortened, otherwise DDS file cannot be compiled."}},
      {"the yuan placeholder counts one byte", Tag('P', 3) + "abc", "a&yuan.b", {}, 1, {}},
      {"a text split over lines is refused",
       Tag('S', 40) + "Customer",
       "Kun\nde",
       {},
       0,
       {"Invalid Split Text",
        "Translated text must exist on a single source line.  Re-join text onto a single line "
        "before saving."}},
      {"the blank-field tag in a target is refused, even when it fits",
       Tag('S', 79) + "x",
       "<RTMSB REC9231>X   ",
       {},
       0,
       {"Internal Tag in Target Text",
        "Translated text cannot contain internal <RTMSB> tag.  Target segment should be blank."}},
      {"the exit's tags anywhere in a target are refused",
       Tag('S', 79) + "x",
       "a </RTMS> b",
       {},
       0,
       {"Internal Tag in Target Text", "Translated text cannot contain internal <RTMS> tags."}},
      {"three headings of 20 pass",
       Tag('C', 60) + "a<COL>b<COL>c",
       std::string(20, 'x') + "<COL>" + std::string(20, 'y') + "<col>z",
       {},
       1,
       {}},
      {"a heading over 20 is named with its length",
       Tag('C', 60) + "a<COL>b<COL>c",
       "a<COL>" + std::string(25, 'y') + "<COL>c",
       {},
       0,
       {"Invalid Field Length",
        "COLHDG can be only 3 fields of 20 characters each.\n\n   Heading 2 length:   25\n"
        "\nText must be shortened, otherwise DDS file cannot be compiled."}},
      {"fewer than three headings",
       Tag('C', 60) + "a<COL>b<COL>c",
       "a<COL>b",
       {},
       0,
       {"Invalid Field Length",
        "COLHDG can be only 3 fields of 20 characters each.\n\n   Less than 3 fields exist.\n"
        "\nNumber of heading fields must be adjusted for proper processing."}},
      {"more than three headings",
       Tag('C', 60) + "a<COL>b<COL>c",
       "a<COL>b<COL>c<COL>d",
       {},
       0,
       {"Invalid Field Length",
        "COLHDG can be only 3 fields of 20 characters each.\n\n   More than 3 fields exist.\n"
        "\nNumber of heading fields must be adjusted for proper processing."}},
      {"output fields and sources without a field tag are not measured",
       "plain source",
       std::string(200, 'x'),
       {},
       1,
       {}},
  };
  for (const Case& c : cases) {
    // A recorder is made for each case, so the boxes listed are only those this check showed, and
    // its answers start fresh.
    BoxRecorder recorder(c.answers);
    EXPECT_EQ(zev::dds::CheckTranslation(c.source.c_str(), c.target.c_str()), c.result) << c.what;
    // Boxes are flattened to title then text, in the order shown, to match `Case::boxes`.
    std::vector<std::string> shown;
    for (const zev::platform::Box& box : recorder.boxes()) {
      shown.push_back(box.title);
      shown.push_back(box.text);
    }
    EXPECT_EQ(shown, c.boxes) << c.what;
  }
}

TEST(SegmentCheck, QuestionHasCancelAsDefault) {
  BoxRecorder recorder;
  // "abc" is 3 bytes against a maximum of 2, so exactly one length box is expected.
  zev::dds::CheckTranslation((Tag('D', 2) + "ab").c_str(), "abc");
  ASSERT_EQ(recorder.boxes().size(), 1u);
  EXPECT_EQ(recorder.boxes()[0].buttons, BoxButtons::OkCancel);
  EXPECT_EQ(recorder.boxes()[0].defaultAnswer, BoxAnswer::Cancel);
  EXPECT_TRUE(recorder.boxes()[0].systemModal);
}

TEST(SegmentCheck, NullSourceChecksOnlyTheTarget) {
  BoxRecorder recorder;
  // With no source there is no field tag and so no maximum; 100 bytes passes, but the one-line
  // rule still refuses "a\nb".
  EXPECT_EQ(zev::dds::CheckTranslation(nullptr, std::string(100, 'x').c_str()), 1);
  EXPECT_EQ(zev::dds::CheckTranslation(nullptr, "a\nb"), 0);
}

}  // namespace
