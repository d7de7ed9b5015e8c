// plw_bench [WORDS] [--write FILE]: the engine's speed on a technical
// document of its own (50,000 words unless WORDS says otherwise), with the
// share of the processor time spent in Link Grammar and in Hunspell.
//
// Runs over the same document, each with a fresh checker:
//   word rules only   the baseline: no parser (parse-words = 0)
//   engine, no cache  every sentence parsed, none answered from the cache
//   engine, 1 thread  the cache, and no parsing ahead on other cores
//   engine            as shipped: the cache and parsing ahead on every core
// and the end-to-end figure through plwFile (input file to results file).
// Words per second are given for processor time (the engine's own cost) and
// for the wall clock (what the writer waits, which other work on a shared
// machine lengthens).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>

#include "checker.h"
#include "document_run.h"
#include "engine_data.h"
#include "technical_document.h"
#include "zev/intrnplw/intrnplw.h"
#include "zev/platform/temp_file.h"

namespace {

using namespace zev::intrnplw;
using Clock = std::chrono::steady_clock;

// Processor time of the process: the machine is shared, and the wall clock
// counts the other users' work too.
double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

struct Run {
  double seconds = 0, cpuSeconds = 0, parseSeconds = 0, spellSeconds = 0;
  std::uint64_t words = 0, parses = 0, saved = 0, findings = 0, sentences = 0, parsed = 0,
                incomplete = 0;
};

Run CheckOnce(const std::vector<std::string>& lines, const Profile& profile, bool cacheParses,
              unsigned threads = 0) {
  EngineData& data = EngineData::Shared();
  std::string error;
  const Language* language = data.GetLanguage(&error);
  Parser* parser = data.GetParser(&error);
  Speller* speller = data.GetSpeller(profile.spelling, &error);
  if (!language || !parser || !speller) {
    std::cerr << error << "\n";
    std::exit(1);
  }
  UserWords words;
  Checker checker(*language, *speller, *parser, profile, words);
  checker.CacheParses(cacheParses);
  checker.Threads(threads);
  std::string results;
  Summary summary;
  auto start = Clock::now();
  double cpu = CpuSeconds();
  CheckDocument(checker, lines, {}, "\r\n", &results, &summary);
  Run run;
  run.cpuSeconds = CpuSeconds() - cpu;
  run.seconds = Seconds(Clock::now() - start);
  run.parseSeconds = Seconds(checker.stats().parseTime);
  run.spellSeconds = Seconds(checker.spellTime());
  run.words = summary.words;
  run.parses = checker.stats().parses;
  run.saved = checker.stats().parsesSaved;
  run.findings = summary.findings;
  run.sentences = summary.sentences;
  run.parsed = checker.stats().parsed;
  run.incomplete = checker.stats().incomplete;
  return run;
}

void Print(const char* name, const Run& r, double baseline) {
  std::printf(
      "%-18s cpu %6.2f s %7.0f words/s (wall %6.2f s %7.0f words/s)  Link Grammar %4.1f%%  "
      "Hunspell %4.1f%%"
      "  parser runs %5llu, answers from the cache %llu  findings %llu  x%.2f of the baseline's "
      "time\n",
      name, r.cpuSeconds, r.words / r.cpuSeconds, r.seconds, r.words / r.seconds,
      100 * r.parseSeconds / r.cpuSeconds, 100 * r.spellSeconds / r.cpuSeconds,
      static_cast<unsigned long long>(r.parses), static_cast<unsigned long long>(r.saved),
      static_cast<unsigned long long>(r.findings), baseline > 0 ? r.cpuSeconds / baseline : 1.0);
  if (r.parsed)
    std::printf("%-18s %llu sentences, %llu parsed, %llu of them without a complete linkage\n", "",
                static_cast<unsigned long long>(r.sentences),
                static_cast<unsigned long long>(r.parsed),
                static_cast<unsigned long long>(r.incomplete));
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t target = 50000;
  std::string write;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--write") == 0 && i + 1 < argc)
      write = argv[++i];
    else
      target = static_cast<std::size_t>(std::stoul(argv[i]));
  }
  std::vector<std::string> lines = zev::bench::TechnicalDocument(target);
  std::string input;
  for (const std::string& l : lines) input += l + "\r\n";
  if (!write.empty()) std::ofstream(write, std::ios::binary) << input;

  // Loading the parser's dictionary and the speller happens once per process.
  auto load = Clock::now();
  std::string error;
  EngineData::Shared().GetParser(&error);
  EngineData::Shared().GetSpeller("en_US", &error);
  EngineData::Shared().GetLanguage(&error);
  std::printf("document: %zu lines; engine data loaded in %.2f s\n", lines.size(),
              Seconds(Clock::now() - load));

  Profile wordRules;
  wordRules.parseWords = 0;
  Run baseline = CheckOnce(lines, wordRules, true);
  std::printf("%llu words\n", static_cast<unsigned long long>(baseline.words));
  Print("word rules only", baseline, baseline.cpuSeconds);
  Print("engine, no cache", CheckOnce(lines, Profile{}, false), baseline.cpuSeconds);
  Print("engine, 1 thread", CheckOnce(lines, Profile{}, true, 1), baseline.cpuSeconds);
  Print("engine", CheckOnce(lines, Profile{}, true), baseline.cpuSeconds);

  std::optional<zev::platform::TempFile> in = zev::platform::TempFile::Create("plwbench.PLW");
  std::optional<zev::platform::TempFile> out = zev::platform::TempFile::Create("plwbench.res");
  if (!in || !out) return 1;
  std::ofstream(in->path(), std::ios::binary) << input;
  std::int32_t go = 1;
  auto start = Clock::now();
  double cpu = CpuSeconds();
  std::uint16_t flags = plwFile(&go, in->path().c_str(), out->path().c_str(), "", "", "");
  double seconds = Seconds(Clock::now() - start);
  cpu = CpuSeconds() - cpu;
  if (flags) std::cerr << "plwFile: " << plwLastError() << "\n";
  std::printf(
      "plwFile            cpu %6.2f s %7.0f words/s (wall %6.2f s %7.0f words/s)  file in, results "
      "out\n",
      cpu, baseline.words / cpu, seconds, baseline.words / seconds);
  return flags ? 1 : 0;
}
