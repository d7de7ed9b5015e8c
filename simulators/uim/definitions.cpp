/*
 * Collects class, variable, key-list and truth-table definitions from the units that come before a
 * file's first panel tag, and answers lookups on them. RunDefinitionPass reads units from a
 * UnitSource, acts on each tag word and keeps state from one tag to the next: the open class, the
 * current key list, and the range of truth-table entries that the last :TT created. Because of
 * that state, :TI, :ECLASS, :KEYI and :TTROW only take effect after their opening tag. Classes and
 * variables share one vector and have two name indexes into it.
 */
#include "zev/uimsim/definitions.h"

#include <algorithm>

#include "tag_attributes.h"
#include "text_reader.h"
#include "uim_tags.h"
#include "uim_text.h"

namespace zev::uimsim {

// The indexes hold positions in `variables`, so they are emptied together with it.
void Definitions::Clear() {
  variables.clear();
  keys.clear();
  truthTable.clear();
  index_[0].clear();
  index_[1].clear();
}

void Definitions::AddVariable(VariableDefinition definition) {
  // index_[0] holds classes and index_[1] variables, each mapping a name to the position the
  // definition is about to take. emplace keeps an existing key, so a duplicate name is stored in
  // the vector but Find still returns the first definition.
  auto& index = index_[definition.kind == VariableDefinition::Class ? 0 : 1];
  index.emplace(definition.name, variables.size());
  variables.push_back(std::move(definition));
}

const VariableDefinition* Definitions::Find(std::string_view name,
                                            VariableDefinition::Kind kind) const {
  const auto& index = index_[kind == VariableDefinition::Class ? 0 : 1];
  // The lookup is an exact match on the name as given, copied into a std::string to fit the map's
  // key type.
  auto found = index.find(std::string(name));
  return found == index.end() ? nullptr : &variables[found->second];
}

const TruthTableEntry* Definitions::Condition(std::string_view condition,
                                              std::string_view table) const {
  // An empty condition never matches, even if some entry has an empty name.
  if (condition.empty()) return nullptr;
  const TruthTableEntry* any = nullptr;
  // One scan serves both cases. An exact table match returns at once; otherwise the first entry
  // for the condition is remembered. Example: with (T1,C) and (T2,C), table T2 gives the second
  // entry and table T3 gives the first.
  for (const TruthTableEntry& entry : truthTable) {
    if (entry.condition != condition) continue;
    if (entry.table == table) return &entry;
    if (any == nullptr) any = &entry;
  }
  return any;
}

int Definitions::VariantCount() const {
  // Counts the leading non-blank characters of the first entry's values. :TTROW fills these from
  // position 0, so three rows give "101 ..." and a count of 3. An all-blank string still gives 1.
  if (truthTable.empty()) return 1;
  const std::string& values = truthTable.front().values;
  int rows = 0;
  while (static_cast<std::size_t>(rows) < values.size() && values[rows] != ' ') ++rows;
  return rows > 0 ? rows : 1;
}

namespace {

// Width of a class from its BASETYPE ("CHAR 20", "BIN 15", "ZONED 5 0" ...).
int WidthOfBaseType(std::string_view basetype) {
  std::vector<std::string> words = Words(basetype);
  if (words.empty()) return 0;
  const std::string& type = words[0];
  auto number = [&]() {
    // The number is the leading digits of the second word. Accumulation stops once it passes
    // 100000, which keeps the int from overflowing. "ZONED 5 0" gives 5; "CHAR" alone gives 0.
    if (words.size() < 2 || !uim::IsDigit(words[1][0])) return 0;
    int n = 0;
    for (char c : words[1]) {
      if (!uim::IsDigit(c) || n > 100000) break;
      n = n * 10 + (c - '0');
    }
    return n;
  };
  // Type names are matched by their start: "ZONED" is a ZONE type, "PACKED" a PACK one.
  auto is = [&](std::string_view name) { return type.compare(0, name.size(), name) == 0; };
  // "BIN 15" (second word starting with '1') gives 6; any other BIN, including one with no size,
  // gives 11.
  if (is("BIN")) return words.size() > 1 && words[1][0] == '1' ? 6 : 11;
  for (std::string_view numbered : {"CHAR", "IGC", "NAME", "OBJNAME", "PACK", "ZONE"})
    if (is(numbered)) return number();
  // Dates and times are 8 wide, ACTION is 1 wide and an unknown base type is 0.
  if (is("DATE") || is("TIME")) return 8;
  if (is("ACTION")) return 1;
  return 0;
}

}  // namespace

void RunDefinitionPass(UnitSource& source, TextReader& texts, Definitions* definitions) {
  // These locals live across the whole loop and carry the open class, key list and truth table
  // from tag to tag.
  VariableDefinition current;
  bool haveClassText = false;
  std::string keyList;
  bool keysEnabled = false;
  std::size_t tableStart = 0, tableSize = 0;
  std::size_t tableRow = 0;
  std::string unit;
  for (;;) {
    UnitResult result = source.Next(&unit, true);
    if (result == UnitResult::End) return;
    source.ForgetBefore(source.UnitIndex());  // definitions are never read again
    std::string word = TagWord(unit);
    if (word.empty()) continue;
    if (IsPanelStartWord(word)) {
      // Steps back to the unit just read, so the caller's next read returns the panel tag.
      source.Reposition(source.UnitIndex());
      return;
    }
    if (word == "CLASS") {
      // Resetting here keeps the text and width of the previous class from carrying over.
      current = VariableDefinition();
      current.kind = VariableDefinition::Class;
      current.name = AttributeOr(unit, "NAME");
      // An explicit WIDTH wins over the width derived from BASETYPE.
      if (auto width = NumericAttribute(unit, "WIDTH"))
        current.width = *width;
      else
        current.width = WidthOfBaseType(AttributeOr(unit, "BASETYPE"));
      current.width = std::min(current.width, kMaxFieldWidth);
      current.ref = source.CurrentRef();
      haveClassText = false;
    } else if (word == "TI") {
      // Only the first :TI after a :CLASS that reads successfully is kept. If reading fails, the
      // next :TI tries again.
      if (!haveClassText && texts.Read()) {
        current.text = texts.text();
        current.ref = texts.ref();
        haveClassText = true;
      }
    } else if (word == "ECLASS") {
      // A class is only registered at :ECLASS, so a :VAR placed before its class's :ECLASS does
      // not find the class.
      definitions->AddVariable(current);
    } else if (word == "VAR") {
      VariableDefinition variable;
      variable.kind = VariableDefinition::Variable;
      variable.name = AttributeOr(unit, "NAME");
      variable.ref = source.CurrentRef();
      // The class must already be registered. For an unknown class the variable keeps an empty
      // text, width 0 and its own ref.
      if (const VariableDefinition* cls =
              definitions->Find(AttributeOr(unit, "CLASS"), VariableDefinition::Class)) {
        variable.text = cls->text;
        variable.width = cls->width;
        variable.ref = cls->ref;
      }
      definitions->AddVariable(std::move(variable));
    } else if (word == "KEYL") {
      keyList = AttributeOr(unit, "NAME");
      // A :KEYL without NAME turns off the following :KEYI tags until the next :KEYL.
      keysEnabled = !keyList.empty();
    } else if (word == "KEYI") {
      if (!keysEnabled) continue;
      KeyItem key;
      key.list = keyList;
      key.condition = AttributeOr(unit, "COND");
      // A key item whose text cannot be read is dropped.
      if (!texts.Read()) continue;
      key.text = texts.text();
      key.ref = texts.ref();
      definitions->keys.push_back(std::move(key));
    } else if (word == "TT") {
      std::optional<std::string> name = Attribute(unit, "NAME");
      if (!name) continue;
      // Each CONDS word becomes one entry whose values are pre-filled with blanks up to
      // kMaxTruthTableRows.
      tableStart = definitions->truthTable.size();
      for (std::string& condition : Words(AttributeOr(unit, "CONDS"))) {
        TruthTableEntry entry;
        entry.table = *name;
        entry.condition = std::move(condition);
        entry.values.assign(kMaxTruthTableRows, ' ');
        definitions->truthTable.push_back(std::move(entry));
      }
      tableSize = definitions->truthTable.size() - tableStart;
      tableRow = 0;
    } else if (word == "TTROW") {
      std::optional<std::string> values = Attribute(unit, "VALUES");
      if (!values) continue;
      // tableRow counts only rows that have VALUES. Rows past the limit are ignored.
      if (++tableRow > kMaxTruthTableRows) continue;
      std::vector<std::string> words = Words(*values);
      // The i-th word goes to the i-th condition, first character only, and extra words are
      // ignored. Example: CONDS='A B' with row 2 VALUES='1 0' sets A.values[1]='1' and
      // B.values[1]='0'.
      for (std::size_t i = 0; i < words.size() && i < tableSize; ++i)
        definitions->truthTable[tableStart + i].values[tableRow - 1] = words[i][0];
    }
  }
}

}  // namespace zev::uimsim
