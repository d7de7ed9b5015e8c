/*
 * Keeps the rule table as one constant array and looks rows up by id or by code. Lookup by id is a
 * binary search with ASCII case folding, so rows must stay sorted by id in CompareNoCase order.
 * Lookup by code indexes the array directly, so each row's code must equal its position.
 * Out-of-range codes fall back to row 0, except in HelpPagePath, which returns an empty path.
 */
#include "zev/plainwise/rule_table.h"

#include <algorithm>

namespace zev::plainwise {
namespace {

// Rows are sorted by id as CompareNoCase orders them and numbered 0 upward in that order; a new
// row must keep both orders.
constexpr std::array<RuleRow, kRuleCount> kRows = {{
    {"A", "Unknown exception", 0, "PLWEDIT.HTM"},
    {"ABBR", "Latin abbreviation", 1, "ABBR.HTM"},
    {"ACRO", "1st occurrence of abbreviation", 2, "ACRO.HTM"},
    {"ADJCOMP", "Comparative and superlative", 3, "ADJCOMP.HTM"},
    {"AGREE", "Subject-verb agreement", 4, "AGREE.HTM"},
    {"AN", "Wrong indefinite article", 5, "AN.HTM"},
    {"ANDOR", "And/or", 6, "ANDOR.HTM"},
    {"APPOSITIVE", "missing appositive comma", 7, "APPOSITI.HTM"},
    {"CAPINI", "First word not capitalized", 8, "CAPINI.HTM"},
    {"CFEAS", "Non-parallel coordinated phrase", 9, "CFEAS.HTM"},
    {"CLAUCOM", "Missing clause comma", 10, "CLAUCOM.HTM"},
    {"CONJCOM", "Missing noun comma", 11, "CONJCOM.HTM"},
    {"CONTRACT", "Contraction", 12, "CONTRACT.HTM"},
    {"COORD1", "Ambiguous conjunction", 13, "COORD1.HTM"},
    {"COORD2", "Ambiguity in Coordination with Modifiers", 14, "COORD2.HTM"},
    {"CVWORD", "Controlled vocabulary", 15, "CVWORD.HTM"},
    {"DOUBLENEG", "Double negative", 16, "DOUBLENE.HTM"},
    {"DUPWORD", "Duplicated words", 17, "DUPWORD.HTM"},
    {"LISTINTRO", "List header", 18, "LISTINTR.HTM"},
    {"LONG", "Long sentence", 19, "LONG.HTM"},
    {"MANYPREPS", "Awkward noun phrase", 20, "MANYPREP.HTM"},
    {"MISSHYPHEN", "Missing hyphen", 21, "MISSHYPH.HTM"},
    {"MISSUBJ", "Missing subject", 22, "MISSUBJ.HTM"},
    {"NONFIN", "Ambiguous verb phrase", 23, "NONFIN.HTM"},
    {"NONFINWARN", "Ambiguous subject", 24, "NONFINWA.HTM"},
    {"NOTECH", "Long noun string", 25, "NOTECH.HTM"},
    {"PASS", "Ambiguous passive", 26, "PASS.HTM"},
    {"PERIOD", "Missing period", 27, "PERIOD.HTM"},
    {"PLUR", "(s) plural", 28, "PLUR.HTM"},
    {"PREPEND", "Dangling prepositions", 29, "PREPEND.HTM"},
    {"PRONAGREE", "Pronoun agreement", 30, "PRONAGRE.HTM"},
    {"PRONCASE", "Pronoun case", 31, "PRONCASE.HTM"},
    {"QUEST", "Missing question mark", 32, "QUEST.HTM"},
    {"R_WORDS", "Restricted word", 33, "R_WORDS.HTM"},
    {"SCOMMA", "Missing subordinate clause comma", 34, "SCOMMA.HTM"},
    {"SIMPLEPASS", "Passives", 35, "SIMPLEPA.HTM"},
    {"SLANG", "Slang", 36, "SLANG.HTM"},
    {"SPLICE", "Comma splice", 37, "SPLICE.HTM"},
    {"SUBJMODWARN", "Ambiguous attachment", 38, "SUBJMODW.HTM"},
    {"THAT", "Missing that", 39, "THAT.HTM"},
    {"UNKNOWN", "Unknown word", 40, "UNKNOWN.HTM"},
    {"X_WORDS", "X word", 41, "X_WORDS.HTM"},
}};

// Upper-cases a-z by subtracting the ASCII distance of 32 and leaves every other byte as it is, so
// '_' (95) sorts after all letters.
char Fold(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Negative, zero or positive like strcmp, folding ASCII letters only.
int CompareNoCase(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(Fold(a[i]));
    unsigned char y = static_cast<unsigned char>(Fold(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // When the common prefix is equal, the shorter string is less: "AN" against "ANDOR" gives -1.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

const RuleRow* Find(std::string_view id) {
  auto it = std::lower_bound(
      kRows.begin(), kRows.end(), id,
      [](const RuleRow& row, std::string_view key) { return CompareNoCase(row.id, key) < 0; });
  // lower_bound yields the first row not less than id, which is a neighbour when id is absent. For
  // example, "ANDX" lands on "APPOSITIVE", the compare is non-zero, and the result is null.
  if (it == kRows.end() || CompareNoCase(it->id, id) != 0) return nullptr;
  return &*it;
}

}  // namespace

const std::array<RuleRow, kRuleCount>& RuleTable() {
  return kRows;
}

Rule RuleOfId(std::string_view id) {
  const RuleRow* row = Find(id);
  // An unknown id yields Rule::A, the same as the id "A"; IsRuleId tells the two apart.
  return row ? static_cast<Rule>(row->code) : Rule::A;
}

bool IsRuleId(std::string_view id) {
  return Find(id) != nullptr;
}

const RuleRow& RowOf(Rule rule) {
  auto code = static_cast<std::size_t>(rule);
  return kRows[code < kRows.size() ? code : 0];
}

const char* RuleTitle(int code) {
  // A code outside 0..kRuleCount-1 gives row 0's title, so 99 gives "Unknown exception".
  return kRows[code >= 0 && code < kRuleCount ? code : 0].title;
}

std::string HelpPagePath(int code, std::string_view helpRoot) {
  // Unlike RuleTitle, an out-of-range code gives an empty path. Code 19 with root "/h" gives
  // "/h/HELP/LONG.HTM".
  if (code < 0 || code >= kRuleCount) return {};
  std::string path(helpRoot);
  path += "/HELP/";
  path += kRows[code].helpPage;
  return path;
}

}  // namespace zev::plainwise
