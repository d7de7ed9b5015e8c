/*
 * Checks verb and noun forms from `Morphology` built on the real engine's language data and
 * speller, plus the helper that copies a model word's first-letter case. The base cases cover
 * doubled consonants, a dropped e, -ies and -es endings, irregular participles, and forms equal to
 * their base.
 */
#include "morphology.h"

#include <gtest/gtest.h>

#include "checker_support.h"

namespace zev::intrnplw {
namespace {

TEST(Morphology, BasesAndFormsOfVerbs) {
  test::EngineParts& e = test::RealEngine();
  Morphology m(e.language, *e.speller);
  struct Case {
    const char* form;
    const char* base;
  } bases[] = {{"deleted", "delete"},        {"installed", "install"}, {"stopped", "stop"},
               {"copies", "copy"},           {"processes", "process"}, {"uses", "use"},
               {"written", "write"},         {"setting", "set"},       {"installing", "install"},
               {"configuring", "configure"}, {"opening", "open"},      {"read", "read"}};
  for (const Case& c : bases) EXPECT_EQ(m.VerbBase(c.form), c.base) << c.form;
  EXPECT_EQ(m.ThirdPerson("copy"), "copies");
  EXPECT_EQ(m.ThirdPerson("push"), "pushes");
  EXPECT_EQ(m.ThirdPerson("read"), "reads");
  EXPECT_EQ(m.Past("write"), "wrote");
  EXPECT_EQ(m.Participle("stop"), "stopped");
  EXPECT_EQ(m.Participle("open"), "opened");
  EXPECT_EQ(m.IngForm("configure"), "configuring");
  EXPECT_EQ(m.IngForm("run"), "running");
  EXPECT_EQ(m.Plural("box"), "boxes");
  EXPECT_TRUE(m.LooksLikeParticiple("deleted"));
  EXPECT_TRUE(m.LooksLikeParticiple("shown"));
  EXPECT_FALSE(m.LooksLikeParticiple("red"));
}

TEST(Morphology, CaseOfTheFirstLetterFollowsTheModel) {
  EXPECT_EQ(MatchInitialCase("for example", "E.g."), "For example");
  // A lower-case model lowers "Click", but "OK" and "I" keep their capitals against a lower-case
  // model.
  EXPECT_EQ(MatchInitialCase("Click", "please"), "click");
  EXPECT_EQ(MatchInitialCase("OK", "ok"), "OK");
  EXPECT_EQ(MatchInitialCase("I", "me"), "I");
}

}  // namespace
}  // namespace zev::intrnplw
