// speller_agreement [WORDS] [SPELLAID_WORDS] [K/N]: VERIFY and SPELLAID of
// zevmopoe against Hunspell called directly with the same dictionary (en_US),
// on a sample of the dictionary's words plus a misspelling of each (default
// 10000 + 10000 for VERIFY, 5000 + 5000 for SPELLAID). Prints the agreement
// and the first words on which they differ. SPELLAID takes some 0.1 s of
// processor time a word; K/N asks it for every N-th word from the K-th on
// only, so that N programs share the sample.
#include <hunspell.hxx>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "module_session.h"
#include "word_sample.h"

using zev::bench::ModuleSession;

namespace {

void Report(const char* what, std::size_t agree, std::size_t total) {
  std::printf("%-9s %6zu of %6zu agree (%.2f%%)\n", what, agree, total,
              total == 0 ? 0.0 : 100.0 * static_cast<double>(agree) / static_cast<double>(total));
}

std::string Joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : ", ") + w;
  return "[" + out + "]";
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t verifyCount = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000;
  std::size_t spellCount = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 5000;
  std::size_t part = 1, parts = 1;
  if (argc > 3 &&
      (std::sscanf(argv[3], "%zu/%zu", &part, &parts) != 2 || part < 1 || part > parts)) {
    std::printf("the part is K/N, 1 <= K <= N\n");
    return 2;
  }
  std::optional<zev::bench::SpellerPair> pair = zev::bench::OpenSpellerPair();
  if (!pair) return 1;
  ModuleSession& module = *pair->module;
  Hunspell& hunspell = *pair->hunspell;
  std::vector<std::string> words = zev::bench::EnglishSample(verifyCount);

  std::size_t agree = 0, unrepresentable = 0, shown = 0;
  std::string word850;
  for (const std::string& word : words) {
    if (!ModuleSession::To850(word, word850)) {
      ++unrepresentable;
      continue;
    }
    bool adapter = module.verify()(module.handle(), word850.c_str()) == MORPH_OK;
    bool direct = hunspell.spell(word);
    if (adapter == direct) {
      ++agree;
    } else if (shown++ < 20) {
      std::printf("  VERIFY %s: zevmopoe %d, Hunspell %d\n", word.c_str(), adapter, direct);
    }
  }
  std::printf("%zu words (%zu from en_US.dic, %zu misspelled), code page 850\n", words.size(),
              words.size() / 2, words.size() / 2);
  Report("VERIFY", agree, words.size() - unrepresentable);

  std::vector<std::string> sample = zev::bench::EnglishSample(spellCount);
  agree = 0;
  shown = 0;
  std::size_t failed = 0;
  auto start = std::chrono::steady_clock::now();
  std::vector<std::string> proposals;
  std::size_t asked = 0;
  for (std::size_t i = part - 1; i < sample.size(); i += parts) {
    const std::string& word = sample[i];
    ++asked;
    if (!ModuleSession::To850(word, word850)) continue;
    if (!module.Proposals(word850, proposals)) {
      ++failed;
      continue;
    }
    std::vector<std::string> direct = hunspell.suggest(word);
    if (proposals == direct) {
      ++agree;
    } else if (shown++ < 20) {
      std::printf("  SPELLAID %s: zevmopoe %s, Hunspell %s\n", word.c_str(),
                  Joined(proposals).c_str(), Joined(direct).c_str());
    }
    if (asked % 500 == 0)
      std::fprintf(stderr, "SPELLAID %zu of %zu, %.0f s\n", i + 1, sample.size(),
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::printf("%zu words (%zu from en_US.dic, %zu misspelled)", sample.size(), sample.size() / 2,
              sample.size() / 2);
  if (parts > 1) std::printf(", part %zu of %zu", part, parts);
  std::printf("\n");
  Report("SPELLAID", agree, asked);
  if (failed != 0) std::printf("SPELLAID failed on %zu words\n", failed);
  return 0;
}
