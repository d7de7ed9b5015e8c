// Numbered host messages: the message file, inserts, styles and kinds, and
// the answer of the box.
#include <fstream>
#include <set>
#include <string>

#include "zevdll_fixture.h"

namespace zev::test {
namespace {

using Messages = ZevdllTest;
using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;

// Each id is shown once through UtlError. An id with no text of its own gets the fallback "Message
// <id>: …", as case 4711 in the next test shows, so a text starting with "Message " marks a
// missing entry.
TEST_F(Messages, EveryMessageTheComponentsShowHasATextOfItsOwn) {
  // The messages the WordPerfect exit, the analysis library and the style
  // editor show by number.
  const uint16_t used[] = {1,   2,   13,  17,  24,  43,  352, 353, 397, 400, 410,
                           611, 817, 818, 819, 820, 937, 938, 940, 941, 942, 943,
                           944, 945, 946, 947, 948, 949, 952, 955, 956, 957};
  // Collects every box shown while it lives, so boxes().back() is the box from the latest UtlError
  // call.
  BoxRecorder boxes;
  for (uint16_t id : used) {
    UtlError(id, ZEV_STYLE_OK, 0, nullptr, ZEV_KIND_ERROR);
    ASSERT_FALSE(boxes.boxes().empty());
    // rfind with position 0 can only match at the start, which makes this a prefix test.
    EXPECT_EQ(boxes.boxes().back().text.rfind("Message ", 0), std::string::npos)
        << id << " has no text: " << boxes.boxes().back().text;
  }
}

// Each case is one UtlErrorHwnd call checked against title, text, buttons, default answer and
// icon. Case 957 shows that a literal backslash-n in an insert becomes a real line break. Case
// 4711 has no text, so the inserts are joined with ", " after "Message 4711: ", and the "%1"
// inside an insert stays as it is. ZEV_STYLE_DEFAULT_SECOND moves the default from Yes to No.
TEST_F(Messages, InsertsStylesAndKindsMakeTheBox) {
  struct Case {
    uint16_t id;
    uint16_t style;
    uint16_t kind;
    std::vector<const char*> inserts;
    const char* title;
    const char* text;
    BoxButtons buttons;
    BoxAnswer defaultAnswer;
    BoxIcon icon;
  } cases[] = {
      {818,
       2,
       ZEV_KIND_ERROR,
       {"report.wp6"},
       "Error 818",
       "report.wp6 is protected with a password. Save it without a password in WordPerfect and "
       "import it again.",
       BoxButtons::Ok,
       BoxAnswer::Ok,
       BoxIcon::Error},
      {955,
       ZEV_STYLE_YESNO,
       ZEV_KIND_QUESTION,
       {"/docs/a.txt"},
       "Question 955",
       "/docs/a.txt has been changed. Do you want to save the changes?",
       BoxButtons::YesNo,
       BoxAnswer::Yes,
       BoxIcon::Question},
      {410,
       ZEV_STYLE_YESNO | ZEV_STYLE_DEFAULT_SECOND,
       5,
       {},
       "Question 410",
       "Do you want to stop the analysis?",
       BoxButtons::YesNo,
       BoxAnswer::No,
       BoxIcon::Question},
      {957,
       16,
       ZEV_KIND_INFORMATION,
       {"Clarity: 3\\n PASS: passive\\n "},
       "Information 957",
       "Problems found in this sentence:\nClarity: 3\n PASS: passive\n ",
       BoxButtons::Ok,
       BoxAnswer::Ok,
       BoxIcon::Error},
      {611,
       ZEV_STYLE_OKCANCEL,
       ZEV_KIND_WARNING,
       {},
       "Warning 611",
       "The change is not made: the segment would become 2048 bytes long or longer.",
       BoxButtons::OkCancel,
       BoxAnswer::Ok,
       BoxIcon::Warning},
      {4711,
       ZEV_STYLE_RETRYCANCEL,
       9,
       {"a", "b%1"},
       "Message 4711",
       "Message 4711: a, b%1",
       BoxButtons::RetryCancel,
       BoxAnswer::Retry,
       BoxIcon::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    BoxRecorder boxes;
    // An empty inserts vector passes a count of 0, and data() may then be null.
    UtlErrorHwnd(c.id, c.style, static_cast<uint16_t>(c.inserts.size()), c.inserts.data(), c.kind,
                 nullptr);
    // Each call must show exactly one box; the recorder is new for each case.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const platform::Box& box = boxes.boxes()[0];
    EXPECT_EQ(box.title, c.title);
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.buttons, c.buttons);
    EXPECT_EQ(box.defaultAnswer, c.defaultAnswer);
    EXPECT_EQ(box.icon, c.icon);
  }
}

TEST_F(Messages, TheAnswerIsReturnedAndSystemModalIsPassedOn) {
  // The recorder answers the boxes in this order, so the first call returns Yes and the second
  // returns No.
  BoxRecorder boxes({BoxAnswer::Yes, BoxAnswer::No});
  const char* insert = "doc.txt";
  EXPECT_EQ(UtlError(955, ZEV_STYLE_YESNO | ZEV_STYLE_SYSTEM_MODAL, 1, &insert, ZEV_KIND_QUESTION),
            ZEV_ANSWER_YES);
  EXPECT_EQ(UtlError(955, ZEV_STYLE_YESNO, 1, &insert, ZEV_KIND_QUESTION), ZEV_ANSWER_NO);
  EXPECT_TRUE(boxes.boxes()[0].systemModal);
  EXPECT_FALSE(boxes.boxes()[1].systemModal);
  // Fewer inserts than the text asks for leave those places empty.
  UtlError(43, ZEV_STYLE_OK, 0, nullptr, ZEV_KIND_ERROR);
  // Message 43 has one insert place but got none, so it is replaced by nothing, leaving two blanks
  // in "file  is".
  EXPECT_EQ(boxes.boxes()[2].text,
            "The file  is missing, cannot be read or is in use by another program.");
}

TEST_F(Messages, AMessageFileOfTheCallersChoiceIsUsed) {
  std::string file = Path("own.msg");
  // The temporary stream closes at the end of this statement, so the file is complete before
  // UtlInitError reads it. Lines starting with '#' are skipped, the CR before LF is dropped, and
  // "%%" becomes a single "%".
  std::ofstream(file) << "# mine\n43 Missing: %1 (100%%)\r\n";
  BoxRecorder boxes;
  EXPECT_EQ(UtlInitError(nullptr, 0, 0, file.c_str()), 0);
  const char* insert = "x";
  UtlError(43, 0, 1, &insert, ZEV_KIND_ERROR);
  EXPECT_EQ(boxes.boxes().back().text, "Missing: x (100%)");
  UtlError(955, 0, 1, &insert, ZEV_KIND_ERROR);
  // Id 955 is missing from the caller's file, so it falls back to "Message 955: x" and is not
  // taken from the default file.
  EXPECT_EQ(boxes.boxes().back().text, "Message 955: x");
  // A file that does not exist is refused, and the messages return to the default file.
  EXPECT_EQ(UtlInitError(nullptr, 0, 0, Path("none.msg").c_str()), ZEV_ERROR_FILE_NOT_FOUND);
  UtlError(43, 0, 1, &insert, ZEV_KIND_ERROR);
  EXPECT_EQ(boxes.boxes().back().text,
            "The file x is missing, cannot be read or is in use by another program.")
      << "the default file again";
}

}  // namespace
}  // namespace zev::test
