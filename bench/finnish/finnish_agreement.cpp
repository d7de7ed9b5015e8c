// Measures the Finnish module against Voikko, token by token, on Finnish
// running text (the test half of scripts/finnish-text, or a UTF-8 file
// given): VERIFY agreement, LEMMA agreement, SPELLAID on words with one
// typing error, and VERIFY words per second beside Voikko's spell check.
// Prints the tables of docs/finnish.md.
//
// usage: finnish_agreement [TEXT.txt]
#include <libvoikko/voikko.h>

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

using namespace zev::suomi;

namespace {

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

std::string Lower(std::string oem) {
  for (char& c : oem) c = static_cast<char>(FoldFinnish(static_cast<unsigned char>(c)));
  return oem;
}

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

double Percent(long a, long b) {
  return b ? 100.0 * a / b : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string text = ReadText(argc, argv);
  if (text.empty()) {
    std::cerr
        << "finnish_agreement: no Finnish text (install packages with Finnish translations)\n";
    return 1;
  }
  FinnishModule module;
  if (module.Init(ZEV_DICT_DIR) != 0) {
    std::cerr << module.error() << "\n";
    return 1;
  }
  const char* error = nullptr;
  VoikkoHandle* voikko = voikkoInit(&error, "fi", nullptr);
  if (!voikko) {
    std::cerr << "Voikko: " << (error ? error : "cannot start") << "\n";
    return 1;
  }

  // The tokens: the module's own tokeniser over the text, in mode 1.
  std::vector<std::string> tokens;
  std::string oem = Utf8ToOem(text);
  for (std::size_t at = 0; at < oem.size();) {
    std::size_t end = std::min(oem.size(), at + 20000);
    while (end < oem.size() && oem[end] != '\n') ++end;
    TokenizeResult r = module.Tokenize(std::string_view(oem).substr(at, end - at), 1);
    for (std::size_t i = 0; i + 1 < r.count;) {
      std::string w(reinterpret_cast<const char*>(r.buffer.data() + i));
      tokens.push_back(w);
      i += w.size() + 1;
    }
    at = end;
  }
  std::vector<std::string> utf8;
  for (const std::string& t : tokens) utf8.push_back(OemToUtf8(t));

  long agree = 0, voikko_ok = 0, both_ok = 0, voikko_no = 0, ours_only = 0;
  long lemma_total = 0, lemma_same = 0;
  std::map<std::string, long> missed, let_through, lemma_wrong;
  std::set<std::string> accepted;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const bool ours = module.Verify(tokens[i]) == 0;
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
    if (ours && theirs && tokens[i].back() != '.') {
      accepted.insert(Lower(tokens[i]));
      std::vector<std::string> mine;
      module.Lemmas(tokens[i], mine);
      std::vector<std::string> theirs_base = VoikkoBaseForms(voikko, utf8[i]);
      ++lemma_total;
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
  std::mt19937 rng(21);
  std::shuffle(pool.begin(), pool.end(), rng);
  static const char* const kRows[] = {"qwertyuiop\x86", "asdfghjkl\x94\x84", "zxcvbnm"};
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
    while (aid_total[kind] < 250 && next_word < pool.size()) {
      const std::string& w = pool[next_word++];
      if (w.size() < 5) continue;
      std::string typo = w;
      const std::size_t at = 1 + rng() % (w.size() - 1);
      switch (kind) {
        case 0:
          typo.erase(at, 1);
          break;
        case 1:
          typo.insert(at, 1, rng() % 3 ? neighbour(w[at - 1]) : w[at - 1]);
          break;
        case 2:
          typo[at] = neighbour(w[at]);
          break;
        default:
          if (at + 1 < typo.size()) std::swap(typo[at], typo[at + 1]);
          break;
      }
      if (typo == w || voikkoSpellCstr(voikko, OemToUtf8(typo).c_str()) == VOIKKO_SPELL_OK)
        continue;
      ++aid_total[kind];
      std::vector<std::string> proposals;
      module.SpellingProposals(typo, proposals);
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
  auto time = [&](auto&& check) {
    long ok = 0;
    auto t0 = Clock::now();
    for (int round = 0; round < 3; ++round)
      for (std::size_t i = 0; i < tokens.size(); ++i) ok += check(i);
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    return std::pair<double, long>(3.0 * tokens.size() / s, ok);
  };
  auto ours_speed = time([&](std::size_t i) { return module.Verify(tokens[i]) == 0; });
  auto voikko_speed =
      time([&](std::size_t i) { return voikkoSpellCstr(voikko, utf8[i].c_str()) == 1; });

  std::printf("tokens: %zu\n\n", tokens.size());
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
      "\n| VERIFY speed | words/s |\n|---|---|\n| zevsuomi | %.0f |\n| Voikko voikkoSpellCstr | "
      "%.0f |\n| ratio | %.2f |\n",
      ours_speed.first, voikko_speed.first, ours_speed.first / voikko_speed.first);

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
  voikkoTerminate(voikko);
  return 0;
}
