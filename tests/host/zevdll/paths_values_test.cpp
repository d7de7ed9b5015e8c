// Paths, drives, process-wide values, the command line and languages through
// the exported C interface.
#include <string>

#include "zev/platform/file_ops.h"
#include "zev/platform/profile.h"
#include "zevdll_fixture.h"

namespace zev::test {
namespace {

using PathsAndValues = ZevdllTest;

// An empty expected string marks a refused request. With an object, SOURCE appends ".F00" to a
// bare name ("PROJ" becomes "PROJ.F00"). The extension is upper-cased while the name keeps its
// case ("proj.f00" becomes "proj.F00"). PROPERTY with an object places PROPERTY inside that
// folder. SOURCE needs an object. Objects containing ".." or "/" are refused, and so is the
// unknown kind 3.
TEST_F(PathsAndValues, PathKindsLieOnTheSystemRootAndTheFolderLayout) {
  const std::string root = scratch_.path();
  const std::string lib = LibraryDir();
  struct Case {
    uint16_t kind;
    const char* object;
    std::string expected;  // empty: refused
  } cases[] = {
      {ZEV_PATH_SYSTEM, nullptr, root + "/ZEV"},
      {ZEV_PATH_SYSTEM, "$$PLW$$.F00", root + "/ZEV/$$PLW$$.F00"},
      {ZEV_PATH_PROPERTY, nullptr, root + "/ZEV/PROPERTY"},
      {ZEV_PATH_PROPERTY, "$$PLW$$.F00", root + "/ZEV/$$PLW$$.F00/PROPERTY"},
      {ZEV_PATH_DICTIONARY, nullptr, root + "/ZEV/DICT"},
      {ZEV_PATH_DICTIONARY, "suomi.dic", root + "/ZEV/DICT/suomi.dic"},
      {ZEV_PATH_SOURCE, "PROJ", root + "/ZEV/PROJ.F00/SOURCE"},
      {ZEV_PATH_SOURCE, "proj.f00", root + "/ZEV/proj.F00/SOURCE"},
      {ZEV_PATH_SEGSOURCE, "$$PLW$$.F00", root + "/ZEV/$$PLW$$.F00/SSOURCE"},
      {ZEV_PATH_SEGTARGET, "PROJ.F00", root + "/ZEV/PROJ.F00/STARGET"},
      {ZEV_PATH_TARGET, "PROJ.F00", root + "/ZEV/PROJ.F00/TARGET"},
      {ZEV_PATH_PROGRAM, nullptr, lib},
      {ZEV_PATH_SOURCE, nullptr, ""},
      {ZEV_PATH_SOURCE, "../etc", ""},
      {ZEV_PATH_DICTIONARY, "../x", ""},
      {ZEV_PATH_SYSTEM, "a/b", ""},
      {3, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + (c.object ? c.object : "(none)"));
    // Pre-filling the buffer shows that a refusal clears it to an empty string and does not leave
    // it untouched.
    char buffer[ZEV_MAX_PATH] = "untouched";
    // Drive 0 puts the paths under scratch_, as the expected values show.
    char* result = UtlMakeZEVPath(buffer, 0, c.kind, c.object);
    if (c.expected.empty()) {
      EXPECT_EQ(result, nullptr);
      EXPECT_STREQ(buffer, "");
    } else {
      EXPECT_EQ(result, buffer);
      EXPECT_EQ(std::string(buffer), c.expected);
    }
  }
}

// The profile named by ZEV_PROFILE maps drive letters to roots in its ZevDrives section.
TEST_F(PathsAndValues, DriveLettersAreRootsTheProfileNames) {
  ScratchDir other;
  std::string profile = scratch_ / "zev.ini";
  ScopedEnv useProfile("ZEV_PROFILE", profile.c_str());
  platform::WriteProfileString(profile, "ZevDrives", "D", other.path());
  platform::WriteProfileString(profile, "ZevDrives", "Q", other / "missing");
  char buffer[ZEV_MAX_PATH];
  // A lower-case 'd' finds the "D" entry.
  ASSERT_NE(UtlMakeZEVPath(buffer, 'd', ZEV_PATH_SYSTEM, nullptr), nullptr);
  EXPECT_EQ(std::string(buffer), other.path() + "/ZEV");
  // 'E' has no entry, so there is no root.
  EXPECT_EQ(UtlMakeZEVPath(buffer, 'E', ZEV_PATH_SYSTEM, nullptr), nullptr);
  // Holds up to 26 letters plus the terminator.
  char drives[27];
  EXPECT_EQ(UtlGetCheckedZevDrives(drives), 0);
  // Q is left out because its directory does not exist.
  EXPECT_STREQ(drives, "D");
}

// value holds 20 characters plus the terminator. The 23-character "QUELLE-MIT-LANGEM-NAMEN"
// therefore comes back as its first 20, "QUELLE-MIT-LANGEM-NA". Ids 6, 4 and 21 start out empty.
TEST_F(PathsAndValues, StringsHoldTheHostDirectoryNamesUntilSet) {
  char value[21];
  struct {
    uint16_t id;
    const char* name;
  } defaults[] = {{7, "PROPERTY"}, {11, "DICT"},   {14, "SOURCE"}, {15, "SSOURCE"},
                  {16, "STARGET"}, {17, "TARGET"}, {23, "ZEV"},    {34, "RTF"},
                  {6, ""},         {4, ""},        {21, ""}};
  for (const auto& d : defaults) {
    ASSERT_EQ(UtlQueryString(d.id, value, sizeof value), 0);
    EXPECT_STREQ(value, d.name) << d.id;
  }
  EXPECT_EQ(UtlSetString(14, "QUELLE-MIT-LANGEM-NAMEN"), 0);
  ASSERT_EQ(UtlQueryString(14, value, sizeof value), 0);
  EXPECT_STREQ(value, "QUELLE-MIT-LANGEM-NA") << "cut to the buffer";
  EXPECT_EQ(UtlSetString(256, "x"), ZEV_ERROR_INVALID_PARAMETER);
  // A buffer size of 0 is refused.
  EXPECT_EQ(UtlQueryString(1, value, 0), ZEV_ERROR_INVALID_PARAMETER);

  int instance = 0;
  EXPECT_EQ(UtlQueryULong(1), 0u);
  // ULong slot 1 starts at 0 and is wide enough to hold a pointer.
  EXPECT_EQ(UtlSetULong(1, reinterpret_cast<ZEVULONG>(&instance)), 0);
  EXPECT_EQ(UtlQueryULong(1), reinterpret_cast<ZEVULONG>(&instance)) << "a handle fits";
  // Terminating resets both kinds of value: slot 1 returns to 0 and string 14 returns to "SOURCE".
  UtlTerminateUtils();
  EXPECT_EQ(UtlQueryULong(1), 0u);
  ASSERT_EQ(UtlQueryString(14, value, sizeof value), 0);
  EXPECT_STREQ(value, "SOURCE");
}

TEST_F(PathsAndValues, CommandLinesSplitAtBlanksWithQuotesGrouping) {
  uint16_t argc = 0;
  char** argv = nullptr;
  // This yields 6 arguments: "zevplwed", "/FILES=(a", "b", "c)", "/MARKUP=with blank" and
  // "/QUIET". Parentheses do not group, while quotes group and are removed. The double blank makes
  // no empty argument.
  ASSERT_EQ(UtlGetArgs("zevplwed /FILES=(a b c) \"/MARKUP=with blank\"  /QUIET", &argc, &argv), 0);
  ASSERT_EQ(argc, 6);
  EXPECT_STREQ(argv[0], "zevplwed");
  EXPECT_STREQ(argv[1], "/FILES=(a");
  EXPECT_STREQ(argv[3], "c)");
  EXPECT_STREQ(argv[4], "/MARKUP=with blank");
  EXPECT_STREQ(argv[5], "/QUIET");
  // argv ends with a null entry after the last argument.
  EXPECT_EQ(argv[6], nullptr);
  // Passing null splits the process's own command line, so argv[0] names the test program.
  ASSERT_EQ(UtlGetArgs(nullptr, &argc, &argv), 0);
  ASSERT_GE(argc, 1);
  EXPECT_NE(std::string(argv[0]).find("zevdll_test"), std::string::npos) << argv[0];
}

// A nonzero return means the value was copied. markup holds 8 characters plus the terminator, so
// "12345678" fits. "123456789" returns 0, leaves the old value in place and, with ZEV_REPORT,
// shows one box.
TEST_F(PathsAndValues, CopyParameterRefusesValuesThatDoNotFit) {
  BoxRecorder boxes;
  char markup[9] = "old";
  EXPECT_NE(UtlCopyParameter(markup, "IBMUIM", sizeof markup, ZEV_REPORT), 0);
  EXPECT_STREQ(markup, "IBMUIM");
  EXPECT_NE(UtlCopyParameter(markup, "12345678", sizeof markup, ZEV_REPORT), 0);
  EXPECT_EQ(UtlCopyParameter(markup, "123456789", sizeof markup, ZEV_REPORT), 0);
  EXPECT_STREQ(markup, "12345678");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "The value 123456789 is longer than 8 characters.");
}

TEST_F(PathsAndValues, LanguagesAreTheHostsAndGetStableIdentifiers) {
  ZEVLANGPROP properties{};
  // A nonzero return means the language is known. Names match without regard to case ("finnish"),
  // and the properties pointer may be null.
  EXPECT_NE(UtlGetLangProp("English(U.S.)", &properties), 0);
  EXPECT_STREQ(properties.code, "en-US");
  EXPECT_NE(UtlGetLangProp("finnish", nullptr), 0);
  EXPECT_EQ(UtlGetLangProp("Klingon", &properties), 0);
  EXPECT_EQ(UtlGetLangProp("", nullptr), 0);

  int16_t english = -1, again = -1, finnish = -1, unknown = 7;
  EXPECT_EQ(MorphGetLanguageID("English(U.S.)", &english), 0);
  EXPECT_EQ(MorphGetLanguageID("english(u.s.)", &again), 0);
  EXPECT_EQ(MorphGetLanguageID("Finnish", &finnish), 0);
  EXPECT_EQ(english, again);
  EXPECT_NE(english, finnish);
  // An unknown language sets the identifier to -1 and returns an error.
  EXPECT_EQ(MorphGetLanguageID("Klingon", &unknown), ZEV_ERROR_INVALID_PARAMETER);
  EXPECT_EQ(unknown, -1);
  EXPECT_EQ(MorphFreeLanguageID(english), 0);
  EXPECT_EQ(MorphFreeLanguageID(99), ZEV_ERROR_INVALID_PARAMETER);
  // After MorphTerminate, earlier identifiers are no longer valid.
  EXPECT_EQ(MorphTerminate(), 0);
  EXPECT_EQ(MorphFreeLanguageID(english), ZEV_ERROR_INVALID_PARAMETER);

  char messages[ZEV_MAX_PATH], resources[ZEV_MAX_PATH], help[ZEV_MAX_PATH];
  // German has no message file, so the English message, resource and help names are returned.
  EXPECT_NE(UtlQuerySysLangFile("German(national)", messages, resources, help), 0);
  EXPECT_EQ(std::string(messages), LibraryDir() + "/messages/zev-en.msg")
      << "no German messages: the English ones";
  EXPECT_STREQ(resources, "zevres-en");
  EXPECT_STREQ(help, "zevhelp-en");
}

TEST_F(PathsAndValues, TimeAndDbcsFlagFollowTheSystem) {
  uint32_t stored = 0;
  uint32_t now = UtlTime(&stored);
  // The time is both returned and stored through the pointer.
  EXPECT_EQ(now, stored);
  EXPECT_GT(now, 1600000000u);
  {
    // The code page holds only inside this block; initdbcs sets _dbcs_cp from it.
    CodePages japanese(932);
    initdbcs();
    EXPECT_EQ(_dbcs_cp, 1);
  }
  {
    CodePages western(1252);
    // UtlInitUtils also re-reads the code page, clearing _dbcs_cp.
    EXPECT_EQ(UtlInitUtils(nullptr), 0);
    EXPECT_EQ(_dbcs_cp, 0);
  }
}

}  // namespace
}  // namespace zev::test
