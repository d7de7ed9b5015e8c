/*
 * Checks the rule table against the lookups built on it. The table has 42 rows, each numbered by
 * its position, and ids in strictly increasing order so that RuleOfId can search them. Ids match
 * without regard to case, with row 0 for unknown ids. Titles fall back and help paths come back
 * empty outside the table. Every row's help page exists in the help sources.
 */
#include "zev/plainwise/rule_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace zev::plainwise {
namespace {

TEST(RuleTable, RowsAreSortedForTheBinarySearchAndNumberedByRow) {
  const auto& rows = RuleTable();
  ASSERT_EQ(rows.size(), 42u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].code, i);
    // Each string must stay within its limit: 19, 59 and 12 characters.
    EXPECT_LE(std::strlen(rows[i].id), 19u);
    EXPECT_LE(std::strlen(rows[i].title), 59u);
    EXPECT_LE(std::strlen(rows[i].helpPage), 12u);
    if (i > 0) {
      // A strict order also rules out duplicate ids.
      EXPECT_LT(std::string(rows[i - 1].id), std::string(rows[i].id)) << rows[i].id;
    }
    EXPECT_EQ(RuleOfId(rows[i].id), static_cast<Rule>(i)) << rows[i].id;
  }
}

TEST(RuleTable, IdsMatchWithoutRegardToCaseAndUnknownOnesAreRowZero) {
  EXPECT_EQ(RuleOfId("pass"), Rule::Pass);
  EXPECT_EQ(RuleOfId("X_Words"), Rule::XWords);
  EXPECT_EQ(RuleOfId("NONFINWARN"), Rule::NonFinWarn);
  // A mere prefix of NONFINWARN does not match and falls to row 0.
  EXPECT_EQ(RuleOfId("NONFI"), Rule::A);
  EXPECT_EQ(RuleOfId(""), Rule::A);
  // PASS is an id; PASSIVE is not.
  EXPECT_FALSE(IsRuleId("PASSIVE"));
  EXPECT_TRUE(IsRuleId("a"));
  EXPECT_STREQ(RuleId(Rule::SimplePass), "SIMPLEPASS");
}

TEST(RuleTable, TitlesAndHelpPagesOutsideTheTableFallBack) {
  EXPECT_STREQ(RuleTitle(26), "Ambiguous passive");
  EXPECT_STREQ(RuleTitle(42), "Unknown exception");
  EXPECT_STREQ(RuleTitle(-1), "Unknown exception");
  EXPECT_EQ(HelpPagePath(41, "/opt/zev"), "/opt/zev/HELP/X_WORDS.HTM");
  // Row 0 has its own help page, PLWEDIT.HTM.
  EXPECT_EQ(HelpPagePath(0, "/opt/zev"), "/opt/zev/HELP/PLWEDIT.HTM");
  EXPECT_EQ(HelpPagePath(42, "/opt/zev"), "");
}

TEST(RuleTable, EveryRuleHasItsHelpPage) {
  for (const RuleRow& row : RuleTable()) {
    std::ifstream page(std::string(ZEV_HELP_SOURCE_DIR) + "/" + row.helpPage);
    EXPECT_TRUE(page.good()) << row.helpPage;
  }
}

}  // namespace
}  // namespace zev::plainwise
