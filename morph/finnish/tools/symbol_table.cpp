/*
 * Maps the names of lexical symbols to small numbers and back, for the build tools. Builtin seeds
 * the table with the letters, å, ä, ö, the apostrophe and "0". Load starts from Builtin and adds
 * one symbol per line of a file. Add enforces unique names and unique numbers from 0 to 127, and
 * keeps symbols numbered above 32 in the lexical-only list. Parse then turns a written lexical
 * string into numbers through Number.
 */
#include "symbol_table.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zev::suomi::build {

SymbolTable SymbolTable::Builtin() {
  SymbolTable t;
  // The letters a to z get numbers 1 to 26. So a is 1, k is 11 and z is 26.
  for (int i = 0; i < 26; ++i) t.Add(std::string(1, static_cast<char>('a' + i)), i + 1, 0);
  t.Add("å", 27, 0);
  t.Add("ä", 28, 0);
  t.Add("ö", 29, 0);
  t.Add("'", 30, 0);
  t.Add("0", 31, 0);
  // None of the builtin numbers is above 32, so the list is already empty here. It stays empty,
  // and lexical_only reports only symbols added after this point.
  t.extra_.clear();
  return t;
}

void SymbolTable::Add(const std::string& name, int number, std::uint8_t properties) {
  if (number < 0 || number >= 128)
    throw std::runtime_error("symbol " + name + ": number outside 0-127");
  // A file line that reuses a builtin name, such as "a", also throws here, because Load starts
  // from Builtin.
  if (numbers_.count(name)) throw std::runtime_error("symbol " + name + " defined twice");
  if (!names_[number].empty())
    throw std::runtime_error("symbol number " + std::to_string(number) + " used twice");
  numbers_[name] = number;
  names_[number] = name;
  properties_[number] = properties;
  if (number > 32) extra_.push_back({name, number, properties});
}

SymbolTable SymbolTable::Load(const std::string& path) {
  SymbolTable t = Builtin();
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open");
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // Skipped lines are counted too, so n in the error messages matches the file's own line
    // numbers.
    ++n;
    if (auto first = line.find_first_not_of(" \t");
        first == std::string::npos || line[first] == '#')
      continue;
    std::istringstream s(line);
    std::string name, word;
    int number;
    // This catches a line of other whitespace only, such as a lone carriage return, which passes
    // the space-and-tab test above.
    if (!(s >> name)) continue;
    if (!(s >> number)) throw std::runtime_error(path + ":" + std::to_string(n) + ": no number");
    std::uint8_t props = 0;
    // Properties are OR-ed together, in any order. For example, "boundary class" gives 0x04 | 0x01
    // = 0x05.
    while (s >> word) {
      if (word == "boundary")
        props |= 0x04;
      else if (word == "exempt")
        props |= 0x02;
      else if (word == "class")
        props |= 0x01;
      else
        throw std::runtime_error(path + ":" + std::to_string(n) + ": unknown property " + word);
    }
    t.Add(name, number, props);
  }
  return t;
}

std::optional<int> SymbolTable::Number(const std::string& name) const {
  auto it = numbers_.find(name);
  if (it == numbers_.end()) return std::nullopt;
  return it->second;
}

const std::string& SymbolTable::Name(int number) const {
  // at() throws for a number outside the vector. An unused number within range gives the empty
  // name.
  return names_.at(number);
}

std::vector<int> SymbolTable::Parse(const std::string& text) const {
  std::vector<int> out;
  for (std::size_t i = 0; i < text.size();) {
    std::string name;
    // A braced name keeps its braces. So "kat{T0}o" is split as k, a, t, "{T0}", o, which gives
    // 11, 1, 20, the number of "{T0}", and then 15.
    if (text[i] == '{') {
      auto close = text.find('}', i);
      if (close == std::string::npos) throw std::runtime_error("unclosed { in " + text);
      name = text.substr(i, close - i + 1);
      i = close + 1;
    } else {
      // A byte whose top three bits are 110 leads a two-byte UTF-8 sequence, as with å, ä and ö.
      // Every other byte is taken alone.
      std::size_t len = (static_cast<unsigned char>(text[i]) & 0xE0) == 0xC0 ? 2 : 1;
      name = text.substr(i, len);
      i += len;
    }
    auto n = Number(name);
    if (!n) throw std::runtime_error("unknown symbol " + name + " in " + text);
    out.push_back(*n);
  }
  return out;
}

}  // namespace zev::suomi::build
