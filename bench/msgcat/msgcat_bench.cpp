// msgcat_bench [MB]: import (ParseFile) plus export (ExportFile) of vorxpg4 on
// a generated catalogue of MB megabytes (default 50), printed as MB/s and as
// ratios against baselines measured in the same run on the same file: a copy
// as the platform makes it (written, forced to the disk and renamed into
// place: CopyFile), a plain copy as cp makes it (nothing forced to the disk,
// the I/O floor), and compiling it with gencat. Times are the best of 5 runs
// taken in turn, in wall-clock and in processor time. Goal: import plus
// export within 5 times the platform's copy, the baseline of the figures
// this benchmark was first judged by.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_timing.h"
#include "vorxpg4.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/library.h"
#include "zev/platform/temp_file.h"

namespace {

using zev::bench::Times;

// A catalogue with the usual mix of lines: comments, sets, plain, quoted,
// continued and escaped messages. gencat's time grows much faster than the
// number of messages, so the bulk is in messages of some kilobytes each.
void Generate(const std::string& path, std::size_t bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) std::exit(1);
  std::size_t written = std::fprintf(out, "$ Generated catalogue.\n$quote \"\n");
  for (int set = 1; written < bytes; ++set) {
    written += std::fprintf(out, "$ Messages of part %d.\n$set %d\n", set, set);
    for (int n = 1; n <= 100; ++n) {
      written += std::fprintf(out, "%d ", n);
      switch (n % 4) {
        case 0:
          for (int k = 0; k < 80; ++k)
            written += std::fprintf(out, "Sentence %d of a message, with some words. \\\n", k);
          written += std::fprintf(out, "It ends here!\n");
          break;
        case 1:
          written += std::fprintf(out, "\"");
          for (int k = 0; k < 80; ++k)
            written += std::fprintf(out, "A \\\"quoted\\\" sentence, number %d. \\\n", k);
          written += std::fprintf(out, "Done.\"\n");
          break;
        case 2:
          for (int k = 0; k < 200; ++k)
            written += std::fprintf(out, "Item %d of the list\\n\\\n", k);
          written += std::fprintf(out, "End of the list.\n");
          break;
        default:
          for (int k = 0; k < 100; ++k)
            written += std::fprintf(out, "Step %d is done? Then go on with the next one. ", k);
          written += std::fprintf(out, "\n");
          break;
      }
    }
  }
  std::fclose(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50;
  std::string error;
  zev::platform::Library exit = zev::platform::Library::Load("vorxpg4", &error);
  if (!exit) {
    std::fprintf(stderr, "msgcat_bench: %s\n", error.c_str());
    return 1;
  }
  auto parse = exit.Entry<ParseFileFn>("ParseFile");
  auto exportFile = exit.Entry<ExportFileFn>("ExportFile");

  std::string dir = zev::platform::TempDirectory() + "/msgcat_bench." + std::to_string(getpid());
  std::string folder = dir + "/BENCH.F00";
  zev::platform::MakeDirectories(folder + "/SOURCE");
  zev::platform::MakeDirectories(folder + "/SSOURCE");
  zev::platform::MakeDirectories(folder + "/STARGET");
  std::string source = folder + "/SOURCE/app.msg";
  std::string segmented = folder + "/SSOURCE/app.msg";
  std::string target = folder + "/STARGET/app.msg";
  std::string exported = dir + "/exported.seg";
  std::string copied = dir + "/copy.msg";
  Generate(source, megabytes << 20);
  double size = static_cast<double>(*zev::platform::FileSize(source)) / (1 << 20);
  if (parse(source.c_str(), segmented.c_str(), nullptr) != 1 ||
      !zev::platform::CopyFile(segmented, target)) {
    std::fprintf(stderr, "msgcat_bench: the import failed\n");
    return 1;
  }

  const int runs = 15;
  Times platformCopy, plainCopy, gencat, importTimes, exportTimes;
  bool ok = true;
  for (int run = 0; run < runs; ++run) {
    ok = zev::bench::KeepCopyTimes(source, copied, &platformCopy, &plainCopy) && ok;
    importTimes.Keep(
        zev::bench::Time([&] { ok = parse(source.c_str(), segmented.c_str(), nullptr) && ok; }));
    exportTimes.Keep(
        zev::bench::Time([&] { ok = exportFile(target.c_str(), exported.c_str()) && ok; }));
  }
  // gencat's time grows much faster than the catalogue: one run is plenty.
  zev::platform::RemoveFile(dir + "/app.cat");
  bool gencatOk = zev::bench::TimeProgram({"gencat", dir + "/app.cat", source}, &gencat);
  Times both{importTimes.wall + exportTimes.wall, importTimes.cpu + exportTimes.cpu};

  std::printf("catalogue: %.1f MB, best of %d runs    wall s    cpu s   MB/s (wall)\n", size, runs);
  auto line = [&](const char* name, const Times& t) { zev::bench::PrintTimes(name, t, size); };
  line("copy as the platform makes it", platformCopy);
  line("plain copy (cp)", plainCopy);
  line("gencat", gencat);
  line("import", importTimes);
  line("export", exportTimes);
  line("import + export", both);
  double goal = both.wall / platformCopy.wall;
  std::printf("ratio to the platform's copy: wall %6.2f x%s\n", goal,
              goal <= 5 ? "" : "  ABOVE GOAL 5");
  std::printf("ratio to a plain copy:        wall %6.2f x, cpu %6.2f x\n",
              both.wall / plainCopy.wall, both.cpu / plainCopy.cpu);
  std::printf("ratio to gencat:              wall %6.2f x, cpu %6.2f x%s\n",
              both.wall / gencat.wall, both.cpu / gencat.cpu, gencatOk ? "" : "  (gencat failed)");
  zev::platform::RemoveTree(dir);
  return ok ? 0 : 1;
}
