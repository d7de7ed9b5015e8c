// Preparation and export of a generated 20 MB panel group, in MB/s and as a
// ratio against copying the same file in the same run ("x_copy": how many
// times as long as a plain copy).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "export_rewrite.h"
#include "pass_timer.h"
#include "preparation.h"
#include "zev/exits/produced_file.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/temp_file.h"

namespace {

constexpr std::size_t kTargetSize = 20u << 20;

// One display panel and one help module with the usual constructs; the
// names change with `n` so that synonym lists do not merge into one line.
std::string PanelAndHelp(int n) {
  std::string id = std::to_string(n);
  return ".* Panel " + id +
         "\n"
         ":PANEL NAME = pnl" +
         id + " KEYL=keys HELP='pnl" + id +
         "/'\n       WIDTH = 60 .\n"
         "Work with Orders " +
         id +
         "\n"
         ":DATA DEPTH = 3 LAYOUT = 1 .\n:DATACOL WIDTH=20.\n:DATACOL WIDTH = '*' .\n\n"
         ":DATAI VAR = ordnbr USAGE=OUT.\nOrder number\n"
         ".* The customer name may be long.\n:DATAI VAR=custnm USAGE = OUT.\nCustomer\n:EDATA.\n"
         ":LIST DEPTH='*' LISTDEF = ordlst MAXHEAD = 2 .\n:TOPINST.\nType options, press Enter.\n"
         ":LISTCOL VAR = ordnbr USAGE=OUT MAXWIDTH = 10 .\n'Order' 'Number'\n:ELIST.\n"
         ":EPANEL.\n\n"
         ":HELP NAME = 'pnl" +
         id +
         "/'.\nWork with Orders - Help\n"
         ":P.This panel shows the\n:HP2.open:EHP2.\norders of a customer\n"
         ":HP1.in the order\n   :EHP1.   in which they were entered.\n"
         ":REV REFID=chg01.\n:P.Each order can be displayed.\n:EREV REFID = chg01.\n"
         ":XMP.\n  CALL ORDENT\n\n  PARM(1)\n:EXMP.\n:P.After the example\n\n"
         "a blank line.\n:EHELP.\n"
         ":ISCHSYN NAME = 'syn" +
         id + "'.order orders\n:ISCHSYN NAME='syn" + id + "'.purchase\n";
}

struct Files {
  std::string dir, source, prepared, scratch;
  std::uint64_t size = 0;
  Files() {
    dir = zev::platform::TempDirectory() + "/uimbench-XXXXXX";
    if (mkdtemp(dir.data()) == nullptr) std::abort();
    source = dir + "/panels.uim";
    prepared = dir + "/prepared.uim";
    scratch = dir + "/out.uim";
    std::string text = ":PNLGRP SUBMSGF = OEMSGF .\n:IMPORT NAME = '*' PNLGRP=QHENGCMD .\n";
    std::FILE* f = std::fopen(source.c_str(), "wb");
    for (int n = 0; text.size() < kTargetSize; ++n) text += PanelAndHelp(n);
    text += ":EPNLGRP.\n";
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    size = text.size();
    zev::uim::PrepareSourceFile(source, prepared, nullptr);
  }
  ~Files() { zev::platform::RemoveTree(dir); }
};

Files& Data() {
  static Files files;
  return files;
}

double copySeconds = 0;

template <typename Pass>
void Measure(benchmark::State& state, std::uint64_t bytes, Pass pass, bool baseline = false) {
  double perRun = zev::bench::TimePasses(state, bytes, pass);
  if (baseline) copySeconds = perRun;
  if (copySeconds > 0) state.counters["x_copy"] = perRun / copySeconds;
}

void BM_CopyBaseline(benchmark::State& state) {
  Files& f = Data();
  Measure(
      state, f.size, [&] { zev::platform::CopyFile(f.source, f.scratch); }, true);
}

void BM_Prepare(benchmark::State& state) {
  Files& f = Data();
  Measure(state, f.size, [&] { zev::uim::PrepareSourceFile(f.source, f.scratch, nullptr); });
}

void BM_Export(benchmark::State& state) {
  Files& f = Data();
  std::uint64_t size = zev::platform::FileSize(f.prepared).value_or(0);
  Measure(state, size, [&] {
    zev::exits::StdioFile in(f.prepared, "rb");
    zev::exits::StdioFile out(f.scratch, "wb");
    zev::uim::RewriteForExport(in.get(), out.get());
  });
}

}  // namespace

BENCHMARK(BM_CopyBaseline)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Prepare)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
