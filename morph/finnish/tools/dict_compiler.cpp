#include "dict_compiler.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "../alphabet.h"
#include "../dictionary.h"

namespace zev::suomi::build {
namespace {

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  out.push_back(cur);
  return out;
}

Lexical operator+(Lexical a, const Lexical& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Parser {
  const SymbolTable& symbols;
  int line = 0;

  [[noreturn]] void Fail(const std::string& why) const {
    throw std::runtime_error("paradigms line " + std::to_string(line) + ": " + why);
  }
  Lexical Lex(const std::string& s) const {
    if (s == "-") return {};
    try {
      return symbols.Parse(s);
    } catch (const std::exception& e) {
      Fail(e.what());
    }
  }
  std::vector<Lexical> Alts(const std::string& s) const {
    std::vector<Lexical> out;
    for (const std::string& a : Split(s, '|')) out.push_back(Lex(a));
    return out;
  }
};

Lexical L(const SymbolTable& symbols, const std::string& s) {
  return s == "-" ? Lexical{} : symbols.Parse(s);
}

// Drops a final "n" (a possessive suffix takes its place: taloonsa).
bool WithoutFinalN(const Lexical& in, Lexical& out) {
  if (in.empty() || in.back() != 'n' - 'a' + 1) return false;
  out.assign(in.begin(), in.end() - 1);
  return true;
}

void NominalForms(Paradigm& p, const std::map<std::string, std::string>& v, const Parser& ps) {
  const SymbolTable& s = ps.symbols;
  auto get = [&](const char* key) {
    auto it = v.find(key);
    if (it == v.end()) ps.Fail(std::string("nominal ") + p.name + " lacks " + key);
    return ps.Alts(it->second);
  };
  auto add = [&](const Lexical& e, const std::string& next) { p.forms.push_back({e, next}); };
  auto nom = get("nom"), sgw = get("sgw"), sgs = get("sgs"), par = get("par"), ill = get("ill"),
       plw = get("plw"), pls = get("pls"), plg = get("plg"), plp = get("plp"), pli = get("pli");
  p.lemma_tail = nom.front();
  const char* local[] = {"ss{A}", "st{A}", "ll{A}", "lt{A}", "lle", "ksi", "tt{A}"};
  for (auto& e : nom) add(e, "PCX");
  for (auto& w : sgw) {
    add(w + L(s, "n"), "CX");
    add(w + L(s, "t"), "C");
    for (const char* c : local) add(w + L(s, c), "PC");
    add(w + L(s, "kse"), "P");
    add(w + L(s, "m"), "CMP");
    add(w + L(s, "sti"), "C");  // adverbs: nopeasti, paikallisesti
  }
  for (auto& e : sgs) {
    add(e + L(s, "n{A}"), "PC");
    // The base form takes the possessive suffixes already (PCX).
    if (std::find(nom.begin(), nom.end(), e) == nom.end()) add(e, "P");
  }
  for (auto& e : par) add(e, "PC");
  Lexical cut;
  for (auto& e : ill) {
    add(e, "C");
    if (WithoutFinalN(e, cut)) add(cut, "PL");
  }
  for (auto& w : plw) {
    for (const char* c : local) add(w + L(s, c), "PC");
    add(w + L(s, "n"), "C");
    add(w + L(s, "kse"), "P");
  }
  for (auto& e : pls) {
    add(e + L(s, "n{A}"), "PC");
    add(e + L(s, "ne"), "P");
  }
  for (auto& e : plg) {
    add(e, "C");
    if (WithoutFinalN(e, cut)) add(cut, "PL");
  }
  for (auto& e : plp) add(e, "PC");
  // Forms that only begin a compound (ihmis-, kokonais-).
  if (auto it = v.find("cmp"); it != v.end())
    for (auto& e : ps.Alts(it->second)) add(e, "COMPOUND");
  for (auto& e : pli) {
    add(e, "C");
    if (WithoutFinalN(e, cut)) add(cut, "PL");
  }
}

void VerbalForms(Paradigm& p, const std::map<std::string, std::string>& v, const Parser& ps) {
  const SymbolTable& s = ps.symbols;
  auto get = [&](const char* key) {
    auto it = v.find(key);
    if (it == v.end()) ps.Fail(std::string("verbal ") + p.name + " lacks " + key);
    return ps.Lex(it->second);
  };
  auto add = [&](const Lexical& e, const std::string& next) { p.forms.push_back({e, next}); };
  Lexical inf = get("inf"), pres = get("ps"), pw = get("pw"), p3 = get("p3"), past = get("past"),
          cond = get("cond"), pp = get("pp"), pt = get("pt"), ptc = get("ptc"), pa = get("pa"),
          ik = get("ik");
  p.lemma_tail = inf;
  const int harmony_a = *s.Number("{A}");
  add(inf, "C");
  add(inf + L(s, "kse"), "P");
  if (!inf.empty() && inf.back() == harmony_a) {
    Lexical stem2(inf.begin(), inf.end() - 1);
    add(stem2 + L(s, "ess{A}"), "PC");
    add(stem2 + L(s, "en"), "C");
  }
  for (const char* e : {"n", "t", "mme", "tte"}) {
    add(pres + pw + L(s, e), "C");
    add(past + pw + L(s, e), "C");
  }
  add(pres + p3, "C");
  add(pres + pw, "C");
  add(pres + L(s, "v{A}t"), "C");
  add(past, "C");
  add(past + L(s, "v{A}t"), "C");
  for (const char* e : {"n", "t", "-", "mme", "tte", "v{A}t"}) add(cond + L(s, e), "C");
  for (const char* e : {"k{O}{O}n", "k{A}{A}", "k{A}{A}mme", "k{O}", "k{O}{O}t"})
    add(ik + L(s, e), "C");
  add(pp, "C");
  if (pp.size() >= 2) add(Lexical(pp.begin(), pp.end() - 2), "C");
  for (const char* e : {"tiin", "t{A}isiin", "t{A}k{O}{O}n"}) add(pt + L(s, e), "C");
  add(pt + L(s, "t{A}v{A0}"), "N10");
  add(pt + L(s, "t{A}ess{A}"), "PC");
  add(ptc, "N1");
  add(pa, "N47");
  for (const char* e : {"ss{A}", "st{A}", "{A}n", "ll{A}", "tt{A}"})
    add(pres + L(s, "m{A}") + L(s, e), "C");
  add(pres + L(s, "m{A0}"), "N10");
  add(pres + L(s, "v{A0}"), "N10");
  // The fourth infinitive (lukeminen) keeps the verb as its base form.
  add(pres + L(s, "mi"), "N38/verb");
  add(pres + L(s, "m{A}t{T0}{O}"), "N34");
}

void ResolveIncludes(Paradigms& out,
                     const std::map<std::string, std::vector<std::string>>& includes) {
  std::function<void(const std::string&, std::set<std::string>&)> resolve =
      [&](const std::string& name, std::set<std::string>& seen) {
        if (!seen.insert(name).second)
          throw std::runtime_error("class " + name + " includes itself");
        auto it = includes.find(name);
        if (it == includes.end()) return;
        for (const std::string& inc : it->second) {
          if (!out.shared.count(inc))
            throw std::runtime_error("class " + name + " includes unknown " + inc);
          resolve(inc, seen);
          auto& forms = out.shared[name];
          forms.insert(forms.end(), out.shared[inc].begin(), out.shared[inc].end());
        }
      };
  for (const std::string& name : out.shared_order) {
    std::set<std::string> seen;
    resolve(name, seen);
  }
}

}  // namespace

Paradigms ParseParadigms(const std::string& text, const SymbolTable& symbols) {
  Paradigms out;
  Parser ps{symbols};
  std::istringstream in(text);
  std::string line;
  enum class Kind { kNone, kNominal, kVerbal, kShared } kind = Kind::kNone;
  Paradigm current;
  std::map<std::string, std::string> values;
  std::string shared_name;
  std::map<std::string, std::vector<std::string>> includes;
  auto finish = [&] {
    if (kind == Kind::kNominal) NominalForms(current, values, ps);
    if (kind == Kind::kVerbal) VerbalForms(current, values, ps);
    if (kind == Kind::kNominal || kind == Kind::kVerbal) out.inflecting.push_back(current);
    kind = Kind::kNone;
    values.clear();
  };
  while (std::getline(in, line)) {
    ++ps.line;
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    if (w.empty() || w[0][0] == '#') continue;
    const bool indented = line[0] == ' ' || line[0] == '\t';
    if (!indented) {
      finish();
      if (w.size() < 2) ps.Fail("a heading needs a kind and a name");
      if (w[0] == "whole") {
        for (std::size_t i = 1; i < w.size(); ++i)
          for (const std::string& k : Split(w[i], ','))
            out.start_only_kotus.push_back(std::stoi(k));
        continue;
      }
      if (w[0] == "prefix") {
        for (std::size_t i = 1; i < w.size(); ++i) out.prefixes.push_back(ps.Lex(w[i]));
        continue;
      }
      if (w[0] == "class") {
        kind = Kind::kShared;
        shared_name = w[1];
        if (out.shared.count(shared_name)) ps.Fail("class " + shared_name + " twice");
        out.shared[shared_name];
        out.shared_order.push_back(shared_name);
        continue;
      }
      current = Paradigm{};
      current.name = w[1];
      for (std::size_t i = 2; i < w.size(); ++i) {
        if (w[i].rfind("kotus=", 0) == 0) {
          for (const std::string& k : Split(w[i].substr(6), ','))
            current.kotus.push_back(std::stoi(k));
        } else if (w[i].rfind("final=", 0) == 0) {
          for (const std::string& pair : Split(w[i].substr(6), ',')) {
            auto colon = pair.find(':');
            if (colon == std::string::npos) ps.Fail("final needs LETTER:SYMBOL");
            Lexical from = ps.Lex(pair.substr(0, colon)), to = ps.Lex(pair.substr(colon + 1));
            if (from.size() != 1 || to.size() != 1)
              ps.Fail("final needs one letter and one symbol");
            current.final_symbol[from[0]] = to[0];
          }
        } else {
          ps.Fail("unknown " + w[i]);
        }
      }
      if (w[0] == "nominal")
        kind = Kind::kNominal;
      else if (w[0] == "verbal")
        kind = Kind::kVerbal;
      else if (w[0] == "plain")
        out.inflecting.push_back(current);
      else
        ps.Fail("unknown kind " + w[0]);
      continue;
    }
    if (kind == Kind::kShared) {
      if (w.size() != 2) ps.Fail("a class line is ENDING NEXT");
      if (w[0] == "include") {
        includes[shared_name].push_back(w[1]);
        continue;
      }
      for (const Lexical& e : ps.Alts(w[0])) out.shared[shared_name].push_back({e, w[1]});
    } else if (kind == Kind::kNominal || kind == Kind::kVerbal) {
      for (const std::string& kv : w) {
        auto eq = kv.find('=');
        if (eq == std::string::npos) ps.Fail("expected key=value: " + kv);
        values[kv.substr(0, eq)] = kv.substr(eq + 1);
      }
    } else {
      ps.Fail("indented line outside a paradigm");
    }
  }
  finish();
  ResolveIncludes(out, includes);
  return out;
}

std::vector<Word> ParseKotus(const std::string& text) {
  std::vector<Word> out;
  std::istringstream in(text);
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    auto f = Split(line, '\t');
    if (f.size() < 4 || f[3].empty()) continue;
    std::string info = f[3];
    info.erase(
        std::remove_if(info.begin(), info.end(), [](char c) { return c == '(' || c == ')'; }),
        info.end());
    std::string first = Split(info, ',')[0];
    Word w;
    w.text = f[0];
    std::size_t i = 0;
    while (i < first.size() && first[i] >= '0' && first[i] <= '9')
      w.kotus = w.kotus * 10 + (first[i++] - '0');
    if (i == 0) continue;
    if (i + 1 < first.size() && first[i] == '*' && first[i + 1] >= 'A' && first[i + 1] <= 'M')
      w.gradation = first[i + 1];
    out.push_back(w);
  }
  return out;
}

std::vector<std::string> ParseKotusCompounds(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    auto f = Split(line, '\t');
    if (f.size() >= 4 && (f[3].empty() || f[3] == "\r")) out.push_back(f[0]);
  }
  return out;
}

std::vector<Irregular> ParseIrregular(const std::string& text) {
  std::vector<Irregular> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    auto colon = line.find(':');
    if (colon == std::string::npos)
      throw std::runtime_error("irregular line without a colon: " + line);
    Irregular irr{line.substr(0, colon), {}};
    if (!irr.lemma.empty() && irr.lemma.back() == '*') {
      irr.lemma.pop_back();
      irr.compound_part = true;
    }
    std::istringstream forms(line.substr(colon + 1));
    for (std::string f; forms >> f;) irr.forms.push_back(f);
    out.push_back(irr);
  }
  return out;
}

namespace {

bool IsVowel(int s) {
  return s == 1 || s == 5 || s == 9 || s == 15 || s == 21 || s == 25 || s == 28 || s == 29;
}

// Whether lexical tail symbol t stands for letter w of a base form.
bool TailMatches(const SymbolTable& s, int t, int w) {
  if (t < 32) return t == w;
  const std::string& n = s.Name(t);
  if (n == "{A}") return w == 1 || w == 28;
  if (n == "{O}") return w == 15 || w == 29;
  if (n == "{U}") return w == 21 || w == 25;
  if (n == "{V}") return IsVowel(w);
  if (n == "{C}") return w == 12 || w == 14 || w == 18 || w == 19;
  return false;
}

struct GradationPattern {
  const char* strong;
  const char* weak;
  const char* symbols;  // replaces the pattern
};

GradationPattern PatternOf(char g) {
  switch (g) {
    case 'A':
      return {"kk", "k", "k{K0}"};
    case 'B':
      return {"pp", "p", "p{P0}"};
    case 'C':
      return {"tt", "t", "t{T0}"};
    case 'D':
      return {"k", "", "{K0}"};
    case 'E':
      return {"p", "v", "{PV}"};
    case 'F':
      return {"t", "d", "{TD}"};
    case 'G':
      return {"nk", "ng", "n{KG}"};
    case 'H':
      return {"mp", "mm", "m{PM}"};
    case 'I':
      return {"lt", "ll", "l{TL}"};
    case 'J':
      return {"nt", "nn", "n{TN}"};
    case 'K':
      return {"rt", "rr", "r{TR}"};
    case 'L':
      return {"k", "j", "{KJ}"};
    case 'M':
      return {"k", "v", "{KV}"};
    default:
      return {"", "", ""};
  }
}

bool GradeStem(const SymbolTable& s, const Paradigm& p, const Word& w, const Lexical& tail,
               int weak_mark, Lexical& stem);

// The lexical stem of a base form in a paradigm, or false.
bool MakeStem(const SymbolTable& s, const Paradigm& p, const Word& w, Lexical& stem) {
  Lexical letters;
  try {
    letters = s.Parse(w.text);
  } catch (const std::exception&) {
    return false;
  }
  for (int l : letters)
    if (l < 1 || l > 30) return false;
  const int weak_mark = *s.Number("{W}");
  Lexical tail;
  for (int t : p.lemma_tail)
    if (t != weak_mark) tail.push_back(t);
  if (tail.size() >= letters.size()) return false;
  const std::size_t cut = letters.size() - tail.size();
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (!TailMatches(s, tail[i], letters[cut + i])) return false;
    const std::string& n = tail[i] >= 32 ? s.Name(tail[i]) : std::string();
    // A copied vowel or consonant must copy the letter before it.
    if ((n == "{V}" || n == "{C}") && letters[cut + i] != letters[cut + i - 1]) return false;
  }
  stem.assign(letters.begin(), letters.begin() + cut);
  Lexical final_part;
  if (auto f = p.final_symbol.find(stem.back()); f != p.final_symbol.end()) {
    final_part.push_back(f->second);
    stem.pop_back();
  }
  if (!GradeStem(s, p, w, tail, weak_mark, stem)) return false;
  stem.insert(stem.end(), final_part.begin(), final_part.end());
  return true;
}

bool GradeStem(const SymbolTable& s, const Paradigm& p, const Word& w, const Lexical& tail,
               int weak_mark, Lexical& stem) {
  if (!w.gradation) return true;
  GradationPattern g = PatternOf(w.gradation);
  const bool weak_lemma =
      std::find(p.lemma_tail.begin(), p.lemma_tail.end(), weak_mark) != p.lemma_tail.end();
  Lexical pattern = s.Parse(weak_lemma ? g.weak : g.strong);
  Lexical replacement = s.Parse(g.symbols);
  if (pattern.empty()) {
    // k:0 in a weak base form (koe, maata): the k stood before the vowel of
    // the last syllable.
    std::size_t at = stem.size();
    const bool tail_starts_with_vowel =
        !tail.empty() &&
        (IsVowel(tail[0]) || TailMatches(s, tail[0], 1) || TailMatches(s, tail[0], 28));
    if (!tail_starts_with_vowel) {
      if (stem.empty() || !IsVowel(stem.back())) return false;
      at = stem.size() - 1;
    }
    stem.insert(stem.begin() + at, replacement.begin(), replacement.end());
    return true;
  }
  if (pattern.size() > stem.size()) return false;
  for (std::size_t i = stem.size() - pattern.size() + 1; i-- > 0;) {
    if (std::equal(pattern.begin(), pattern.end(), stem.begin() + i)) {
      stem.erase(stem.begin() + i, stem.begin() + i + pattern.size());
      stem.insert(stem.begin() + i, replacement.begin(), replacement.end());
      return true;
    }
  }
  return false;
}

// One node of the letter graph before minimisation: its arcs, each to a node
// or to a continuation entry.
struct Arc {
  int symbol;
  int node;   // -1 when the arc leads to an entry
  int entry;  // -1 when it leads to a node
  // Empty moves first, so that a form without an ending is found before
  // the longer readings.
  bool operator<(const Arc& o) const {
    return std::make_tuple(symbol != kEmptyMove, symbol, entry, node) <
           std::make_tuple(o.symbol != kEmptyMove, o.symbol, o.entry, o.node);
  }
  bool operator==(const Arc& o) const {
    return symbol == o.symbol && node == o.node && entry == o.entry;
  }
};

struct Graph {
  std::vector<std::vector<Arc>> nodes;
  int NewNode() {
    nodes.emplace_back();
    return static_cast<int>(nodes.size()) - 1;
  }
  void Insert(int root, const Lexical& s, int entry) {
    if (s.empty()) {
      Arc a{kEmptyMove, -1, entry};
      if (std::find(nodes[root].begin(), nodes[root].end(), a) == nodes[root].end())
        nodes[root].push_back(a);
      return;
    }
    int n = root;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
      int next = -1;
      for (const Arc& a : nodes[n])
        if (a.symbol == s[i] && a.node >= 0) next = a.node;
      if (next < 0) {
        next = NewNode();
        nodes[n].push_back({s[i], next, -1});
      }
      n = next;
    }
    Arc last{s.back(), -1, entry};
    if (std::find(nodes[n].begin(), nodes[n].end(), last) == nodes[n].end())
      nodes[n].push_back(last);
  }
};

std::uint32_t Fnv(const std::string& bytes) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
  return h;
}

void Put16(std::string& out, int v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

std::string CArray(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out += std::to_string(static_cast<unsigned char>(bytes[i]));
    out += ",";
    if (i % 24 == 23) out += "\n  ";
  }
  return out;
}

}  // namespace

CompileResult CompileDictionary(const SymbolTable& symbols, const Paradigms& paradigms,
                                const std::vector<Word>& words,
                                const std::vector<Irregular>& irregular, std::uint32_t rules_id) {
  CompileResult result;
  // Class bytes: 1 is the start; the compound link starts at the same node;
  // paradigms and shared classes follow.
  std::map<std::string, int> class_byte;
  int next_byte = kFirstClassByte + 1;
  std::map<int, const Paradigm*> by_kotus;
  for (const Paradigm& p : paradigms.inflecting) {
    for (int k : p.kotus) by_kotus[k] = &p;
    if (!p.forms.empty()) class_byte[p.name] = next_byte++;
  }
  for (const std::string& name : paradigms.shared_order) class_byte[name] = next_byte++;
  // After a prefix any word may follow, a verb too (epäonnistua).
  class_byte["PREFIXED"] = next_byte++;
  if (next_byte > kEndOfWordClass) throw std::runtime_error("more continuation classes than 58");
  class_byte["END"] = kEndOfWordClass;
  class_byte["COMPOUND"] = kFirstClassByte;

  if (!class_byte.count("C")) throw std::runtime_error("the shared class C is missing");
  for (const Paradigm& p : paradigms.inflecting)
    if (p.forms.empty()) class_byte[p.name] = class_byte["C"];

  // Inflection-class symbols, one per distinct base-form ending.
  std::vector<int> class_symbols;
  for (const SymbolInfo& info : symbols.lexical_only())
    if ((info.properties & kInflectionClassProperty) && info.name.rfind("{Z", 0) == 0)
      class_symbols.push_back(info.number);
  std::map<Lexical, int> symbol_of_tail;
  std::vector<Lexical> tail_of_list;
  std::map<std::string, int> symbol_of_paradigm;
  for (const Paradigm& p : paradigms.inflecting) {
    auto it = symbol_of_tail.find(p.lemma_tail);
    if (it == symbol_of_tail.end()) {
      if (tail_of_list.size() >= class_symbols.size())
        throw std::runtime_error("more base-form endings than inflection-class symbols");
      it = symbol_of_tail.emplace(p.lemma_tail, class_symbols[tail_of_list.size()]).first;
      tail_of_list.push_back(p.lemma_tail);
    }
    symbol_of_paradigm[p.name] = it->second;
  }

  std::vector<std::string> entries;
  std::map<std::string, int> entry_index;
  auto entry = [&](const Lexical& syms, const std::string& next) {
    auto cb = class_byte.find(next);
    if (cb == class_byte.end()) throw std::runtime_error("unknown class " + next);
    std::string bytes;
    for (int s : syms) bytes.push_back(static_cast<char>(s));
    if (next == "COMPOUND" || next == "PREFIXED")
      bytes.push_back(static_cast<char>(*symbols.Number("{#}")));
    bytes.push_back(static_cast<char>(cb->second));
    auto it = entry_index.find(bytes);
    if (it != entry_index.end()) return it->second;
    entries.push_back(bytes);
    return entry_index[bytes] = static_cast<int>(entries.size()) - 1;
  };

  Graph g;
  std::map<int, int> root_of_class;  // class byte -> trie root
  const int root = g.NewNode();
  // Words that only start a word: their arcs come right before the start
  // node's and run on into them, so that class 1 sees both and the
  // compound link, which starts at the start node, sees only the others.
  const int start_only = g.NewNode();
  root_of_class[1] = root;
  root_of_class[kFirstClassByte] = root;
  auto class_root = [&](const std::string& name) {
    int b = class_byte[name];
    if (!root_of_class.count(b)) root_of_class[b] = g.NewNode();
    return root_of_class[b];
  };
  // A form that goes on in another word's paradigm (a participle) names
  // that paradigm's class symbol: its base form is the participle's.
  auto form_entry = [&](const Form& f) {
    if (auto slash = f.next.find("/verb"); slash != std::string::npos)
      return entry({}, f.next.substr(0, slash));
    auto sym = symbol_of_paradigm.find(f.next);
    return sym == symbol_of_paradigm.end() ? entry({}, f.next) : entry({sym->second}, f.next);
  };
  for (const Paradigm& p : paradigms.inflecting)
    for (const Form& f : p.forms) g.Insert(class_root(p.name), f.ending, form_entry(f));
  for (const std::string& name : paradigms.shared_order)
    for (const Form& f : paradigms.shared.at(name))
      g.Insert(class_root(name), f.ending, form_entry(f));
  for (const Lexical& prefix : paradigms.prefixes)
    g.Insert(start_only, prefix, entry({}, "PREFIXED"));

  // A word spelled as an irregular form is that form (sen is se, not the
  // adverb).
  std::set<std::string> irregular_forms;
  for (const Irregular& irr : irregular) irregular_forms.insert(irr.forms.begin(), irr.forms.end());
  const int weight_marker = *symbols.Number("{WM}");
  for (const Word& w : words) {
    if (irregular_forms.count(w.text)) continue;
    auto p = by_kotus.find(w.kotus);
    Lexical stem;
    if (p == by_kotus.end() || !MakeStem(symbols, *p->second, w, stem)) {
      result.skipped.push_back(w.text);
      continue;
    }
    if (p->second->forms.empty()) stem.push_back(weight_marker);
    const bool only_first = w.start_only || std::count(paradigms.start_only_kotus.begin(),
                                                       paradigms.start_only_kotus.end(), w.kotus);
    g.Insert(only_first ? start_only : root, stem,
             entry({symbol_of_paradigm[p->second->name]}, p->second->name));
    ++result.stems;
  }
  const int irregular_symbol = *symbols.Number("{X}");
  std::string exceptions;
  std::set<std::string> exception_keys;
  for (const Irregular& irr : irregular) {
    Lexical lemma = symbols.Parse(irr.lemma);
    for (const std::string& form : irr.forms) {
      Lexical f = symbols.Parse(form);
      g.Insert(irr.compound_part ? root : start_only, f, entry({irregular_symbol}, "C"));
      std::string key;
      for (int s : f) key.push_back(static_cast<char>(s));
      key.push_back(static_cast<char>(irregular_symbol));
      if (!exception_keys.insert(key).second) continue;  // the first base form wins
      exceptions += key;
      exceptions.push_back('\0');
      for (int s : lemma) exceptions.push_back(static_cast<char>(s));
      exceptions.push_back('\0');
    }
  }

  // Minimise: nodes with the same arcs to the same places become one.
  std::vector<int> canon(g.nodes.size(), -1);
  std::map<std::vector<Arc>, int> unique;
  std::vector<std::vector<Arc>> minimal;
  std::function<int(int)> visit = [&](int n) {
    if (canon[n] >= 0) return canon[n];
    std::vector<Arc> arcs = g.nodes[n];
    for (Arc& a : arcs)
      if (a.node >= 0) a.node = visit(a.node);
    std::sort(arcs.begin(), arcs.end());
    auto it = unique.find(arcs);
    if (it == unique.end()) {
      it = unique.emplace(arcs, static_cast<int>(minimal.size())).first;
      minimal.push_back(arcs);
    }
    return canon[n] = it->second;
  };
  std::map<int, int> class_node;
  for (const auto& [b, n] : root_of_class) class_node[b] = visit(n);
  const int lead_node = g.nodes[start_only].empty() ? -1 : visit(start_only);

  // Lay the nodes out, classes first so that the start node comes first.
  std::vector<int> start(minimal.size(), -1);
  std::vector<int> order;
  std::function<void(int)> place = [&](int n) {
    if (start[n] >= 0) return;
    start[n] = 0;
    order.push_back(n);
    for (const Arc& a : minimal[n])
      if (a.node >= 0) place(a.node);
  };
  for (const auto& [b, n] : class_node) place(n);
  const int lead = lead_node < 0 ? 0 : static_cast<int>(minimal[lead_node].size());
  if (lead_node >= 0)
    for (const Arc& a : minimal[lead_node])
      if (a.node >= 0) place(a.node);
  int arcs = lead;
  for (int n : order) {
    start[n] = arcs;
    arcs += static_cast<int>(minimal[n].size());
  }
  std::string continuation;
  std::vector<int> entry_offset;
  for (const std::string& e : entries) {
    entry_offset.push_back(static_cast<int>(continuation.size()));
    continuation += e;
  }
  result.arcs = arcs;
  result.continuation_bytes = static_cast<int>(continuation.size());
  result.classes = static_cast<int>(class_node.size());
  if (arcs + continuation.size() > 0xFFFF) {
    result.dictionary.clear();
    return result;
  }

  std::string high, low, syms;
  if (lead_node >= 0) {
    for (const Arc& a : minimal[lead_node]) {
      int target = a.node >= 0 ? start[a.node] : arcs + entry_offset[a.entry];
      high.push_back(static_cast<char>(target >> 8));
      low.push_back(static_cast<char>(target & 0xFF));
      syms.push_back(static_cast<char>(a.symbol));
    }
  }
  for (int n : order) {
    for (std::size_t i = 0; i < minimal[n].size(); ++i) {
      const Arc& a = minimal[n][i];
      int target = a.node >= 0 ? start[a.node] : arcs + entry_offset[a.entry];
      high.push_back(static_cast<char>(target >> 8));
      low.push_back(static_cast<char>(target & 0xFF));
      syms.push_back(static_cast<char>(a.symbol | (i + 1 == minimal[n].size() ? 0x80 : 0)));
    }
  }

  // The lemma tables: base-form endings by inflection-class symbol, and
  // the exceptions.
  std::string ending_index(kLexicalSymbols, static_cast<char>(255));
  std::string lists_source;
  std::string lemma_bytes;
  for (std::size_t i = 0; i < tail_of_list.size(); ++i) {
    ending_index[class_symbols[i]] = static_cast<char>(i);
    std::string list;
    for (int s : tail_of_list[i]) list.push_back(static_cast<char>(s));
    list.push_back(static_cast<char>(kEmptyMove));
    list.push_back('\0');
    lemma_bytes += list;
    lists_source +=
        "const std::uint8_t kEnding" + std::to_string(i) + "[] = {" + CArray(list) + "};\n";
  }
  lemma_bytes += ending_index + exceptions;
  const std::uint32_t lemma_id = Fnv(lemma_bytes);

  // The header block: the format line, the identities of the tables the
  // dictionary was built for, and the attribution of the word list.
  std::string header(kHeaderBlockSize, '\0');
  const std::string magic = kDictionaryMagic;
  const std::string credit =
      "Word list: Nykysuomen sanalista. Kotimaisten kielten keskus. CC BY 4.0.\n";
  header.replace(0, magic.size(), magic);
  header.replace(64, credit.size(), credit);
  for (int i = 0; i < 4; ++i) {
    header[kRulesIdOffset + i] = static_cast<char>(rules_id >> (8 * i));
    header[kLemmaIdOffset + i] = static_cast<char>(lemma_id >> (8 * i));
  }
  std::string& d = result.dictionary;
  d = header;
  Put16(d, kDictionaryFormat);
  Put16(d, kByteOrderProbe);
  Put16(d, std::min(result.stems, 0xFFFF));
  Put16(d, arcs);
  Put16(d, 0x80);
  Put16(d, arcs);
  Put16(d, static_cast<int>(continuation.size()));
  d += high + low + syms + continuation;
  const int full_start = lead_node >= 0 ? 0 : start[class_node[1]];
  for (int c = 0; c < kClassSlots; ++c) {
    if (c == 1 || c == class_byte["PREFIXED"])
      Put16(d, full_start);
    else
      Put16(d, class_node.count(c) ? start[class_node[c]] : 0);
  }
  for (int sym = 0; sym < kClassSlots; ++sym)
    d.push_back(static_cast<char>(sym < kLexicalSymbols ? symbols.Properties(sym) : 0));

  std::ostringstream src;
  src << "// Generated by fi_dict_compiler from data/finnish. Do not edit.\n#include "
         "\"tables.h\"\n\n"
      << "namespace zev::suomi {\nnamespace {\n\n"
      << "const std::uint8_t kEndingIndex[128] = {" << CArray(ending_index) << "};\n"
      << lists_source << "const std::uint8_t* const kEndingLists[] = {";
  for (std::size_t i = 0; i < tail_of_list.size(); ++i) src << "kEnding" << i << ", ";
  src << "};\nconst std::uint8_t kExceptions[] = {" << CArray(exceptions)
      << "0};\n\n}  // namespace\n\n"
      << "const LemmaTables& FinnishLemmaTables() {\n  static const LemmaTables tables{0x"
      << std::hex << lemma_id << std::dec << "u, kEndingIndex, kEndingLists, "
      << tail_of_list.size() << ", kExceptions, " << exceptions.size()
      << "};\n  return tables;\n}\n\n}  // namespace zev::suomi\n";
  result.lemma_source = src.str();
  return result;
}

std::vector<Word> RankWords(const SymbolTable& symbols, const Paradigms& paradigms,
                            std::vector<Word> words, const std::string& frequency_text,
                            const std::vector<std::string>& compounds) {
  std::map<int, const Paradigm*> by_kotus;
  for (const Paradigm& p : paradigms.inflecting)
    for (int k : p.kotus) by_kotus[k] = &p;
  // The part of each stem that every form of the word starts with.
  std::map<std::string, std::vector<std::size_t>> by_key;
  for (std::size_t i = 0; i < words.size(); ++i) {
    auto p = by_kotus.find(words[i].kotus);
    Lexical stem;
    if (p == by_kotus.end() || !MakeStem(symbols, *p->second, words[i], stem)) continue;
    std::string key;
    for (int s : stem) {
      if (s >= 32) break;
      key += symbols.Name(s);
    }
    if (key.size() >= 2) by_key[key].push_back(i);
  }
  std::vector<long> score(words.size(), 0);
  std::istringstream in(frequency_text);
  std::string line;
  while (std::getline(in, line)) {
    auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    std::string token = line.substr(0, tab);
    long count = std::atol(line.c_str() + tab + 1);
    for (std::size_t len = token.size(); len >= 2; --len) {
      auto it = by_key.find(token.substr(0, len));
      if (it == by_key.end()) continue;
      for (std::size_t i : it->second) score[i] += count;
      break;
    }
  }
  // How often a word is the first or the last part of a compound of the
  // list: the longest word that fits counts.
  std::map<std::string, std::vector<std::size_t>> by_text;
  for (std::size_t i = 0; i < words.size(); ++i) by_text[words[i].text].push_back(i);
  std::vector<long> parts(words.size(), 0);
  auto credit = [&](const std::string& part) {
    auto it = by_text.find(part);
    if (it == by_text.end()) return false;
    for (std::size_t i : it->second) ++parts[i];
    return true;
  };
  auto boundary = [](const std::string& s, std::size_t i) {
    return (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
  };
  for (const std::string& c : compounds) {
    for (std::size_t j = 1; j + 3 <= c.size(); ++j)
      if (boundary(c, j) && credit(c.substr(j))) break;
    for (std::size_t end = c.size() - 1; end >= 3; --end)
      if (boundary(c, end) && credit(c.substr(0, end))) break;
  }
  std::vector<std::size_t> order(words.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (score[a] != score[b]) return score[a] > score[b];
    if (parts[a] != parts[b]) return parts[a] > parts[b];
    return words[a].text.size() < words[b].text.size();
  });
  std::vector<Word> out;
  for (std::size_t i : order) out.push_back(words[i]);
  return out;
}

CompileResult CompileWithinLimits(const SymbolTable& symbols, const Paradigms& paradigms,
                                  const std::vector<Word>& ranked,
                                  const std::vector<Irregular>& irregular, std::uint32_t rules_id,
                                  const CompileLimits& limits) {
  auto fits = [&](const CompileResult& r) {
    return !r.dictionary.empty() && r.arcs <= limits.max_arcs &&
           r.continuation_bytes <= limits.max_continuation;
  };
  std::size_t lo = 0, hi = ranked.size();
  CompileResult best = CompileDictionary(symbols, paradigms, {}, irregular, rules_id);
  if (!fits(best))
    throw std::runtime_error("the paradigms and irregular forms alone exceed the limits");
  CompileResult all = CompileDictionary(symbols, paradigms, ranked, irregular, rules_id);
  if (fits(all)) return all;
  while (lo + 1 < hi) {
    std::size_t mid = (lo + hi) / 2;
    CompileResult r = CompileDictionary(symbols, paradigms,
                                        std::vector<Word>(ranked.begin(), ranked.begin() + mid),
                                        irregular, rules_id);
    if (fits(r)) {
      lo = mid;
      best = std::move(r);
    } else {
      hi = mid;
    }
  }
  return best;
}

}  // namespace zev::suomi::build
