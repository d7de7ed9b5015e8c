// The UIM panel simulator over a generated panel group of 2,000 panels and
// help modules: panels per second and MB/s, with the time as a multiple of
// reading the same file line by line in the same run ("x_read"). A second
// file four times as large shows that memory does not grow with the file
// ("peak_MB" stays where the small file left it).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "generated_panels.h"
#include "pass_timer.h"
#include "zev/exits/line_reader.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/temp_file.h"
#include "zev/uimsim/file_unit_reader.h"
#include "zev/uimsim/simulate.h"

namespace {

struct Files {
  std::string dir, small, large;
  std::uint64_t smallSize = 0, largeSize = 0;
  int smallPanels = 0, largePanels = 0;
  Files() {
    dir = zev::platform::TempDirectory() + "/uimsimbench-XXXXXX";
    if (mkdtemp(dir.data()) == nullptr) std::abort();
    small = dir + "/panels.uim";
    large = dir + "/panels4.uim";
    smallSize = Write(small, 1000);
    largeSize = Write(large, 4000);
    smallPanels = 2000;
    largePanels = 8000;
  }
  ~Files() { zev::platform::RemoveTree(dir); }
  static std::uint64_t Write(const std::string& path, int pairs) {
    std::string text = zev::bench::kDefinitions;
    for (int n = 0; n < pairs; ++n) text += zev::bench::PanelAndHelp(n);
    text += ":EPNLGRP.\n";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return text.size();
  }
};

Files& Data() {
  static Files files;
  return files;
}

double readSeconds = 0;

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void ReadLines(const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  zev::exits::LineReader lines(in);
  std::string line;
  std::size_t total = 0;
  while (lines.Next(&line)) total += line.size();
  benchmark::DoNotOptimize(total);
  std::fclose(in);
}

void Simulate(const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  std::FILE* out = std::fopen("/dev/null", "wb");
  zev::uimsim::FileUnitReader reader(in, {});
  zev::uimsim::SimulationOptions options;
  zev::uimsim::SimulationResult result = zev::uimsim::SimulateFile(reader, out, options);
  benchmark::DoNotOptimize(result);
  std::fclose(out);
  std::fclose(in);
}

// `x_read` compares with reading the small file, scaled to this file's size.
template <typename Pass>
void Measure(benchmark::State& state, std::uint64_t bytes, int panels, Pass pass,
             bool baseline = false) {
  double perRun = zev::bench::TimePasses(state, bytes, pass);
  if (baseline) readSeconds = perRun;
  if (!baseline) state.counters["panels_per_s"] = panels / perRun;
  const double scale = static_cast<double>(bytes) / static_cast<double>(Data().smallSize);
  if (readSeconds > 0) state.counters["x_read"] = perRun / (readSeconds * scale);
  state.counters["peak_MB"] = PeakMegabytes();
}

void BM_ReadLinesBaseline(benchmark::State& state) {
  Files& f = Data();
  Measure(
      state, f.smallSize, f.smallPanels, [&] { ReadLines(f.small); }, true);
}

void BM_Simulate(benchmark::State& state) {
  Files& f = Data();
  Measure(state, f.smallSize, f.smallPanels, [&] { Simulate(f.small); });
}

void BM_SimulateFourTimesLarger(benchmark::State& state) {
  Files& f = Data();
  Measure(state, f.largeSize, f.largePanels, [&] { Simulate(f.large); });
}

}  // namespace

BENCHMARK(BM_ReadLinesBaseline)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Simulate)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SimulateFourTimesLarger)->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
