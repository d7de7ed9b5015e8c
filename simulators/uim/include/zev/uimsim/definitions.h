// What the definition pass collects before the first panel of a file:
// classes and variables (for field widths and texts), key lists and truth
// tables. The lists live until the file is done.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zev/uimsim/unit_source.h"

namespace zev::uimsim {

class TextReader;

struct VariableDefinition {
  enum Kind { Class = 1, Variable = 2 };
  std::string name;
  std::string text;  // a class: the text of its first :TI; a variable: its class's
  Kind kind = Class;
  int width = 0;
  SourceRef ref;  // of the text
};

struct KeyItem {
  std::string list;
  std::string condition;  // empty without COND
  std::string text;       // "F3=Exit"
  SourceRef ref;
};

struct TruthTableEntry {
  std::string table;
  std::string condition;
  std::string values;  // values[r - 1]: the value of :TTROW r ('0' false)
};

// A class is at most this many characters wide (widths are 16-bit numbers);
// wider classes are taken as this, so that one field cannot blow a panel up
// to millions of rows.
inline constexpr int kMaxFieldWidth = 32767;

// Truth tables hold at most this many rows.
inline constexpr std::size_t kMaxTruthTableRows = 256;

class Definitions {
 public:
  void Clear();

  void AddVariable(VariableDefinition definition);
  // The first definition of `kind` named `name` (upper case), or null.
  const VariableDefinition* Find(std::string_view name, VariableDefinition::Kind kind) const;
  // The text and width of variable `name`; empty and 0 when it is unknown.
  const VariableDefinition* Variable(std::string_view name) const {
    return Find(name, VariableDefinition::Variable);
  }

  std::vector<VariableDefinition> variables;
  std::vector<KeyItem> keys;
  std::vector<TruthTableEntry> truthTable;

  // The entry for `condition`: of table `table` when it has one, else the
  // first of any table. Null when no table names the condition.
  const TruthTableEntry* Condition(std::string_view condition, std::string_view table) const;

  // Rows of the file's first truth table (1 when the file has none): the
  // variants a panel is rendered in.
  int VariantCount() const;

 private:
  std::unordered_map<std::string, std::size_t> index_[2];
};

// Reads from the start of the source to the first :PANEL, :HELP, :PRTPNL or
// :PRTHEAD and fills `definitions`. The source is left so that its next unit
// is that panel tag.
void RunDefinitionPass(UnitSource& source, TextReader& texts, Definitions* definitions);

}  // namespace zev::uimsim
