// Developer's look into the analyser: prints the analyses, the compound
// penalty and the base forms of each word given (UTF-8).
//
// usage: fi_try DICTIONARY WORD...
#include <cstdio>
#include <iostream>

#include "analyser.h"
#include "oem_text.h"
#include "tables.h"

using namespace zev::suomi;

int main(int argc, char** argv) {
  if (argc < 3) {
    // A missing dictionary or word exits with 2, kept apart from the 1 returned when loading
    // fails.
    std::cerr << "usage: fi_try DICTIONARY WORD...\n";
    return 2;
  }
  const RuleTables& rules = FinnishRuleTables();
  const LemmaTables& lemmas = FinnishLemmaTables();
  // The built-in rule and lemma table ids go along with the path, and any failure comes back as
  // error text.
  DictionaryLoad load = LoadDictionary(argv[1], rules.id, lemmas.id);
  if (!load.dictionary) {
    std::cerr << load.error << "\n";
    return 1;
  }
  Analyser analyser(rules, lemmas, *load.dictionary);
  for (int i = 2; i < argc; ++i) {
    // Arguments arrive as UTF-8 but the analyser works on OEM text, so the word is converted here
    // and the base forms converted back.
    std::string word = Utf8ToOem(argv[i]);
    Symbols symbols;
    std::vector<Analysis> analyses;
    // A word that cannot become symbols gets no analyses, so "0 analyses" is printed, yet its base
    // forms are still looked up.
    if (WordToSymbols(word, symbols)) analyser.Analyse(symbols, 6, analyses);
    std::cout << argv[i] << ": " << analyses.size() << " analyses, base forms \""
              << OemToUtf8(analyser.Lemmas(word)) << "\"\n";
    for (const Analysis& a : analyses) {
      std::cout << "  ";
      for (std::size_t k = 0; k < a.size(); ++k) {
        // Each step prints as lexical:surface symbol numbers, and a "+" marks a continuation step.
        std::cout << (a.kind[k] == kContinuationStep ? "+" : "") << int(a.lexical[k]) << ":"
                  << int(a.surface[k]) << " ";
      }
      std::cout << " penalty " << int(analyser.CompoundPenalty(a)) << "\n";
    }
  }
  return 0;
}
