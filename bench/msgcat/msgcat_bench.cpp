// msgcat_bench [MB]: import (ParseFile) plus export (ExportFile) of vorxpg4 on
// a generated catalogue of MB megabytes (default 50), printed as MB/s and as
// ratios against two baselines measured in the same run on the same file:
// copying it (the I/O floor) and compiling it with gencat.
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "vorxpg4.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/library.h"
#include "zev/platform/temp_file.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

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

double Best(int runs, const std::function<void()>& body) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    body();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (seconds < best) best = seconds;
  }
  return best;
}

bool RunGencat(const std::string& catalogue, const std::string& source) {
  zev::platform::RemoveFile(catalogue);
  std::vector<std::string> env = {"LC_ALL=C.UTF-8"};
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("LC_ALL=", 0) != 0) env.push_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = "/usr/bin/gencat";
  char* argv[] = {program.data(), const_cast<char*>(catalogue.c_str()),
                  const_cast<char*>(source.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data()) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
  Generate(source, megabytes << 20);
  double size = static_cast<double>(*zev::platform::FileSize(source)) / (1 << 20);

  const int runs = 3;
  double copy = Best(runs, [&] { zev::platform::CopyFile(source, dir + "/copy.msg"); });
  bool gencatOk = true;
  double gencat = Best(runs, [&] { gencatOk &= RunGencat(dir + "/app.cat", source); });
  double import = Best(runs, [&] { parse(source.c_str(), segmented.c_str(), nullptr); });
  zev::platform::CopyFile(segmented, target);
  double exportTime = Best(runs, [&] { exportFile(target.c_str(), exported.c_str()); });
  double both = import + exportTime;

  std::printf("catalogue: %.1f MB (best of %d runs)\n", size, runs);
  std::printf("copy (I/O floor):    %8.3f s  %8.1f MB/s\n", copy, size / copy);
  std::printf("gencat:              %8.3f s  %8.1f MB/s%s\n", gencat, size / gencat,
              gencatOk ? "" : "  (gencat failed)");
  std::printf("import:              %8.3f s  %8.1f MB/s\n", import, size / import);
  std::printf("export:              %8.3f s  %8.1f MB/s\n", exportTime, size / exportTime);
  std::printf("import + export:     %8.3f s  %8.1f MB/s\n", both, size / both);
  std::printf("ratio to copy:       %8.2f x\n", both / copy);
  std::printf("ratio to gencat:     %8.2f x\n", both / gencat);
  zev::platform::RemoveTree(dir);
  return 0;
}
