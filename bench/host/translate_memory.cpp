// translate_memory [SEGMENTS [UNITS]]: the peak memory (resident set, from
// getrusage of the child) of `zevhost translate` on a generated plain-text
// document of SEGMENTS segments (default 200000), for XLIFF files that differ
// in the number of units and in their size. The baseline, measured in the
// same run, is a file of UNITS units (default half the segments): a file ten
// times its size with the same units must cost about the same, twice the
// units a little more. Last, two units of the document translated: what is
// left is the document's own share.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "zev/platform/file_ops.h"

extern char** environ;

namespace {

std::string gRoot;
std::string gScratch;

struct Run {
  int code = -1;
  double peakMb = 0;
};

// zevhost in a child process of its own, so that its peak is its own.
Run Zevhost(const std::vector<std::string>& args) {
  std::string program = ZEV_PROGRAM_DIR "/zevhost";
  std::vector<char*> argv = {program.data()};
  std::vector<std::string> words = args;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::string err = gScratch + "/err";
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  Run run;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) return run;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  if (run.code != 0) {
    std::fprintf(stderr, "zevhost %s failed (%d):\n", args[0].c_str(), run.code);
    std::ifstream in(err);
    std::fprintf(stderr, "%s\n", std::string(std::istreambuf_iterator<char>(in), {}).c_str());
    std::exit(1);
  }
  return run;
}

double SizeMb(const std::string& path) {
  return static_cast<double>(zev::platform::FileSize(path).value_or(0)) / (1024.0 * 1024.0);
}

// An XLIFF file of `units` units of the document, each translated, with
// `padding` bytes of notes per unit.
std::string Xliff(const std::string& name, std::size_t units, std::size_t padding, int variant) {
  std::string path = gScratch + "/" + name;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::fprintf(out,
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xliff version=\"1.2\" "
               "xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n<file original=\"doc.txt\" "
               "source-language=\"en-US\" datatype=\"plaintext\"><body>\n");
  std::string note(padding, 'n');
  for (std::size_t n = 1; n <= units; ++n) {
    std::fprintf(out,
                 "<trans-unit id=\"%zu\"><source>Sentence number %07zu of the document.</source>"
                 "<target state=\"translated\">Satz %07zu (%d).</target>",
                 n, n, n, variant);
    if (padding > 0) std::fprintf(out, "<note>%s</note>", note.c_str());
    std::fprintf(out, "</trans-unit>\n");
  }
  std::fprintf(out, "</body></file></xliff>\n");
  std::fclose(out);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t segments = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200000;
  std::size_t units = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : segments / 2;
  if (units == 0 || 2 * units > segments) units = segments / 2;
  char scratch[] = "/tmp/zevmem-XXXXXX";
  if (mkdtemp(scratch) == nullptr) return 1;
  gScratch = scratch;
  gRoot = gScratch + "/root";
  setenv("ZEV_ROOT", gRoot.c_str(), 1);
  setenv("ZEV_LIBDIR", ZEV_LIBRARY_DIR, 1);

  std::string doc = gScratch + "/doc.txt";
  {
    std::FILE* out = std::fopen(doc.c_str(), "wb");
    for (std::size_t n = 1; n <= segments; ++n)
      std::fprintf(out, "Sentence number %07zu of the document.\n", n);
    std::fclose(out);
  }
  Zevhost({"folder", "create", "MEM"});
  Run import = Zevhost({"import", "MEM", doc, "--markup", "ZEVANSI"});

  std::printf("peak resident memory of zevhost translate (getrusage of the child)\n");
  std::printf("document: %zu segments, %.1f MB (import: %.0f MB)\n\n", segments, SizeMb(doc),
              import.peakMb);
  std::printf("%-42s %8s %10s %10s %8s\n", "translations file", "units", "file MB", "peak MB",
              "ratio");
  struct Case {
    const char* what;
    std::size_t units;
    std::size_t padding;
  } cases[] = {
      {"baseline", units, 0},
      {"same units, notes: ten times the file", units, 1250},
      {"twice the units", 2 * units, 0},
      {"two units", 2, 0},
  };
  double baseline = 0;
  int variant = 0;
  for (const Case& c : cases) {
    // Every run changes its translations, so each writes the target.
    std::string xliff = Xliff("t.xlf", c.units, c.padding, ++variant);
    Run run = Zevhost({"translate", "MEM", "doc.txt", xliff});
    if (baseline == 0) baseline = run.peakMb;
    std::printf("%-42s %8zu %10.1f %10.1f %7.2fx\n", c.what, c.units, SizeMb(xliff), run.peakMb,
                run.peakMb / baseline);
  }
  zev::platform::RemoveTree(gScratch);
  return 0;
}
