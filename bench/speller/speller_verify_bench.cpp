// speller_verify_bench [WORDS] [ROUNDS]: VERIFY through zevmopoe (loaded by
// name, its engine eflnl26w over Hunspell) against Hunspell's spell() called
// directly, on the same words in the same run: a sample of en_US.dic plus a
// misspelling of each (default 10000 + 10000), in alternating rounds
// (default 15). Prints the median time per word of each and their ratio;
// the goal is a ratio of at most 1.10. Times are the thread's processor
// time, so that other work on a shared machine does not tilt the ratio.
#include <hunspell.hxx>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "module_session.h"
#include "word_sample.h"

using zev::bench::ModuleSession;

namespace {

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 15;
  std::optional<zev::bench::SpellerPair> pair = zev::bench::OpenSpellerPair();
  if (!pair) return 1;
  ModuleSession& module = *pair->module;
  Hunspell& hunspell = *pair->hunspell;
  std::vector<std::string> words = zev::bench::EnglishSample(count);
  std::vector<std::string> words850(words.size());
  for (std::size_t i = 0; i < words.size(); ++i)
    if (!ModuleSession::To850(words[i], words850[i])) {
      std::printf("850 cannot hold %s\n", words[i].c_str());
      return 1;
    }

  MORPH_VERIFY verify = module.verify();
  MORPHHANDLE handle = module.handle();
  std::vector<double> adapter, direct;
  std::size_t acceptedAdapter = 0, acceptedDirect = 0;
  for (int round = 0; round <= rounds; ++round) {
    double start = ThreadSeconds();
    std::size_t accepted = 0;
    for (const std::string& w : words850) accepted += verify(handle, w.c_str()) == MORPH_OK;
    double adapterTime = ThreadSeconds() - start;
    acceptedAdapter = accepted;

    start = ThreadSeconds();
    accepted = 0;
    for (const std::string& w : words) accepted += hunspell.spell(w);
    double directTime = ThreadSeconds() - start;
    acceptedDirect = accepted;
    if (round == 0) continue;  // the first round warms the caches
    adapter.push_back(adapterTime);
    direct.push_back(directTime);
  }
  double a = Median(adapter), d = Median(direct);
  double perWord = 1e9 / static_cast<double>(words.size());
  std::printf("%zu words (%zu from en_US.dic, %zu misspelled), %d rounds, medians\n", words.size(),
              words.size() / 2, words.size() / 2, rounds);
  std::printf("VERIFY through zevmopoe  %8.1f ns/word  (%zu accepted)\n", a * perWord,
              acceptedAdapter);
  std::printf("Hunspell spell() direct  %8.1f ns/word  (%zu accepted)\n", d * perWord,
              acceptedDirect);
  std::printf("ratio zevmopoe/Hunspell  %8.3f  (goal at most 1.10: %s)\n", a / d,
              a / d <= 1.10 ? "met" : "not met");
  return 0;
}
