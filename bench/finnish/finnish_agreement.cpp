// Measures the Finnish module against Voikko, token by token, on Finnish
// running text (the test half of scripts/finnish-text, or a UTF-8 file
// given): VERIFY agreement, LEMMA agreement, SPELLAID on words with one
// typing error, and VERIFY words per second beside Voikko's spell check.
// The module is zevsuomi.so, loaded and called through its entry points as
// the host calls it, on an empty system root of its own (no user's words);
// its answers are checked against FinnishModule's, called directly.
// Prints the tables of docs/finnish.md.
//
// usage: finnish_agreement [TEXT.txt]
#include <libvoikko/voikko.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "alphabet.h"
#include "finnish_module.h"
#include "oem_text.h"
#include "zev/morph/entry_points.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/library.h"
#include "zev/zevdll.h"

using namespace zev::suomi;

namespace {

// With an argument, cat reads that file; without one, the ZEV_FINNISH_TEXT command runs with
// "test". Either way the text comes through popen. If popen fails, the text is empty, and main
// reports it.
std::string ReadText(int argc, char** argv) {
  std::string cmd =
      argc > 1 ? std::string("cat '") + argv[1] + "'" : std::string(ZEV_FINNISH_TEXT) + " test";
  std::string text;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[65536];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
    pclose(p);
  }
  return text;
}

// Folds each byte with FoldFinnish, in the single-byte code set the tokens use, so base forms and
// the pool of accepted words compare without case.
std::string Lower(std::string oem) {
  for (char& c : oem) c = static_cast<char>(FoldFinnish(static_cast<unsigned char>(c)));
  return oem;
}

// Collects the BASEFORM of each Voikko analysis, converted and folded like our lemmas so they can
// be compared. Analyses without a base form are skipped, and every value and the list are freed.
std::vector<std::string> VoikkoBaseForms(VoikkoHandle* v, const std::string& utf8) {
  std::vector<std::string> out;
  voikko_mor_analysis** list = voikkoAnalyzeWordCstr(v, utf8.c_str());
  for (voikko_mor_analysis** a = list; a && *a; ++a)
    if (char* base = voikko_mor_analysis_value_cstr(*a, "BASEFORM")) {
      out.push_back(Lower(Utf8ToOem(base)));
      voikko_free_mor_analysis_value_cstr(base);
    }
  if (list) voikko_free_mor_analysis(list);
  return out;
}

// A zero denominator gives 0 instead of dividing by zero, for example when no typo of a kind was
// found.
double Percent(long a, long b) {
  return b ? 100.0 * a / b : 0.0;
}

// zevsuomi.so as the host's linguistic services call it.
class Zevsuomi {
 public:
  // All six entry points must resolve before INIT is called. INIT fills handle_, and the error
  // text says which step failed.
  bool Start(std::string& error) {
    library_ = zev::platform::Library::Load("zevsuomi", &error);
    if (!library_) return false;
    init_ = library_.Entry<MORPH_INIT>("INIT");
    terminate_ = library_.Entry<MORPH_TERMINATE>("TERMINATE");
    tokenize_ = library_.Entry<MORPH_TOKENIZE>("TOKENIZE");
    verify_ = library_.Entry<MORPH_VERIFY>("VERIFY");
    lemma_ = library_.Entry<MORPH_WORDLIST>("LEMMA");
    spellaid_ = library_.Entry<MORPH_WORDLIST>("SPELLAID");
    if (!init_ || !terminate_ || !tokenize_ || !verify_ || !lemma_ || !spellaid_) {
      error = "zevsuomi: an entry point is missing";
      return false;
    }
    const std::uint16_t code = init_(&handle_, nullptr, 850, 0);
    if (code != MORPH_OK) error = "zevsuomi: INIT gives " + std::to_string(code);
    return code == MORPH_OK;
  }
  // The shared list is released before TERMINATE. TERMINATE runs only if INIT gave a handle, which
  // implies the entry points were resolved.
  ~Zevsuomi() {
    if (list_ != nullptr) UtlAlloc(&list_, 0, 0, ZEV_NOMSG);
    if (handle_ != nullptr) terminate_(handle_);
  }

  bool Verify(const std::string& word) const { return verify_(handle_, word.c_str()) == MORPH_OK; }
  // The words of TOKENIZE mode 1.
  std::vector<std::string> Tokenize(const std::string& text) {
    // Tokenize, Lemmas and Proposals all write the same list_ and count_, so each result is copied
    // into a vector before the next call overwrites it.
    if (tokenize_(handle_, text.c_str(), &count_, &list_, 1) != MORPH_OK) return {};
    return Strings();
  }
  std::vector<std::string> Lemmas(const std::string& word) {
    return lemma_(handle_, word.c_str(), &count_, &list_, 0) == MORPH_OK
               ? Strings()
               : std::vector<std::string>();
  }
  std::vector<std::string> Proposals(const std::string& word) {
    return spellaid_(handle_, word.c_str(), &count_, &list_, 0) == MORPH_OK
               ? Strings()
               : std::vector<std::string>();
  }

 private:
  // Zero-terminated strings up to the empty one.
  std::vector<std::string> Strings() const {
    // count_ bounds the byte offset, and an empty string ends the list early: "ab\0c\0\0" with
    // count_ 6 gives {"ab", "c"}.
    std::vector<std::string> out;
    const char* at = static_cast<const char*>(list_);
    for (std::size_t i = 0; i < count_ && at[i] != '\0';) {
      out.emplace_back(at + i);
      i += out.back().size() + 1;
    }
    return out;
  }

  zev::platform::Library library_;
  MORPH_INIT init_ = nullptr;
  MORPH_TERMINATE terminate_ = nullptr;
  MORPH_TOKENIZE tokenize_ = nullptr;
  MORPH_VERIFY verify_ = nullptr;
  MORPH_WORDLIST lemma_ = nullptr;
  MORPH_WORDLIST spellaid_ = nullptr;
  MORPHHANDLE handle_ = nullptr;
  void* list_ = nullptr;
  std::uint32_t count_ = 0;
};

// An empty system root for the run, removed at its end.
class ScratchRoot {
 public:
  // ZEV_ROOT is set only if mkdtemp made the directory; ok() is false otherwise.
  ScratchRoot() {
    char name[] = "/tmp/finnish_agreement.XXXXXX";
    if (mkdtemp(name) != nullptr) path_ = name;
    if (!path_.empty()) setenv("ZEV_ROOT", path_.c_str(), 1);
  }
  ~ScratchRoot() {
    if (!path_.empty()) zev::platform::RemoveTree(path_);
  }
  bool ok() const { return !path_.empty(); }

 private:
  std::string path_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string text = ReadText(argc, argv);
  if (text.empty()) {
    std::cerr
        << "finnish_agreement: no Finnish text (install packages with Finnish translations)\n";
    return 1;
  }
  FinnishModule module;
  // FinnishModule is called directly as the reference for the entry points' answers; a nonzero
  // Init means failure.
  if (module.Init(ZEV_DICT_DIR) != 0) {
    std::cerr << module.error() << "\n";
    return 1;
  }
  // The root is made before Start, so INIT already sees ZEV_ROOT pointing at an empty directory.
  // Being declared first, it is also destroyed after zevsuomi has terminated.
  ScratchRoot root;
  Zevsuomi zevsuomi;
  std::string failure;
  if (!root.ok() || !zevsuomi.Start(failure)) {
    std::cerr << "finnish_agreement: " << (root.ok() ? failure : "no scratch root") << "\n";
    return 1;
  }
  const char* error = nullptr;
  VoikkoHandle* voikko = voikkoInit(&error, "fi", nullptr);
  if (!voikko) {
    std::cerr << "Voikko: " << (error ? error : "cannot start") << "\n";
    return 1;
  }

  // The tokens: the module's own tokeniser over the text, in mode 1, in
  // pieces of whole lines that its buffer holds.
  std::vector<std::string> tokens;
  std::string oem = Utf8ToOem(text);
  // Zero bytes become spaces because TOKENIZE takes a zero-terminated string, and a zero would cut
  // a piece short.
  std::replace(oem.begin(), oem.end(), '\0', ' ');
  for (std::size_t at = 0; at < oem.size();) {
    // Each piece is about 20000 bytes, extended to the next newline so no word is split. If the
    // newline is at 20013, the piece is 0..20013 and the next piece starts at 20013.
    std::size_t end = std::min(oem.size(), at + 20000);
    while (end < oem.size() && oem[end] != '\n') ++end;
    for (std::string& w : zevsuomi.Tokenize(oem.substr(at, end - at))) tokens.push_back(w);
    at = end;
  }
  std::vector<std::string> utf8;
  // utf8[i] is token i in UTF-8 for Voikko; both vectors share their indices.
  for (const std::string& t : tokens) utf8.push_back(OemToUtf8(t));

  // `differ` counts every answer of VERIFY, LEMMA or SPELLAID that differs from FinnishModule's
  // direct result.
  long agree = 0, voikko_ok = 0, both_ok = 0, voikko_no = 0, ours_only = 0;
  long lemma_total = 0, lemma_same = 0, differ = 0;
  std::map<std::string, long> missed, let_through, lemma_wrong;
  std::set<std::string> accepted;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const bool ours = zevsuomi.Verify(tokens[i]);
    // FinnishModule::Verify gives 0 for an accepted word.
    differ += ours != (module.Verify(tokens[i]) == 0);
    const bool theirs = voikkoSpellCstr(voikko, utf8[i].c_str()) == VOIKKO_SPELL_OK;
    agree += ours == theirs;
    if (theirs) {
      ++voikko_ok;
      if (ours)
        ++both_ok;
      else
        ++missed[utf8[i]];
    } else {
      ++voikko_no;
      if (ours) ++ours_only, ++let_through[utf8[i]];
    }
    // Only tokens both checkers accept, and not ending in '.', are checked for lemmas; they also
    // fill the pool for the typing errors.
    if (ours && theirs && tokens[i].back() != '.') {
      accepted.insert(Lower(tokens[i]));
      std::vector<std::string> mine = zevsuomi.Lemmas(tokens[i]), direct;
      module.Lemmas(tokens[i], direct);
      differ += mine != direct;
      std::vector<std::string> theirs_base = VoikkoBaseForms(voikko, utf8[i]);
      ++lemma_total;
      // A token counts as the same if our first base form, folded, is any of Voikko's. An empty
      // list counts as different, with an empty right side.
      if (!mine.empty() &&
          std::find(theirs_base.begin(), theirs_base.end(), Lower(mine[0])) != theirs_base.end())
        ++lemma_same;
      else
        ++lemma_wrong[utf8[i] + " -> " + OemToUtf8(mine.empty() ? "" : mine[0])];
    }
  }

  // Words with one typing error, made from accepted words of five letters
  // or more, that Voikko refuses. The errors are those of a typist on a
  // Finnish keyboard: a letter left out, an extra key next to the one meant
  // (or the same key twice), a key next to the one meant instead of it, and
  // two letters swapped.
  std::vector<std::string> pool(accepted.begin(), accepted.end());
  // The fixed seed makes the same shuffle and the same typos on every run, so results can be
  // compared.
  std::mt19937 rng(21);
  std::shuffle(pool.begin(), pool.end(), rng);
  static const char* const kRows[] = {"qwertyuiop\x86", "asdfghjkl\x94\x84", "zxcvbnm"};
  // Returns a key next to `c` on the same row: the single neighbour at either end of a row,
  // otherwise a random one of two. A character on no row comes back unchanged.
  auto neighbour = [&](char c) {
    for (const char* row : kRows)
      if (const char* at = std::strchr(row, c)) {
        const std::size_t len = std::strlen(row), i = at - row;
        if (i == 0) return row[1];
        if (i + 1 == len) return row[i - 1];
        return row[rng() % 2 ? i - 1 : i + 1];
      }
    return c;
  };
  const char* kKinds[] = {"letter left out", "extra letter", "neighbouring key", "letters swapped"};
  long aid_total[4] = {}, aid_found[4] = {};
  std::vector<std::string> aid_missed;
  std::size_t next_word = 0;
  for (int kind = 0; kind < 4; ++kind) {
    // Each kind takes up to 250 counted typos, and all kinds draw from one cursor into the pool,
    // so no two kinds use the same word. A pool that runs out leaves fewer.
    while (aid_total[kind] < 250 && next_word < pool.size()) {
      const std::string& w = pool[next_word++];
      if (w.size() < 5) continue;
      std::string typo = w;
      // `at` runs from 1 to size - 1, so the first letter is never changed; a six-letter word
      // gives 1..5.
      const std::size_t at = 1 + rng() % (w.size() - 1);
      switch (kind) {
        case 0:
          typo.erase(at, 1);
          break;
        case 1:
          // Two times in three the extra key is a neighbour of the letter before; otherwise that
          // letter is doubled.
          typo.insert(at, 1, rng() % 3 ? neighbour(w[at - 1]) : w[at - 1]);
          break;
        case 2:
          typo[at] = neighbour(w[at]);
          break;
        default:
          // At the last letter nothing is swapped, so typo == w and the word is skipped below.
          if (at + 1 < typo.size()) std::swap(typo[at], typo[at + 1]);
          break;
      }
      // A typo equal to the word, or one Voikko accepts as a real word, is not counted.
      if (typo == w || voikkoSpellCstr(voikko, OemToUtf8(typo).c_str()) == VOIKKO_SPELL_OK)
        continue;
      ++aid_total[kind];
      std::vector<std::string> proposals = zevsuomi.Proposals(typo), direct;
      module.SpellingProposals(typo, direct);
      differ += proposals != direct;
      // A hit needs the original word anywhere among the proposals; only the first 20 misses are
      // kept for printing.
      if (std::find(proposals.begin(), proposals.end(), w) != proposals.end())
        ++aid_found[kind];
      else if (aid_missed.size() < 20)
        aid_missed.push_back(OemToUtf8(typo) + " (" + OemToUtf8(w) + ")");
    }
  }
  long aid_all = 0, aid_hit = 0;
  for (int kind = 0; kind < 4; ++kind) aid_all += aid_total[kind], aid_hit += aid_found[kind];

  // Speed: the same tokens through both spell checks, three rounds each.
  using Clock = std::chrono::steady_clock;
  // Runs `check` over every token three times and returns words per second, with the number
  // accepted.
  auto time = [&](auto&& check) {
    long ok = 0;
    auto t0 = Clock::now();
    for (int round = 0; round < 3; ++round)
      for (std::size_t i = 0; i < tokens.size(); ++i) ok += check(i);
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    return std::pair<double, long>(3.0 * tokens.size() / s, ok);
  };
  auto ours_speed = time([&](std::size_t i) { return zevsuomi.Verify(tokens[i]); });
  auto direct_speed = time([&](std::size_t i) { return module.Verify(tokens[i]) == 0; });
  auto voikko_speed =
      time([&](std::size_t i) { return voikkoSpellCstr(voikko, utf8[i].c_str()) == 1; });

  std::printf("tokens: %zu (answers of the entry points that differ from FinnishModule's: %ld)\n\n",
              tokens.size(), differ);
  std::printf("| measure | value | goal |\n|---|---|---|\n");
  std::printf("| VERIFY agrees with Voikko (all tokens) | %.1f%% (%ld of %zu) | >= 90%% |\n",
              Percent(agree, tokens.size()), agree, tokens.size());
  std::printf("| recall: accepted of the tokens Voikko accepts | %.1f%% (%ld of %ld) | |\n",
              Percent(both_ok, voikko_ok), both_ok, voikko_ok);
  std::printf("| let through: accepted of the tokens Voikko refuses | %.1f%% (%ld of %ld) | |\n",
              Percent(ours_only, voikko_no), ours_only, voikko_no);
  std::printf(
      "| LEMMA: first base form is one of Voikko's (both accept) | %.1f%% (%ld of %ld) | >= 85%% "
      "|\n",
      Percent(lemma_same, lemma_total), lemma_same, lemma_total);
  std::printf(
      "| SPELLAID: right word among the proposals (one typing error) | %.1f%% (%ld of %ld) | >= "
      "70%% |\n",
      Percent(aid_hit, aid_all), aid_hit, aid_all);
  for (int kind = 0; kind < 4; ++kind)
    std::printf("| SPELLAID, %s | %.1f%% (%ld of %ld) | |\n", kKinds[kind],
                Percent(aid_found[kind], aid_total[kind]), aid_found[kind], aid_total[kind]);
  std::printf(
      "\n| VERIFY speed | words/s |\n|---|---|\n| zevsuomi VERIFY | %.0f |\n"
      "| FinnishModule::Verify | %.0f |\n| Voikko voikkoSpellCstr | %.0f |\n"
      "| ratio VERIFY / Voikko | %.2f |\n",
      ours_speed.first, direct_speed.first, voikko_speed.first,
      ours_speed.first / voikko_speed.first);

  // Sorts by count, largest first, with ties by word in reverse order, and prints at most 40.
  auto top = [](const std::map<std::string, long>& m, const char* title) {
    std::vector<std::pair<long, std::string>> v;
    for (const auto& [w, n] : m) v.push_back({n, w});
    std::sort(v.rbegin(), v.rend());
    std::printf("\n%s:", title);
    for (std::size_t i = 0; i < v.size() && i < 40; ++i)
      std::printf(" %s(%ld)", v[i].second.c_str(), v[i].first);
    std::printf("\n");
  };
  top(missed, "most frequent tokens Voikko accepts and we refuse");
  top(let_through, "most frequent tokens Voikko refuses and we accept");
  top(lemma_wrong, "most frequent base forms that differ");
  std::printf("\nspelling aid misses:");
  for (const std::string& m : aid_missed) std::printf(" %s", m.c_str());
  std::printf("\n");
  // Voikko is ended here; zevsuomi, the root and the module are destroyed at return in the reverse
  // order of their declaration.
  voikkoTerminate(voikko);
  return 0;
}
