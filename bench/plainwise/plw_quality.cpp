// plw_quality [LABELLED-FILE] [--misses]: checks every labelled sentence
// through the engine's C face and prints precision and recall per rule.
// A finding counts once per sentence and rule: a sentence labelled PASS
// with two passives and a finding for one of them is one true positive.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "zev/intrnplw/intrnplw.h"
#include "zev/plainwise/rule_table.h"

namespace {

struct Labelled {
  std::set<std::string> expected;
  std::string sentence;
};

// Tallies for one rule or for all rules: precision is truePositives over truePositives +
// falsePositives, recall is truePositives over truePositives + falseNegatives.
struct Counts {
  int truePositives = 0, falsePositives = 0, falseNegatives = 0;
};

// Only lines that start with a space are taken as findings, and the fourth whitespace-separated
// field is the rule id. Because the result is a set, two findings of one rule in a sentence count
// once.
std::set<std::string> RulesFound(const char* buffer) {
  std::set<std::string> rules;
  std::istringstream in(buffer);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] != ' ') continue;
    std::istringstream fields(line);
    std::string segment, start, sentence, rule;
    fields >> segment >> start >> sentence >> rule;
    rules.insert(rule);
  }
  return rules;
}

std::string Percent(int part, int whole) {
  // An empty column shows "   -" rather than dividing by zero; otherwise the value is rounded into
  // four characters, so 3 of 4 gives "  75".
  if (whole == 0) return "   -";
  char text[16];
  std::snprintf(text, sizeof text, "%4.0f", 100.0 * part / whole);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  // Any argument other than --misses replaces the labelled file, and the last one wins.
  std::string path = ZEV_LABELLED_SENTENCES;
  bool misses = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--misses") == 0)
      misses = true;
    else
      path = argv[i];
  }
  std::ifstream in(path);
  if (!in) {
    std::cerr << path << ": cannot be read\n";
    // Exit code 2 means the labelled file is unusable, and 1 means the engine failed.
    return 2;
  }
  std::vector<Labelled> corpus;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // Only the first tab splits the line, so the sentence may itself hold tabs.
    std::size_t tab = line.find('\t');
    if (tab == std::string::npos) {
      std::cerr << path << ": a line without a tab: " << line << "\n";
      return 2;
    }
    Labelled l;
    std::istringstream labels(line.substr(0, tab));
    std::string rule;
    while (labels >> rule)
      if (rule != "-") l.expected.insert(rule);
    l.sentence = line.substr(tab + 1);
    corpus.push_back(l);
  }

  std::map<std::string, Counts> counts;
  Counts all;
  int exact = 0;
  for (const Labelled& l : corpus) {
    char* result = nullptr;
    // The engine allocates the result buffer, and plwFreeBuf releases it once RulesFound has
    // copied the rule ids out.
    std::uint16_t flags = plwAnalyze(l.sentence.c_str(), &result, "", "", "");
    if (flags != 0) {
      std::cerr << "engine error " << flags << ": " << plwLastError() << "\n";
      return 1;
    }
    std::set<std::string> found = RulesFound(result);
    plwFreeBuf(result);
    // A sentence with no labels and no findings also counts as exact.
    if (found == l.expected) ++exact;
    for (const std::string& r : found) {
      bool hit = l.expected.count(r) > 0;
      (hit ? counts[r].truePositives : counts[r].falsePositives)++;
      (hit ? all.truePositives : all.falsePositives)++;
      if (!hit && misses) std::cout << "extra   " << r << "\t" << l.sentence << "\n";
    }
    for (const std::string& r : l.expected) {
      if (found.count(r)) continue;
      counts[r].falseNegatives++;
      all.falseNegatives++;
      if (misses) std::cout << "missed  " << r << "\t" << l.sentence << "\n";
    }
  }

  std::cout << corpus.size() << " sentences, " << exact
            << " with exactly the labelled findings\n\n";
  std::cout << "| Rule | Labelled | Found | Correct | Precision % | Recall % |\n";
  std::cout << "|---|---:|---:|---:|---:|---:|\n";
  // Rows follow the order of RuleTable, and only rules that were labelled or found get a row. A
  // rule id missing from the table gets no row but still counts in the "all" line.
  for (const zev::plainwise::RuleRow& row : zev::plainwise::RuleTable()) {
    auto it = counts.find(row.id);
    if (it == counts.end()) continue;
    const Counts& c = it->second;
    int labelled = c.truePositives + c.falseNegatives, found = c.truePositives + c.falsePositives;
    std::cout << "| " << row.id << " | " << labelled << " | " << found << " | " << c.truePositives
              << " | " << Percent(c.truePositives, found) << " | "
              << Percent(c.truePositives, labelled) << " |\n";
  }
  int labelled = all.truePositives + all.falseNegatives,
      found = all.truePositives + all.falsePositives;
  std::cout << "| all | " << labelled << " | " << found << " | " << all.truePositives << " | "
            << Percent(all.truePositives, found) << " | " << Percent(all.truePositives, labelled)
            << " |\n";
  return 0;
}
