// Builds "suomi.dic", "suomi.abr" and the module's lemma tables from the
// sources in data/finnish, keeping the most frequent words that fit the
// dictionary's limits, and reports the coverage.
//
// usage: fi_dict_compiler SYMBOLS PARADIGMS KOTUS EXTRA IRREGULAR FREQUENCY
//                         ABBREVIATIONS RULES_SUMMARY OUT.dic OUT.abr OUT.cpp REPORT
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "dict_compiler.h"

namespace zev::suomi::build {
namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot open");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out.flush()) throw std::runtime_error(path + ": cannot write");
}

std::uint32_t RulesId(const std::string& summary) {
  auto at = summary.find("rule set id: ");
  if (at == std::string::npos) throw std::runtime_error("the rules summary names no rule set id");
  return static_cast<std::uint32_t>(std::stoul(summary.substr(at + 13), nullptr, 16));
}

// The abbreviations sorted bytewise, one a line, comments dropped.
std::string SortedAbbreviations(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // "#" alone or followed by a blank starts a comment; "#." is an entry.
    if (line.empty() || line == "#" || line.rfind("# ", 0) == 0) continue;
    for (unsigned char c : line)
      if (c >= 0x80) throw std::runtime_error("abbreviation outside ASCII: " + line);
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

int Run(int argc, char** argv) {
  if (argc != 13) throw std::runtime_error("usage: see the head of dict_tool.cpp");
  SymbolTable symbols = SymbolTable::Load(argv[1]);
  Paradigms paradigms = ParseParadigms(Read(argv[2]), symbols);
  const std::string kotus = Read(argv[3]);
  std::vector<Word> words = ParseKotus(kotus);
  std::vector<Irregular> irregular = ParseIrregular(Read(argv[5]));
  std::vector<Word> ranked =
      RankWords(symbols, paradigms, words, Read(argv[6]), ParseKotusCompounds(kotus));
  // The extra words (the letters) always go in, first, and only as whole
  // words or first parts.
  std::vector<Word> extra = ParseKotus(Read(argv[4]));
  for (Word& w : extra) w.start_only = true;
  ranked.insert(ranked.begin(), extra.begin(), extra.end());
  CompileResult r = CompileWithinLimits(symbols, paradigms, ranked, irregular,
                                        RulesId(Read(argv[8])), CompileLimits{});
  Write(argv[9], r.dictionary);
  Write(argv[10], SortedAbbreviations(Read(argv[7])));
  Write(argv[11], r.lemma_source);
  std::ostringstream report;
  report << "words in the Kotus list with an inflection class: " << words.size() << "\n"
         << "words kept: " << r.stems << " (" << r.skipped.size()
         << " of those tried have a class or spelling the paradigms do not cover)\n"
         << "arcs: " << r.arcs << " of 40000\n"
         << "continuation data: " << r.continuation_bytes << " of 20000 bytes\n"
         << "classes: " << r.classes << "\n";
  Write(argv[12], report.str());
  return 0;
}

}  // namespace
}  // namespace zev::suomi::build

int main(int argc, char** argv) {
  try {
    return zev::suomi::build::Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "fi_dict_compiler: " << e.what() << "\n";
    return 1;
  }
}
