// Units of exchange: translated targets come back with their codes, and
// every problem of an exchange file is collected before anything changes.
#include <gtest/gtest.h>

#include "shipped_tables.h"
#include "test_support.h"
#include "zev/workbench/translation_units.h"

using namespace zev::workbench;

namespace {

// Each call reads and parses the shipped table again.
MarkupTable Uim() {
  return zev::test::ShippedTable("VORNXUIM");
}

// Three segments, and only segment 2 holds text.
const char* kSource =
    ":qfn n=1.:PNLGRP.\n:eqfn.:qff n=2.:PANEL NAME=A.Work with :HP1.objects:EHP1.\n"
    ":eqff.:qfn n=3.:EPANEL.\n:eqfn.";
// The target moves the :HP1. code to the front of its text.
const char* kTarget =
    ":qfn n=1.:PNLGRP.\n:eqfn.:qff n=2.:PANEL NAME=A.:HP1.Objekte:EHP1. bearbeiten\n"
    ":eqff.:qfn n=3.:EPANEL.\n:eqfn.";

// A document indexed for the intake.
struct Document {
  // Builds the units the intake looks up. done holds the numbers of the segments taken as
  // translated.
  Document(const char* target, std::set<std::uint32_t> done)
      : source(zev::exits::ParseSegmentedViews(kSource)),
        targets(zev::exits::ParseSegmentedViews(target)),
        translated(std::move(done)) {
    std::string error;
    EXPECT_TRUE(units.Index(table, source, targets, translated, &error)) << error;
  }
  // table is declared first, so it is ready by the time the constructor body calls Index.
  MarkupTable table = Uim();
  std::vector<zev::exits::SegmentView> source, targets;
  std::set<std::uint32_t> translated;
  DocumentUnits units;
};

std::vector<Unit> Units(const char* target, std::set<std::uint32_t> translated) {
  std::vector<Unit> units;
  std::string error;
  EXPECT_TRUE(CollectUnits(Uim(), zev::exits::ParseSegmentedViews(kSource),
                           zev::exits::ParseSegmentedViews(target), translated, &units, &error))
      << error;
  return units;
}

}  // namespace

TEST(TranslationUnits, TargetCodesTakeTheIdsOfTheirSourceCodes) {
  // Segment 2 is marked translated, so its unit carries the target. The neighbouring qfn segments
  // fill before and after.
  std::vector<Unit> units = Units(kTarget, {2});
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(units[0].before, ":PNLGRP.\n");
  EXPECT_EQ(units[0].after, ":EPANEL.\n");
  XliffUnit x;
  std::string error;
  ASSERT_TRUE(UnitToXliff(units[0], 1252, &x, &error)) << error;
  ASSERT_TRUE(x.target.has_value());
  const auto& target = *x.target;
  // Four target pieces: code "1" with :HP1., the text, code "2", and " bearbeiten". The segment's
  // opening markup travels as a note.
  ASSERT_EQ(target.size(), 4u);
  EXPECT_EQ(target[0].id, "1");
  EXPECT_EQ(target[0].text, ":HP1.");
  EXPECT_EQ(target[2].id, "2");
  EXPECT_EQ(target[3].text, " bearbeiten");
  EXPECT_EQ(x.notes[0], "markup: :PANEL NAME=A.");

  // Back in: the codes are the source's whatever the target's <ph> holds.
  x.target->at(0).text.clear();
  x.hasSource = true;
  Document doc(kTarget, {2});
  TranslationIntake intake(doc.units, 1252);
  intake.Take(x);
  ASSERT_EQ(intake.problemCount(), 0u) << intake.problems()[0];
  ASSERT_EQ(intake.translations().size(), 1u);
  const Translation& t = intake.translations()[0];
  EXPECT_EQ(t.stale, "");
  // TargetSegmentText puts the opening markup back in front, while CheckedText leaves it out.
  EXPECT_EQ(TargetSegmentText(units[0], t.core), ":PANEL NAME=A.:HP1.Objekte:EHP1. bearbeiten\n");
  EXPECT_EQ(CheckedText(units[0], t.core), ":HP1.Objekte:EHP1. bearbeiten\n");
}

// A unit whose source is no longer the document's segment (the document was
// imported again, its messages swapped) is marked stale, in either format.
TEST(TranslationUnits, UnitsOfAnotherSourceAreStale) {
  // The document's own source serves as its target, and no segment is translated.
  Document doc(kSource, {});
  TranslationIntake intake(doc.units, 1252);
  XliffUnit same;
  same.id = "2";
  same.hasSource = true;
  // Code "1" is given with empty text, yet this unit must still not be stale.
  same.source = {
      {false, "", "Work with "}, {true, "1", ""}, {false, "", "objects"}, {true, "2", ":EHP1."}};
  same.target = std::vector<XliffPiece>{{false, "", "Objekte"}};
  intake.Take(same);
  XliffUnit swapped = same;
  swapped.source = {{false, "", "Delete objects"}};
  XliffUnit none = same;
  none.hasSource = false;
  // A different source, or no source at all, marks the unit stale, but it is still taken as a
  // translation.
  for (const XliffUnit& u : {swapped, none}) {
    TranslationIntake one(doc.units, 1252);
    one.Take(u);
    ASSERT_EQ(one.translations().size(), 1u);
    EXPECT_NE(one.translations()[0].stale, "");
  }
  ASSERT_EQ(intake.translations().size(), 1u);
  EXPECT_EQ(intake.translations()[0].stale, "");

  TranslationIntake tsv(doc.units, 1252);
  TsvRow row;
  row.id = "2";
  row.hasSource = true;
  row.source = "Delete objects";
  row.target = "Objekte";
  row.line = 1;
  tsv.Take(row);
  ASSERT_EQ(tsv.translations().size(), 1u);
  // The stale message quotes both sources, with the document's codes written inline.
  EXPECT_EQ(tsv.translations()[0].stale,
            "its source \"Delete objects\" is no longer the document's \"Work with "
            ":HP1.objects:EHP1.\"");
}

TEST(TranslationUnits, CollectsEveryProblemOfAnExchangeFile) {
  Document doc(kSource, {});
  // The first row for segment 2 is accepted. The rest are a second row for 2, the qfn segment 3, a
  // missing 9, a non-number and 0. Each is reported with its line instead of stopping at the
  // first.
  std::vector<TsvRow> rows = {{"2", "", "Gut", false, 1}, {"2", "", "Again", false, 2},
                              {"3", "", "x", false, 3},   {"9", "", "y", false, 4},
                              {"b", "", "z", false, 5},   {"0", "", "w", false, 6}};
  TranslationIntake tsv(doc.units, 1252);
  for (const TsvRow& row : rows) tsv.Take(row);
  std::vector<std::string> expected = {
      "line 2: segment 2 is translated twice", "line 3: segment 3 is not translatable",
      "line 4: the document has no segment 9", "line 5: \"b\" is not a segment number",
      "line 6: \"0\" is not a segment number"};
  EXPECT_EQ(tsv.problems(), expected);
  EXPECT_EQ(tsv.problemCount(), expected.size());

  XliffUnit u;
  u.id = "2";
  // An unknown code id and text bytes that code page 1252 cannot hold are both reported for the
  // one unit.
  u.target = std::vector<XliffPiece>{{true, "5", ""}, {false, "", "\xE2\x84\xA6"}};
  TranslationIntake xliff(doc.units, 1252);
  xliff.Take(u);
  ASSERT_EQ(xliff.problems().size(), 2u);
  EXPECT_NE(xliff.problems()[0].find("the code with id \"5\" is not one of the source's codes"),
            std::string::npos);
  EXPECT_NE(xliff.problems()[1].find("has no form in code page 1252"), std::string::npos);
}

TEST(TranslationUnits, UntranslatedAndOpenUnitsAreLeftOut) {
  Document doc(kSource, {});
  // Only the state "translated" yields a translation. The other states are left out without any
  // problem.
  for (const char* state : {"new", "needs-translation", "translated"}) {
    XliffUnit u;
    u.id = "2";
    u.state = state;
    u.target = std::vector<XliffPiece>{{false, "", "Text"}};
    TranslationIntake intake(doc.units, 1252);
    intake.Take(u);
    EXPECT_EQ(intake.problemCount(), 0u);
    EXPECT_EQ(intake.translations().size(), std::string(state) == "translated" ? 1u : 0u) << state;
  }
}

// A markup whose exit writes a field tag before each text: the unit carries
// the tag for the exit's check and the text's maximum width for XLIFF.
TEST(TranslationUnits, FieldTagGivesTheCheckItsTagAndTheUnitItsWidth) {
  MarkupTable table = zev::test::ShippedTable("VORNXDDS");
  const char* text =
      ":qfn n=1.     A  1  2':eqfn.:qfn n=2.<RTMS SN000100200040012\n>:eqfn.:qff n=3.Name:eqff."
      ":qfn n=4.'\n:eqfn.:qff n=5.Loose:eqff.";
  std::vector<Unit> units;
  std::string error;
  // The same text serves as source and target, and no segment is translated.
  ASSERT_TRUE(CollectUnits(table, zev::exits::ParseSegmentedViews(text),
                           zev::exits::ParseSegmentedViews(text), {}, &units, &error))
      << error;
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[0].fieldTag, "<RTMS SN000100200040012\n>");
  // The unit after the field tag gets its width, and the unit without one gets -1 and an empty
  // tag.
  EXPECT_EQ(units[0].maxWidth, 12);
  EXPECT_EQ(units[1].fieldTag, "");
  EXPECT_EQ(units[1].maxWidth, -1);
  XliffUnit x;
  ASSERT_TRUE(UnitToXliff(units[0], 1252, &x, &error)) << error;
  EXPECT_EQ(x.maxWidth, 12);
}
