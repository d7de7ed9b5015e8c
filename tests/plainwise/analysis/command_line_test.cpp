// CheckCmdLine: switches in any letter case, values and names as given,
// paths with their "/", the file list and its refusals.
#include <map>
#include <string>
#include <vector>

#include "plw_fixture.h"

namespace zev::test {
namespace {

// One parse case: the arguments after the program name, whether Parse should succeed, the flags it
// should report, the names it should list, and the titles of the message boxes this case alone
// should add.
struct Case {
  const char* what;
  std::vector<std::string> words;  // after the program name
  bool ok;
  // Compared only when ok is true; the bits add up, as the case with both a list (0x20) and a
  // markup (0x02) gives 0x22.
  uint8_t flags;
  std::vector<std::string> files;
  // Titles shown before the case began are dropped before comparing, so an empty list means this
  // case showed no box.
  std::vector<std::string> titles;  // boxes shown
  // Fields that must hold these values; the others are not looked at.
  std::map<std::string, std::string> fields;
};

// Reads one named member of the context as text; the two flags go through std::to_string, so a set
// quiet reads "1". A name the table gets wrong fails the test here instead of comparing against an
// empty string unnoticed.
std::string Field(const PlwContext* c, const std::string& name) {
  if (name == "markup") return c->markup;
  if (name == "dictionary") return c->dictionary;
  if (name == "termFile") return c->termFile;
  if (name == "profile") return c->profile;
  if (name == "memory") return c->memory;
  if (name == "language") return c->sourceLanguage;
  if (name == "quiet") return std::to_string(c->quiet);
  if (name == "keepInput") return std::to_string(c->keepInput);
  ADD_FAILURE() << "no field " << name;
  return {};
}

// Besides copying the first fileCount names, checks that the entry after them is null. A context
// with no list at all passes that check.
std::vector<std::string> Files(const PlwContext* c) {
  std::vector<std::string> names;
  for (uint16_t i = 0; i < c->fileCount; ++i) names.push_back(c->fileList[i]);
  EXPECT_EQ(c->fileList == nullptr ? nullptr : c->fileList[c->fileCount], nullptr);
  return names;
}

class CommandLine : public PlwTest {};

TEST_F(CommandLine, SwitchesValuesAndFileLists) {
  const std::vector<Case> cases = {
      {"three names separated by commas", {"/FILES=(a,b,c)"}, true, 0x20, {"a", "b", "c"}, {}, {}},
      {"a file list without parentheses", {"/FI=a,b,c"}, false, 0, {}, {"Error 937"}, {}},
      {"a switch in small letters", {"/quiet"}, true, 0, {}, {}, {{"quiet", "1"}}},
      {"a switch followed by more letters", {"/QUIETLY"}, true, 0, {}, {}, {{"quiet", "1"}}},
      {"a value as the next argument",
       {"/MARKUP=", "ZEVANSI"},
       true,
       0x02,
       {},
       {},
       {{"markup", "ZEVANSI"}}},
      {"values keep their letter case",
       {"/markup=ZevAnsi"},
       true,
       0x02,
       {},
       {},
       {{"markup", "ZevAnsi"}}},
      {"absolute paths in the file list",
       {"/FILES=(/home/Ann/Guide.txt,/home/Ann/SEG/Guide.txt,/tmp/r.res)"},
       true,
       0x20,
       {"/home/Ann/Guide.txt", "/home/Ann/SEG/Guide.txt", "/tmp/r.res"},
       {},
       {}},
      {"a list the shell split at its blanks",
       {"/FILES=(/d/a", "/d/b", "/d/c)"},
       true,
       0x20,
       {"/d/a", "/d/b", "/d/c"},
       {},
       {}},
      {"names in double quotes",
       {"/FILES=(\"/d/a b.txt\",\"x,y\", c)"},
       true,
       0x20,
       {"/d/a b.txt", "x,y", "c"},
       {},
       {}},
      {"empty names are skipped", {"/FILES=(a,,b, ,c)"}, true, 0x20, {"a", "b", "c"}, {}, {}},
      {"a list and a switch in one argument",
       {"/FILES=(a,b,c)/MARKUP=X"},
       true,
       0x22,
       {"a", "b", "c"},
       {},
       {{"markup", "X"}}},
      {"switches jammed into one argument",
       {"/MARKUP=X/QUIET/NODEL"},
       true,
       0x02,
       {},
       {},
       {{"markup", "X"}, {"quiet", "1"}, {"keepInput", "1"}}},
      {"a path value keeps its slashes",
       {"/TRM=/home/u/terms.txt", "/QU"},
       true,
       0x10,
       {},
       {},
       {{"termFile", "/home/u/terms.txt"}, {"quiet", "1"}}},
      {"inside a path a slash is no switch",
       {"/DICT=/a/QUIET/words.dic"},
       true,
       0x08,
       {},
       {},
       {{"dictionary", "/a/QUIET/words.dic"}, {"quiet", "0"}}},
      {"short forms",
       {"/PR=relaxed", "/ME=/mem/tm1", "/NO"},
       true,
       0x04,
       {},
       {},
       {{"profile", "relaxed"}, {"memory", "/mem/tm1"}, {"keepInput", "1"}}},
      {"a known source language in any case",
       {"/SR=english(u.s.)"},
       true,
       0x40,
       {},
       {},
       {{"language", "english(u.s.)"}}},
      {"an unknown source language", {"/SRCLNG=Klingon"}, false, 0, {}, {"Error 397"}, {}},
      {"the output switch has no action", {"/OUT=x.txt"}, false, 0, {}, {"Error 937"}, {}},
      {"an unknown switch", {"/ZZZ=1"}, false, 0, {}, {"Error 937"}, {}},
      {"text before the first switch",
       {"junk", "/QUIET"},
       false,
       0,
       {},
       {"Error 937"},
       {{"quiet", "0"}}},
      {"parsing stops at the first failure",
       {"/ZZZ", "/QUIET"},
       false,
       0,
       {},
       {"Error 937"},
       {{"quiet", "0"}}},
      {"a value longer than its field",
       {"/MARKUP=" + std::string(70, 'M')},
       false,
       0,
       {},
       {"Error 1009"},
       {}},
  };
  // Each case runs on a freed and zeroed context, so no field or list from an earlier case can
  // make a later one pass.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PLWFreeContext(context_);
    *context_ = PlwContext{};
    // The count of boxes shown so far, taken before parsing, so only this case's boxes are
    // compared below.
    std::size_t shown = boxes_.boxes().size();
    std::vector<std::string> words = {"zevplwed"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    // Filled with 0xFF so that a case expecting 0 proves Parse wrote the flags.
    uint8_t flags = 0xFF;
    EXPECT_EQ(Parse(words, &flags) != 0, c.ok);
    std::vector<std::string> titles = Titles();
    EXPECT_EQ(std::vector<std::string>(titles.begin() + static_cast<long>(shown), titles.end()),
              c.titles);
    if (c.ok) {
      EXPECT_EQ(flags, c.flags);
    }
    // A refused case has its file list checked only when it names files. Its fields are still
    // checked, so "quiet" reading "0" shows that parsing stopped before a later /QUIET.
    if (c.ok || !c.files.empty()) {
      EXPECT_EQ(Files(context_), c.files);
    }
    for (const auto& [name, value] : c.fields) {
      EXPECT_EQ(Field(context_, name), value) << name;
    }
  }
}

TEST_F(CommandLine, NoArgumentsAndOverlongLinesAreRefused) {
  // With no arguments after the program name, parsing fails and shows message 940.
  EXPECT_EQ(Parse({"zevplwed"}), 0);
  EXPECT_EQ(Titles(), std::vector<std::string>{"Error 940"});
  // The joined arguments, the appended "/" and the terminator fit in 32768 bytes.
  EXPECT_EQ(Parse({"zevplwed", "/TRM=" + std::string(4000, 't'), std::string(29000, 'x')}), 0);
  // Here "/TRM=" plus 4000 and 29000 bytes already come to 33005 bytes, past the 32768 the joined
  // line may take, so the line is refused with message 937.
  EXPECT_EQ(Titles().back(), "Error 937");
  // Just fits the buffer, but not the field.
  EXPECT_EQ(Parse({"zevplwed", "/MEM=" + std::string(32761, 'm')}), 0);
  // "/MEM=" and 32761 bytes come to 32766; the appended "/" and the terminator make exactly 32768.
  // The line therefore passes, and the value is refused by its field with message 1009.
  EXPECT_EQ(Titles().back(), "Error 1009");
}

// 2100 names are given, with a trailing comma that adds only an empty name. Parsing still
// succeeds, but it keeps PLW_MAX_FILES names, the last being "f1998" at index 1998.
TEST_F(CommandLine, AListKeepsAtMost1999NamesAndALockHandleEach) {
  std::string list = "/FILES=(";
  for (int i = 0; i < 2100; ++i) list += "f" + std::to_string(i) + ",";
  list += ")";
  ASSERT_NE(Parse({"zevplwed", list}), 0);
  EXPECT_EQ(context_->fileCount, PLW_MAX_FILES);
  EXPECT_STREQ(context_->fileList[1998], "f1998");
  ASSERT_NE(context_->lockHandles, nullptr);
  // The lock handle array is read up to and including index fileCount, and each entry is zero
  // before any lock is taken.
  for (uint16_t i = 0; i <= context_->fileCount; ++i) EXPECT_EQ(context_->lockHandles[i], 0u);
}

}  // namespace
}  // namespace zev::test
