// The dictionary compiler: paradigms, the Kotus word list and the irregular
// forms in; "suomi.dic" (a minimised letter graph of stems and endings with
// continuation entries and classes) and the module's lemma tables out.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "symbol_table.h"

namespace zev::suomi::build {

using Lexical = std::vector<int>;

struct Form {
  Lexical ending;    // empty: the empty move
  std::string next;  // class name, "END" or "COMPOUND"
};

struct Paradigm {
  std::string name;
  std::vector<int> kotus;
  Lexical lemma_tail;               // stripped from the base form; the lemma ending
  std::map<int, int> final_symbol;  // the stem's last letter -> the symbol it stands as
  std::vector<Form> forms;
};

struct Paradigms {
  std::vector<Paradigm> inflecting;  // nominal, verbal and plain
  std::map<std::string, std::vector<Form>> shared;
  std::vector<std::string> shared_order;
  std::vector<Lexical> prefixes;      // compound first parts of their own
  std::vector<int> start_only_kotus;  // classes of words that never end a compound
};

// Parses paradigms.txt (see its head for the format); throws with the line.
Paradigms ParseParadigms(const std::string& text, const SymbolTable& symbols);

struct Word {
  std::string text;  // UTF-8, small letters
  int kotus = 0;
  char gradation = 0;       // 'A'..'M' or 0
  bool start_only = false;  // never the later part of a compound (the letters)
};

struct Irregular {
  std::string lemma;
  std::vector<std::string> forms;
  bool compound_part = false;  // the forms may also end a compound
};

// Kotus list lines "word<TAB>homonym<TAB>word class<TAB>inflection".
std::vector<Word> ParseKotus(const std::string& text);
// The entries of the list without an inflection class: its compounds.
std::vector<std::string> ParseKotusCompounds(const std::string& text);
std::vector<Irregular> ParseIrregular(const std::string& text);

struct CompileResult {
  std::string dictionary;    // the bytes of suomi.dic
  std::string lemma_source;  // C++ source of the lemma tables
  int arcs = 0, continuation_bytes = 0, classes = 0;
  int stems = 0;                     // words of the list that went in
  std::vector<std::string> skipped;  // words whose stem could not be made
};

struct CompileLimits {
  int max_arcs = 40000;
  int max_continuation = 20000;
};

// Builds the dictionary from the words in the order given (all of them).
CompileResult CompileDictionary(const SymbolTable& symbols, const Paradigms& paradigms,
                                const std::vector<Word>& words,
                                const std::vector<Irregular>& irregular, std::uint32_t rules_id);

// Orders words by how often the stems they make start a token of the
// frequency list ("token<TAB>count" lines), then by how many compounds of
// the list they begin or end, then by length.
std::vector<Word> RankWords(const SymbolTable& symbols, const Paradigms& paradigms,
                            std::vector<Word> words, const std::string& frequency_text,
                            const std::vector<std::string>& compounds);

// The longest prefix of the ranked words whose dictionary fits the limits.
CompileResult CompileWithinLimits(const SymbolTable& symbols, const Paradigms& paradigms,
                                  const std::vector<Word>& ranked,
                                  const std::vector<Irregular>& irregular, std::uint32_t rules_id,
                                  const CompileLimits& limits);

}  // namespace zev::suomi::build
