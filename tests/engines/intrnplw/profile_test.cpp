/*
 * Checks parsing and loading of checker profiles and the loading of the writer's term file. A
 * profile must start with the "#plainwise-profile 1" line, then holds key = value lines with #
 * comments. Keys set thresholds, "off" lists rules to disable, and any failure puts the line and
 * reason into the error. `LoadProfile` takes either a path or a bare name looked up under
 * profiles/ in the given directory, and an empty name gives the defaults.
 */
#include "profile.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "user_words.h"
#include "zev/platform/file_ops.h"

namespace zev::intrnplw {
namespace {

TEST(Profile, KeysSetTheThresholdsAndTurnRulesOff) {
  Profile p;
  std::string error;
  ASSERT_TRUE(
      ParseProfile("#plainwise-profile 1\r\n# note\nlong-sentence = 30  # words\noff = pass Long\n"
                   "parse-words=0\n",
                   &p, &error))
      << error;
  EXPECT_EQ(p.longSentence, 30);
  EXPECT_EQ(p.parseWords, 0);
  EXPECT_FALSE(p.Checks(plainwise::Rule::Pass));
  EXPECT_FALSE(p.Checks(plainwise::Rule::Long));
  EXPECT_TRUE(p.Checks(plainwise::Rule::Agree));
}

TEST(Profile, BadProfilesAreRefusedWithTheLine) {
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {
      {"", "empty"},
      {"long-sentence = 30\n", "first line"},
      {"#plainwise-profile 1\nlong-sentence = many\n", "line 2: bad value"},
      {"#plainwise-profile 1\nlong-sentence = 1\n", "line 2: bad value"},
      {"#plainwise-profile 1\ncolour = red\n", "unknown key"},
      {"#plainwise-profile 1\noff = PASS NOSUCH\n", "no rule \"NOSUCH\""},
      {"#plainwise-profile 1\nspelling = ../../etc/x\n", "bad value"},
  };
  // Each bad text must fail with an error containing its reason. A threshold of 1 is refused just
  // like a non-number, and a spelling path that climbs with .. is refused as a bad value.
  for (const Case& c : cases) {
    Profile p;
    std::string error;
    EXPECT_FALSE(ParseProfile(c.text, &p, &error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(Profile, NamesFindFilesOrShippedProfiles) {
  test::ScratchDir dir;
  ASSERT_TRUE(platform::MakeDirectories(dir / "profiles"));
  test::WriteFile(dir / "profiles/short.prf", "#plainwise-profile 1\nlong-sentence = 12\n");
  test::WriteFile(dir / "mine.prf", "#plainwise-profile 1\nlong-sentence = 40\n");
  Profile p;
  std::string error;
  ASSERT_TRUE(LoadProfile("short", dir.path(), &p, &error)) << error;
  EXPECT_EQ(p.longSentence, 12);
  ASSERT_TRUE(LoadProfile(dir / "mine.prf", dir.path(), &p, &error)) << error;
  EXPECT_EQ(p.longSentence, 40);
  // An empty name restores the defaults, a long-sentence threshold of 25, even though the previous
  // load set 40 on the same object.
  ASSERT_TRUE(LoadProfile("", dir.path(), &p, &error));
  EXPECT_EQ(p.longSentence, 25);
  EXPECT_FALSE(LoadProfile("nosuch", dir.path(), &p, &error));
  EXPECT_NE(error.find("nosuch"), std::string::npos);
}

TEST(UserWords, TermsAndCommentsOfTheTermFile) {
  test::ScratchDir dir;
  test::WriteFile(dir / "terms.trm", "/* our terms */\r\nZevhost\r\n  print queue  \r\n\r\n");
  UserWords words;
  std::string error;
  ASSERT_TRUE(LoadUserWords(dir / "terms.trm", false, &words, &error)) << error;
  EXPECT_TRUE(words.Knows("Zevhost"));
  // The term is also known in lower case, and the padded line is stored trimmed as "print queue".
  EXPECT_TRUE(words.Knows("zevhost"));
  EXPECT_TRUE(words.HasExact("print queue"));
  EXPECT_FALSE(words.Knows("/* our terms */"));
  // `longestTerm` counts words, so the two-word term makes it 2.
  EXPECT_EQ(words.longestTerm, 2u);
  EXPECT_TRUE(LoadUserWords(dir / "missing.trm", false, &words, &error))
      << "a term file not yet made is empty";
  // With the flag false a missing file loads as empty. With it true, as here for a .dic path, a
  // missing file fails.
  EXPECT_FALSE(LoadUserWords(dir / "missing.dic", true, &words, &error));
}

}  // namespace
}  // namespace zev::intrnplw
