// NXUIMSIM over a directory of generated panel groups (about 20 MB in all,
// or the megabytes given as the first argument), side by side with a copy
// of itself: files and panels per second, and the time as a multiple of cat
// reading the same files in the same run. The best of five runs of each,
// taken in turn.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "generated_panels.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/temp_file.h"

namespace {

constexpr int kPairsPerFile = 100;  // 200 panels and help modules, about 200 KB

bool WriteGroup(const std::string& path, int first) {
  std::string text = zev::bench::kDefinitions;
  for (int n = first; n < first + kPairsPerFile; ++n) text += zev::bench::PanelAndHelp(n);
  text += ":EPNLGRP.\n";
  return zev::bench::WriteWholeFile(path, text);
}

}  // namespace

int main(int argc, char** argv) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 20.0;
  std::string program = std::string(argv[0]);
  program = program.substr(0, program.rfind('/') + 1) + "NXUIMSIM";
  std::string dir = zev::platform::TempDirectory() + "/nxuimsimbench-XXXXXX";
  if (mkdtemp(dir.data()) == nullptr) return 1;
  zev::platform::MakeDirectories(dir + "/fr");
  zev::platform::MakeDirectories(dir + "/en");
  std::vector<std::string> files;
  std::uint64_t bytes = 0;
  for (int n = 0; bytes < megabytes * 1e6; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "P%05d.UIM", n);
    const std::string fr = dir + "/fr/" + name, en = dir + "/en/" + name;
    if (!WriteGroup(fr, n * kPairsPerFile) || !WriteGroup(en, n * kPairsPerFile)) return 1;
    files.push_back(fr);
    files.push_back(en);
    bytes += 2 * zev::platform::FileSize(fr).value_or(0);
  }
  const int panels = static_cast<int>(files.size()) / 2 * 2 * kPairsPerFile;

  std::vector<std::string> simulate{program, dir + "/fr/*.UIM", dir + "/en/", "/O",
                                    dir + "/report.sum"};
  zev::bench::Times simulated, read;
  if (!zev::bench::TimeAgainstCat(simulate, files, &simulated, &read)) return 1;
  zev::platform::RemoveTree(dir);
  std::printf("%zu files, %d panels and help modules per side, %.1f MB\n", files.size() / 2,
              panels / 2, static_cast<double>(bytes) / 1e6);
  std::printf("NXUIMSIM  %8.3f s wall %8.3f s cpu  %8.1f files/s  %9.1f panels/s\n", simulated.wall,
              simulated.cpu, static_cast<double>(files.size()) / simulated.wall,
              panels / simulated.wall);
  std::printf("cat       %8.3f s wall %8.3f s cpu\n", read.wall, read.cpu);
  std::printf("ratio NXUIMSIM / cat: %.1f (wall), %.1f (cpu)\n", simulated.wall / read.wall,
              simulated.cpu / std::max(read.cpu, 1e-3));
  return 0;
}
