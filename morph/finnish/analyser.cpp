/*
 * Finds analyses of a word by a depth-first search over the dictionary's arc graph and
 * continuation entries, consuming the word's symbols while the rule automata are stepped for each
 * lexical:surface pair. The path so far lives in the kind_, lex_ and surf_ stacks through Push and
 * Pop, and Record copies it out when an end-of-word class is met with the whole word consumed and
 * every automaton final. A true return from the search methods means the limit is reached and
 * unwinds the whole search. Lemmas chains WordToSymbols, Analyse, BaseForm (which uses Generate)
 * and ByteOfSymbol, then orders the base forms by weight.
 */
#include "analyser.h"

#include <algorithm>
#include <cstring>

namespace zev::suomi {

Analyser::Analyser(const RuleTables& rules, const LemmaTables& lemmas, const Dictionary& dictionary)
    : rules_(rules), lemmas_(lemmas), dict_(dictionary) {}

// States[0] is unused; automaton k keeps its state in slot k + 1. The next state is read from the
// current state's row at the pair's column, and 0 rejects the pair. On false `to` may be half
// written, so callers drop it.
bool Analyser::Step(const States& from, int pair, States& to) const {
  for (int k = 0; k < kAutomata; ++k) {
    std::uint8_t next = rules_.rows[k][from[k + 1] * kRowWidths[k] + rules_.columns[k][pair]];
    if (next == 0) return false;
    to[k + 1] = next;
  }
  return true;
}

// The column-0 entry of a state's row serves as its final mark.
bool Analyser::AllFinal(const States& states) const {
  for (int k = 0; k < kAutomata; ++k)
    if (rules_.rows[k][states[k + 1] * kRowWidths[k]] == 0) return false;
  return true;
}

void Analyser::Push(std::uint8_t kind, std::uint8_t lex, std::uint8_t surf) {
  kind_[depth_] = kind;
  lex_[depth_] = lex;
  surf_[depth_] = surf;
  ++depth_;
}

bool Analyser::Record() {
  Analysis a;
  a.kind.assign(kind_.begin(), kind_.begin() + depth_);
  a.lexical.assign(lex_.begin(), lex_.begin() + depth_);
  a.surface.assign(surf_.begin(), surf_.begin() + depth_);
  out_->push_back(std::move(a));
  // True once the limit is reached; this true passes up through every caller and stops the search.
  return static_cast<int>(out_->size()) >= limit_;
}

int Analyser::Analyse(const Symbols& word, int limit, std::vector<Analysis>& out) {
  out.clear();
  // The word needs at least one symbol before the end symbol. The search starts at class 1's arcs
  // with every automaton in state 1, and word_ and out_ are cleared afterwards so no pointer to
  // the caller's data outlives the call.
  if (limit <= 0 || word.size() < 2 || word.size() > 256 || word.back() != kEndSymbol) return 0;
  word_ = &word;
  limit_ = limit;
  out_ = &out;
  depth_ = 0;
  steps_ = 0;
  States start;
  start.fill(1);
  Node(dict_.class_start[1], 0, start);
  out_ = nullptr;
  word_ = nullptr;
  return static_cast<int>(out.size());
}

bool Analyser::Node(int arc, int pos, const States& st) {
  // A node's arcs are consecutive, and the one marked last closes the node.
  for (int a = arc; a < dict_.arc_count; ++a) {
    if (Arc(a, pos, st)) return true;
    if (dict_.LastArc(a)) break;
  }
  return false;
}

bool Analyser::Arc(int arc, int pos, const States& st) {
  // Depth is capped by the stack arrays, steps by kMaxSearchSteps; either cap cuts the path
  // quietly.
  if (depth_ >= kMaxPath || ++steps_ > kMaxSearchSteps) return false;
  const std::uint8_t l = dict_.Symbol(arc);
  const int target = dict_.Target(arc);
  // An empty move consumes no character and does not step the automata.
  if (l == kEmptyMove) {
    Push(kArcStep, l, kNullSymbol);
    bool stop = Follow(target, pos, st);
    Pop();
    return stop;
  }
  States next;
  const std::uint8_t s = (*word_)[pos];
  // Two tries per arc: the lexical symbol against the next character, moving one position on, then
  // against null, staying put. The end symbol is never consumed here.
  if (int p = Pair(l, s); p != 0 && s != kEndSymbol && Step(st, p, next)) {
    Push(kArcStep, l, s);
    bool stop = Follow(target, pos + 1, next);
    Pop();
    if (stop) return true;
  }
  if (int p = Pair(l, kNullSymbol); p != 0 && Step(st, p, next)) {
    Push(kArcStep, l, kNullSymbol);
    bool stop = Follow(target, pos, next);
    Pop();
    if (stop) return true;
  }
  return false;
}

bool Analyser::Follow(int target, int pos, const States& st) {
  // Targets below continuation_base are arcs; the rest are offsets into the continuation bytes, so
  // base 30000 and target 30005 mean offset 5.
  if (target < dict_.continuation_base) return Node(target, pos, st);
  return Entry(target - dict_.continuation_base, pos, st);
}

bool Analyser::Entry(int offset, int pos, const States& st) {
  const std::uint8_t b = dict_.continuation[offset];
  // A class byte ends the entry: the end-of-word class accepts only at the end symbol with all
  // automata final, any other continues at the class's first arc.
  if (b >= kFirstClassByte) {
    if (b != kEndOfWordClass) return Node(dict_.class_start[b], pos, st);
    return (*word_)[pos] == kEndSymbol && AllFinal(st) && Record();
  }
  if (depth_ >= kMaxPath || ++steps_ > kMaxSearchSteps) return false;
  States next;
  const std::uint8_t s = (*word_)[pos];
  if (int p = Pair(b, s); p != 0 && s != kEndSymbol && Step(st, p, next)) {
    Push(kContinuationStep, b, s);
    bool stop = Entry(offset + 1, pos + 1, next);
    Pop();
    if (stop) return true;
  }
  if (int p = Pair(b, kNullSymbol); p != 0 && Step(st, p, next)) {
    Push(kContinuationStep, b, kNullSymbol);
    bool stop = Entry(offset + 1, pos, next);
    Pop();
    if (stop) return true;
  }
  return false;
}

std::vector<Symbols> Analyser::Generate(const Symbols& lexical) const {
  std::vector<Symbols> out;
  States start;
  start.fill(1);
  Symbols surface;
  GenerateFrom(lexical, 0, start, surface, out);
  return out;
}

void Analyser::GenerateFrom(const Symbols& lexical, std::size_t i, const States& st,
                            Symbols& surface, std::vector<Symbols>& out) const {
  // Every lexical symbol is used; only a path ending with all automata final gives a form.
  if (i == lexical.size()) {
    if (AllFinal(st)) out.push_back(surface);
    return;
  }
  const std::uint8_t l = lexical[i];
  if (l >= kLexicalSymbols) return;
  States next;
  // The candidate list ends at 0; a null candidate adds no surface character.
  for (const std::uint8_t* c = rules_.surface_candidates[l]; *c != 0; ++c) {
    int p = Pair(l, *c);
    if (p == 0 || !Step(st, p, next)) continue;
    if (*c != kNullSymbol) surface.push_back(*c);
    GenerateFrom(lexical, i + 1, next, surface, out);
    if (*c != kNullSymbol) surface.pop_back();
  }
}

std::uint8_t Analyser::CompoundPenalty(const Analysis& a) const {
  std::uint8_t bits = 0;
  int count = 0;
  const std::size_t n = a.size();
  auto cont = [&](std::size_t i) { return a.kind[i] == kContinuationStep; };
  auto arc = [&](std::size_t i) { return a.kind[i] == kArcStep; };
  // Counts characters read by arc steps since the last boundary: a part of three letters before a
  // boundary sets both the compound and the short-part bits, one of four only the compound bit.
  for (std::size_t i = 0; i < n; ++i) {
    if (arc(i) && a.surface[i] != kNullSymbol) ++count;
    if (cont(i) && (dict_.properties[a.lexical[i]] & kBoundaryProperty)) {
      if (count > 0) {
        bits |= kPenaltyCompound;
        if (count <= 3) bits |= kPenaltyShortPart;
      }
      count = 0;
    }
  }
  if (!(bits & kPenaltyCompound)) return bits;
  // A null joint is only expected after the weight marker, itself after a
  // joining morpheme or after the "s" of a linking form.
  for (std::size_t i = 0; i < n; ++i) {
    // Only compounds reach this loop; the first null joint that does not fit sets the bit and ends
    // the loop.
    if (!cont(i) || a.lexical[i] != kNullSymbol) continue;
    bool fits = i >= 2 && arc(i - 1) && a.lexical[i - 1] == kWeightMarker;
    if (fits) {
      std::size_t j = i - 2;
      bool joining =
          cont(j) &&
          ((dict_.properties[a.lexical[j]] & kPenaltyExemptProperty) ||
           (a.lexical[j] == 123 && j >= 2 && arc(j - 1) && a.lexical[j - 1] == 48 && cont(j - 2)));
      bool linking = arc(j) && a.lexical[j] == 19 && j >= 1 && arc(j - 1) && a.lexical[j - 1] == 57;
      fits = joining || linking;
    }
    if (!fits) {
      bits |= kPenaltyOddJoin;
      break;
    }
  }
  return bits;
}

bool Analyser::BaseForm(const Analysis& full, Symbols& form, int& weight) const {
  Analysis a;
  for (std::size_t i = 0; i < full.size(); ++i) {
    // Empty moves are dropped first so that the neighbours checked below are the steps that carry
    // symbols.
    if (full.kind[i] == kArcStep && full.lexical[i] == kEmptyMove) continue;
    a.kind.push_back(full.kind[i]);
    a.lexical.push_back(full.lexical[i]);
    a.surface.push_back(full.surface[i]);
  }
  const std::size_t n = a.size();
  std::size_t start = 0;
  while (start < n && a.kind[start] != kArcStep) ++start;
  if (start == n) return false;
  // The stem ends where the last part's continuation begins: after the last
  // boundary, or, in a word without one, at its first continuation step.
  std::size_t from = start;
  for (std::size_t i = start; i < n; ++i)
    if (a.kind[i] == kContinuationStep && (dict_.properties[a.lexical[i]] & kBoundaryProperty))
      from = i + 1;
  // The stem's continuation starts at its first continuation step after the last boundary; without
  // one the analysis gives no base form.
  std::size_t stem_boundary = from;
  while (stem_boundary < n && a.kind[stem_boundary] != kContinuationStep) ++stem_boundary;
  if (stem_boundary == n) return false;
  // The class is the last later continuation step that is an inflection class with an ending list,
  // or the stem's first continuation step when none qualifies.
  std::size_t class_pos = stem_boundary;
  for (std::size_t i = stem_boundary + 1; i < n; ++i) {
    std::uint8_t l = a.lexical[i];
    if (a.kind[i] == kContinuationStep && (dict_.properties[l] & kInflectionClassProperty) &&
        lemmas_.ending_index[l] != 255)
      class_pos = i;
  }
  Symbols stem;
  weight = 0;
  // The stem gathers the lexical symbols of arc steps of every part. Weight is 2 per weight marker
  // and 1 per boundary, so a two-part compound with one weight marker weighs 3.
  for (std::size_t i = start; i < class_pos; ++i) {
    if (a.kind[i] == kArcStep) {
      stem.push_back(a.lexical[i]);
      if (a.lexical[i] == kWeightMarker) weight += 2;
    } else if (dict_.properties[a.lexical[i]] & kBoundaryProperty) {
      weight += 1;
    }
  }
  const std::uint8_t cls = a.lexical[class_pos];
  if (lemmas_.ending_index[cls] != 255 && lemmas_.ending_index[cls] < lemmas_.ending_list_count) {
    const std::uint8_t* e = lemmas_.ending_lists[lemmas_.ending_index[cls]];
    // Endings are separated by the empty move and the list ends where 0 follows a separator; the
    // first ending with any surface form gives the base form.
    while (true) {
      Symbols lexical = stem;
      while (*e != kEmptyMove) lexical.push_back(*e++);
      auto forms = Generate(lexical);
      if (!forms.empty()) {
        form = forms.front();
        return true;
      }
      if (e[1] == 0) break;
      ++e;
    }
  }
  // Without a generated form, exception pairs of zero-terminated strings are searched for stem
  // plus class byte, and the second string of the match, nulls dropped, is the form.
  Symbols key = stem;
  key.push_back(cls);
  const std::uint8_t* p = lemmas_.exceptions;
  const std::uint8_t* end = p + lemmas_.exceptions_size;
  while (p < end) {
    const std::uint8_t* first = p;
    std::size_t first_len = std::strlen(reinterpret_cast<const char*>(first));
    const std::uint8_t* second = first + first_len + 1;
    std::size_t second_len = std::strlen(reinterpret_cast<const char*>(second));
    if (Symbols(first, first_len) == key) {
      form.clear();
      for (std::size_t i = 0; i < second_len; ++i)
        if (second[i] != kNullSymbol) form.push_back(second[i]);
      return true;
    }
    p = second + second_len + 1;
  }
  return false;
}

std::string Analyser::Lemmas(std::string_view word) {
  const std::string self(word);
  Symbols symbols;
  if (!WordToSymbols(word, symbols)) return self;
  std::vector<Analysis> analyses;
  // At most six analyses are looked at; none gives the word unchanged.
  if (Analyse(symbols, 6, analyses) == 0) return self;
  std::vector<std::pair<std::string, int>> result;
  for (const Analysis& a : analyses) {
    Symbols form;
    int weight = 0;
    if (!BaseForm(a, form, weight) || form.empty()) continue;
    std::string text;
    for (std::uint8_t s : form) text.push_back(static_cast<char>(ByteOfSymbol(s)));
    if (std::any_of(result.begin(), result.end(), [&](auto& r) { return r.first == text; }))
      continue;
    // A form already found keeps its first place. The rest are inserted before the first of
    // greater weight, so weights 3, 1, 1 come out as 1, 1, 3 with equal weights in found order.
    auto at =
        std::find_if(result.begin(), result.end(), [&](auto& r) { return r.second > weight; });
    result.insert(at, {std::move(text), weight});
  }
  std::string joined;
  for (const auto& r : result) {
    if (!joined.empty()) joined.push_back(' ');
    joined += r.first;
  }
  if (joined.empty() || joined.size() > 1024) return self;
  return joined;
}

}  // namespace zev::suomi
