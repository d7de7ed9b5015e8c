// Turns the rule transducers that hfst-twolc compiled from
// data/finnish/rules.twolc (printed by hfst-fst2txt) into the module's rule
// tables: the pair table, and for each of the 22 automata a column map that
// merges pairs the rule treats alike and a transition table whose rows fit
// the automaton's fixed width. Writes a C++ source and a summary.
//
// usage: fi_rules_compiler SYMBOLS.tsv RULES.att OUT.cpp SUMMARY.txt [NAMES.txt]
// (NAMES: what hfst-summarize prints, for the rule names in the summary)
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../alphabet.h"
#include "../tables.h"
#include "symbol_table.h"

namespace zev::suomi::build {
namespace {

constexpr const char* kIdentity = "@_IDENTITY_SYMBOL_@";

struct Fst {
  std::string name;
  std::vector<std::map<std::pair<std::string, std::string>, int>> arcs;  // by state
  std::set<int> finals;
  std::set<std::pair<std::string, std::string>> mentioned;
  int States() const { return static_cast<int>(arcs.size()); }
};

std::vector<Fst> ReadAtt(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open");
  std::vector<Fst> out(1);
  std::string line;
  auto grow = [](Fst& f, int s) {
    if (f.States() <= s) f.arcs.resize(s + 1);
  };
  while (std::getline(in, line)) {
    if (line == "--") {
      out.emplace_back();
      continue;
    }
    std::vector<std::string> f;
    std::istringstream s(line);
    for (std::string part; std::getline(s, part, '\t');) f.push_back(part);
    Fst& fst = out.back();
    if (f.size() <= 2) {
      int st = std::stoi(f[0]);
      grow(fst, st);
      fst.finals.insert(st);
    } else {
      int from = std::stoi(f[0]), to = std::stoi(f[1]);
      grow(fst, std::max(from, to));
      auto key = std::make_pair(f[2], f[3]);
      if (fst.arcs[from].count(key)) throw std::runtime_error("rule is not deterministic");
      fst.arcs[from][key] = to;
      fst.mentioned.insert(key);
    }
  }
  if (out.back().arcs.empty()) out.pop_back();
  return out;
}

std::string Hex(std::uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08X", v);
  return b;
}

struct Compiled {
  int width = 0;                                // columns used, column 0 included
  std::vector<int> column;                      // by pair number
  std::vector<std::vector<std::uint8_t>> rows;  // state 0 (reject) first
};

int Run(int argc, char** argv) {
  if (argc != 5 && argc != 6)
    throw std::runtime_error("usage: fi_rules_compiler SYMBOLS RULES.att OUT.cpp SUMMARY [NAMES]");
  std::vector<std::string> rule_names;
  if (argc == 6) {
    std::ifstream in(argv[5]);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("name: ", 0) != 0) continue;
      std::string n = line.substr(6);
      n.erase(std::remove(n.begin(), n.end(), '"'), n.end());
      while (!n.empty() && n.back() == ' ') n.pop_back();
      rule_names.push_back(n);
    }
  }
  SymbolTable symbols = SymbolTable::Load(argv[1]);
  std::vector<Fst> fsts = ReadAtt(argv[2]);
  if (fsts.size() > kAutomata)
    throw std::runtime_error(std::to_string(fsts.size()) + " rules, at most 22 automata");

  auto lexical = [&](const std::string& n) {
    if (n == "@0@") return 31;
    auto v = symbols.Number(n);
    if (!v) throw std::runtime_error("rule symbol " + n + " is not in the symbol table");
    return *v;
  };
  auto surface = [&](const std::string& n) {
    int v = lexical(n);
    if (v > 31) throw std::runtime_error("lexical-only symbol " + n + " on the surface side");
    return v;
  };

  // Pair numbers: every pair a rule mentions, ordered by lexical then surface.
  std::set<std::pair<int, int>> pair_set;
  std::map<std::pair<std::string, std::string>, std::pair<int, int>> pair_of_names;
  for (const Fst& f : fsts)
    for (const auto& key : f.mentioned) {
      if (key.first.rfind("@", 0) == 0 && key.first != "@0@") continue;
      std::pair<int, int> p{lexical(key.first), surface(key.second)};
      if (p.first == 31 && p.second == 31) continue;
      pair_set.insert(p);
      pair_of_names[key] = p;
    }
  if (pair_set.size() >= kPairSlots)
    throw std::runtime_error(std::to_string(pair_set.size()) + " pairs, at most 143");
  std::map<std::pair<int, int>, int> pair_number;
  std::vector<std::pair<int, int>> pairs(1);
  for (const auto& p : pair_set) {
    pair_number[p] = static_cast<int>(pairs.size());
    pairs.push_back(p);
  }
  const int pair_count = static_cast<int>(pairs.size());

  std::vector<Compiled> compiled;
  for (const Fst& f : fsts) {
    Compiled c;
    const int n = f.States();
    if (n > 254) throw std::runtime_error("a rule has more than 254 states");
    // Next state (twolc state + 1, 0 = reject) for each state and pair.
    std::vector<std::vector<int>> next(pair_count, std::vector<int>(n, 0));
    for (const auto& [names, p] : pair_of_names) {
      int number = pair_number[p];
      for (int s = 0; s < n; ++s) {
        auto it = f.arcs[s].find(names);
        if (it != f.arcs[s].end()) next[number][s] = it->second + 1;
      }
    }
    // A pair the rule never names behaves as the rule's identity symbol.
    for (int number = 1; number < pair_count; ++number) {
      auto [l, sf] = pairs[number];
      bool named = false;
      for (const auto& [names, p] : pair_of_names)
        if (p == pairs[number] && f.mentioned.count(names)) named = true;
      if (named || l != sf) continue;
      for (int s = 0; s < n; ++s) {
        auto it = f.arcs[s].find({kIdentity, kIdentity});
        if (it != f.arcs[s].end()) next[number][s] = it->second + 1;
      }
    }
    std::map<std::vector<int>, int> classes;
    c.column.assign(kPairSlots, 0);
    std::vector<int> reject(n, 0);
    for (int number = 0; number < pair_count; ++number) {
      const std::vector<int>& sig = number == 0 ? reject : next[number];
      auto it = classes.find(sig);
      if (it == classes.end())
        it = classes.emplace(sig, static_cast<int>(classes.size()) + 1).first;
      c.column[number] = it->second;
    }
    c.width = static_cast<int>(classes.size()) + 1;
    for (int number = pair_count; number < kPairSlots; ++number) c.column[number] = c.column[0];
    c.rows.assign(n + 1, std::vector<std::uint8_t>(c.width, 0));
    for (int s = 0; s < n; ++s) {
      c.rows[s + 1][0] = f.finals.count(s) ? 1 : 0;
      for (const auto& [sig, col] : classes) c.rows[s + 1][col] = static_cast<std::uint8_t>(sig[s]);
    }
    compiled.push_back(std::move(c));
  }

  // The widest rule goes to the widest automaton, and so on down.
  std::vector<int> rule_order(compiled.size()), slot_order(kAutomata);
  for (std::size_t i = 0; i < rule_order.size(); ++i) rule_order[i] = static_cast<int>(i);
  for (int i = 0; i < kAutomata; ++i) slot_order[i] = i;
  std::stable_sort(rule_order.begin(), rule_order.end(),
                   [&](int a, int b) { return compiled[a].width > compiled[b].width; });
  std::stable_sort(slot_order.begin(), slot_order.end(),
                   [](int a, int b) { return kRowWidths[a] > kRowWidths[b]; });
  std::vector<int> rule_in_slot(kAutomata, -1);
  for (std::size_t i = 0; i < rule_order.size(); ++i) {
    int r = rule_order[i], slot = slot_order[i];
    if (compiled[r].width > kRowWidths[slot])
      throw std::runtime_error(
          "rule " + std::to_string(r + 1) + " needs " + std::to_string(compiled[r].width) +
          " columns; the automaton left has " + std::to_string(kRowWidths[slot]));
    rule_in_slot[slot] = r;
  }

  // Surface candidates: each lexical symbol's realisations, letters first.
  std::vector<std::vector<int>> candidates(kLexicalSymbols);
  for (int number = 1; number < pair_count; ++number)
    candidates[pairs[number].first].push_back(pairs[number].second);

  std::uint32_t hash = 2166136261u;
  auto mix = [&](std::uint32_t v) { hash = (hash ^ v) * 16777619u; };
  for (const auto& p : pairs) mix(p.first * 64 + p.second);

  std::ostringstream cpp;
  cpp << "// Generated by fi_rules_compiler from data/finnish/rules.twolc. Do not edit.\n"
      << "#include \"tables.h\"\n\nnamespace zev::suomi {\nnamespace {\n\n";
  cpp << "const std::uint8_t kPairs[128 * 33] = {";
  std::vector<int> table(128 * 33, 0);
  for (int number = 1; number < pair_count; ++number)
    table[pairs[number].first * 33 + pairs[number].second] = number;
  for (std::size_t i = 0; i < table.size(); ++i)
    cpp << (i ? "," : "") << (i % 33 ? "" : "\n  ") << table[i];
  cpp << "};\n\nconst std::uint8_t kColumns[22][144] = {";
  std::ostringstream summary;
  summary << "pairs: " << pair_count - 1 << " of 143\n";
  for (int slot = 0; slot < kAutomata; ++slot) {
    int r = rule_in_slot[slot];
    cpp << "\n  {";
    for (int p = 0; p < kPairSlots; ++p) {
      int col = r < 0 ? 1 : compiled[r].column[p];
      if (r < 0 && p == 0) col = 1;
      cpp << (p ? "," : "") << col;
      mix(col);
    }
    cpp << "},";
  }
  cpp << "};\n\n";
  std::vector<int> state_counts;
  for (int slot = 0; slot < kAutomata; ++slot) {
    int r = rule_in_slot[slot];
    const int w = kRowWidths[slot];
    std::vector<std::vector<std::uint8_t>> rows;
    if (r < 0) {
      rows.assign(2, std::vector<std::uint8_t>(w, 0));
      std::fill(rows[1].begin(), rows[1].end(), 1);
      summary << "automaton " << slot + 1 << " (width " << w << "): accepts everything\n";
    } else {
      rows = compiled[r].rows;
      for (auto& row : rows) row.resize(w, 0);
      summary << "automaton " << slot + 1 << " (width " << w << "): rule "
              << (static_cast<std::size_t>(r) < rule_names.size() ? "\"" + rule_names[r] + "\""
                                                                  : std::to_string(r + 1))
              << ", " << rows.size() - 1 << " states, " << compiled[r].width << " columns\n";
    }
    state_counts.push_back(static_cast<int>(rows.size()));
    cpp << "const std::uint8_t kRows" << slot << "[] = {";
    bool first = true;
    for (const auto& row : rows)
      for (std::uint8_t b : row) {
        cpp << (first ? "" : ",") << int(b);
        first = false;
        mix(b);
      }
    cpp << "};\n";
  }
  cpp << "\nconst std::uint8_t* const kRows[22] = {";
  for (int slot = 0; slot < kAutomata; ++slot) cpp << (slot ? ", " : "") << "kRows" << slot;
  cpp << "};\nconst std::uint16_t kStateCounts[22] = {";
  for (int slot = 0; slot < kAutomata; ++slot) cpp << (slot ? ", " : "") << state_counts[slot];
  cpp << "};\n\n";
  for (int l = 0; l < kLexicalSymbols; ++l) {
    cpp << "const std::uint8_t kCandidates" << l << "[] = {";
    auto c = candidates[l];
    std::stable_partition(c.begin(), c.end(), [](int s) { return s != 31; });
    for (int s : c) cpp << s << ",";
    cpp << "0};\n";
  }
  cpp << "const std::uint8_t* const kCandidates[128] = {";
  for (int l = 0; l < kLexicalSymbols; ++l) cpp << (l ? ", " : "") << "kCandidates" << l;
  cpp << "};\n\n}  // namespace\n\nconst RuleTables& FinnishRuleTables() {\n"
      << "  static const RuleTables tables{" << Hex(hash)
      << "u, kPairs, kColumns, kRows, kStateCounts, kCandidates};\n  return tables;\n}\n\n"
      << "}  // namespace zev::suomi\n";
  summary << "rule set id: " << Hex(hash) << "\n";
  std::ofstream(argv[3]) << cpp.str();
  std::ofstream(argv[4]) << summary.str();
  return 0;
}

}  // namespace
}  // namespace zev::suomi::build

int main(int argc, char** argv) {
  try {
    return zev::suomi::build::Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "fi_rules_compiler: " << e.what() << "\n";
    return 1;
  }
}
