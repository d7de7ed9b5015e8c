// The rules of the controlled-English check: the id the engine writes into a
// results file, the title the writer reads, the row number that the results
// records and the rule filter use, and the help page of each rule.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zev::plainwise {

// Row numbers of the rule table. Row 0 stands for every id the table does
// not know.
enum class Rule : std::uint16_t {
  A,
  Abbr,
  Acro,
  AdjComp,
  Agree,
  An,
  AndOr,
  Appositive,
  CapIni,
  CFeas,
  ClauCom,
  ConjCom,
  Contract,
  Coord1,
  Coord2,
  CvWord,
  DoubleNeg,
  DupWord,
  ListIntro,
  Long,
  ManyPreps,
  MissHyphen,
  MisSubj,
  NonFin,
  NonFinWarn,
  NoTech,
  Pass,
  Period,
  Plur,
  PrepEnd,
  PronAgree,
  PronCase,
  Quest,
  RWords,
  SComma,
  SimplePass,
  Slang,
  Splice,
  SubjModWarn,
  That,
  Unknown,
  XWords,
};

inline constexpr int kRuleCount = 42;

struct RuleRow {
  const char* id;        // at most 19 characters
  const char* title;     // at most 59 characters
  std::uint16_t code;    // the row number
  const char* helpPage;  // at most 12 characters
};

// The 42 rows, sorted by id without regard to case.
const std::array<RuleRow, kRuleCount>& RuleTable();

// The row of an id, compared without regard to case; row 0 when the table
// does not know it.
Rule RuleOfId(std::string_view id);
// Whether the table knows the id (row 0's "A" included).
bool IsRuleId(std::string_view id);

const RuleRow& RowOf(Rule rule);
inline const char* RuleId(Rule rule) {
  return RowOf(rule).id;
}

// The title of a row number; numbers outside the table give row 0's title.
const char* RuleTitle(int code);

// Full path of the help page of a row number: the help root, "/HELP/" and
// the page name. Empty for numbers outside the table.
std::string HelpPagePath(int code, std::string_view helpRoot);

}  // namespace zev::plainwise
