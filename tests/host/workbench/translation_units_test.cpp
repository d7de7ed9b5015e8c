// Units of exchange: translated targets come back with their codes, and
// every problem of an exchange file is collected before anything changes.
#include <gtest/gtest.h>

#include "shipped_tables.h"
#include "test_support.h"
#include "zev/workbench/translation_units.h"

using namespace zev::workbench;

namespace {

MarkupTable Uim() {
  return zev::test::ShippedTable("VORNXUIM");
}

const char* kSource =
    ":qfn n=1.:PNLGRP.\n:eqfn.:qff n=2.:PANEL NAME=A.Work with :HP1.objects:EHP1.\n"
    ":eqff.:qfn n=3.:EPANEL.\n:eqfn.";
const char* kTarget =
    ":qfn n=1.:PNLGRP.\n:eqfn.:qff n=2.:PANEL NAME=A.:HP1.Objekte:EHP1. bearbeiten\n"
    ":eqff.:qfn n=3.:EPANEL.\n:eqfn.";

std::vector<Unit> Units(const char* target, std::set<std::uint32_t> translated) {
  std::vector<Unit> units;
  std::string error;
  EXPECT_TRUE(CollectUnits(Uim(), zev::exits::ParseSegmentedText(kSource),
                           zev::exits::ParseSegmentedText(target), translated, &units, &error))
      << error;
  return units;
}

}  // namespace

TEST(TranslationUnits, TargetCodesTakeTheIdsOfTheirSourceCodes) {
  std::vector<Unit> units = Units(kTarget, {2});
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(units[0].before, ":PNLGRP.\n");
  EXPECT_EQ(units[0].after, ":EPANEL.\n");
  XliffFile file;
  std::string error;
  ASSERT_TRUE(UnitsToXliff(units, 1252, &file, &error)) << error;
  ASSERT_TRUE(file.units[0].target.has_value());
  const auto& target = *file.units[0].target;
  ASSERT_EQ(target.size(), 4u);
  EXPECT_EQ(target[0].id, "1");
  EXPECT_EQ(target[0].text, ":HP1.");
  EXPECT_EQ(target[2].id, "2");
  EXPECT_EQ(target[3].text, " bearbeiten");
  EXPECT_EQ(file.units[0].notes[0], "markup: :PANEL NAME=A.");

  // Back in: the codes are the source's whatever the target's <ph> holds.
  file.units[0].target->at(0).text.clear();
  std::vector<Translation> translations;
  std::vector<std::string> problems;
  ASSERT_TRUE(TranslationsFromXliff(file, units, {1, 3}, 1252, &translations, &problems));
  ASSERT_EQ(translations.size(), 1u);
  EXPECT_EQ(TargetSegmentText(units[0], translations[0].core),
            ":PANEL NAME=A.:HP1.Objekte:EHP1. bearbeiten\n");
  EXPECT_EQ(CheckedText(units[0], translations[0].core), ":HP1.Objekte:EHP1. bearbeiten\n");
}

TEST(TranslationUnits, CollectsEveryProblemOfAnExchangeFile) {
  std::vector<Unit> units = Units(kSource, {});
  std::vector<TsvRow> rows = {{"2", "", "Gut", 1}, {"2", "", "Again", 2}, {"3", "", "x", 3},
                              {"9", "", "y", 4},   {"b", "", "z", 5},     {"0", "", "w", 6}};
  std::vector<Translation> translations;
  std::vector<std::string> problems;
  EXPECT_FALSE(TranslationsFromTsv(rows, units, {1, 3}, 1252, &translations, &problems));
  std::vector<std::string> expected = {
      "line 2: segment 2 is translated twice", "line 3: segment 3 is not translatable",
      "line 4: the document has no segment 9", "line 5: \"b\" is not a segment number",
      "line 6: \"0\" is not a segment number"};
  EXPECT_EQ(problems, expected);

  XliffFile file;
  XliffUnit u;
  u.id = "2";
  u.target = std::vector<XliffPiece>{{true, "5", ""}, {false, "", "\xE2\x84\xA6"}};
  file.units = {u};
  problems.clear();
  EXPECT_FALSE(TranslationsFromXliff(file, units, {1, 3}, 1252, &translations, &problems));
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("the code with id \"5\" is not one of the source's codes"),
            std::string::npos);
  EXPECT_NE(problems[1].find("has no form in code page 1252"), std::string::npos);
}

TEST(TranslationUnits, UntranslatedAndOpenUnitsAreLeftOut) {
  std::vector<Unit> units = Units(kSource, {});
  XliffFile file;
  for (const char* state : {"new", "needs-translation", "translated"}) {
    XliffUnit u;
    u.id = "2";
    u.state = state;
    u.target = std::vector<XliffPiece>{{false, "", "Text"}};
    file.units = {u};
    std::vector<Translation> translations;
    std::vector<std::string> problems;
    ASSERT_TRUE(TranslationsFromXliff(file, units, {}, 1252, &translations, &problems));
    EXPECT_EQ(translations.size(), std::string(state) == "translated" ? 1u : 0u) << state;
  }
}
