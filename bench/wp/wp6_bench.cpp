// wp6_bench [MB]: import of a generated WordPerfect 6 document of MB megabytes
// (default 20) and of the shared corpus, against libwpd's wpd2text on the
// same files in the same run; export of the generated document's own text
// against copying the document. Prints seconds, MB/s and the ratios.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "wp_document.h"
#include "wp_export.h"
#include "wp_import.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/message_box.h"
#include "zev/platform/temp_file.h"

// posix_spawn must be given an environment for the child, so this process's own environment is
// passed to wpd2text.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A document without packets: a 16-byte header, an index of its header only,
// then paragraphs of words with soft spaces, bold words, margin codes and
// extended characters.
void Generate(const std::string& path, std::size_t bytes) {
  // The header is 30 bytes, copied with an explicit length because the literal holds zero bytes
  // that would otherwise end it.
  std::string doc(
      "\xFF\x57\x50\x43\x1E\x00\x00\x00\x01\x0A\x02\x00\x00\x00\x10\x00"
      "\x02\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00",
      30);
  // Each piece is sized explicitly for the same reason, and every paragraph starts with the
  // 12-byte margin piece.
  const std::string margin("\xD2\x00\x0C\x00\x00\x02\x00\xB0\x04\x0C\x00\xD2", 12);
  const std::string bold("\xF2\x0C\xF2", 3), unbold("\xF3\x0C\xF3", 3);
  const std::string umlaut("\xF0\x31\x01\xF0", 4);  // a character of the multinational set
  // Whole paragraphs are added until the size is reached, so the file can pass the requested size
  // by up to one paragraph. A request of 0 leaves only the 30-byte header.
  for (int paragraph = 0; doc.size() < bytes; ++paragraph) {
    doc += margin;
    // Of the 60 words in each paragraph, words 3, 13, 23, 33, 43 and 53 are bold. Words 5, 18, 31,
    // 44 and 57 carry the extended character, and words 11, 23, 35, 47 and 59 end in a period.
    for (int word = 0; word < 60; ++word) {
      if (word % 10 == 3) doc += bold;
      doc += "Word";
      if (word % 13 == 5) doc += umlaut;
      // The number after each word follows the paragraph count modulo 1000, so the words repeat
      // every thousand paragraphs.
      doc += std::to_string(paragraph % 1000);
      if (word % 10 == 3) doc += unbold;
      doc += word % 12 == 11 ? "." : "";
      doc += '\x80';
    }
    doc += "\xCC\xCC";
  }
  std::FILE* out = std::fopen(path.c_str(), "wb");
  // A failure to open, to write every byte or to close exits with status 1 before anything is
  // timed.
  if (out == nullptr || std::fwrite(doc.data(), 1, doc.size(), out) != doc.size() ||
      std::fclose(out) != 0)
    std::exit(1);
}

// Runs the body `runs` times and keeps the shortest wall time in seconds. With 0 runs it answers
// 1e30.
double Best(int runs, const std::function<void()>& body) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    body();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

// wpd2text on a file, its output thrown away.
bool RunWpdText(const std::string& path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output and error go to /dev/null, so nothing it prints mixes with the
  // results.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string program = "/usr/bin/wpd2text";
  char* argv[] = {program.data(), const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = 0;
  // When the spawn fails there is no child, and the short-circuit below skips waitpid. The actions
  // are destroyed in either case once posix_spawn has returned.
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // Success needs a normal exit with status 0. A child ended by a signal counts as a failure.
  return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

bool Import(const std::string& source, const std::string& text) {
  return zev::wp::ImportDocument(source, text, nullptr, nullptr) == zev::wp::kDone;
}

}  // namespace

int main(int argc, char** argv) {
  // With no argument the size is 20. Text that is not a number gives 0, which produces a
  // header-only document.
  std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20;
  // Any message box raised during the passes is answered at once with its default answer, so no
  // pass waits for input.
  zev::platform::SetBoxPresenter([](const zev::platform::Box& box) { return box.defaultAnswer; });
  // The process id keeps runs that happen at the same time from sharing a directory.
  std::string dir = zev::platform::TempDirectory() + "/wp6_bench." + std::to_string(getpid());
  std::string folder = dir + "/BENCH.F00";
  zev::platform::MakeDirectories(folder + "/SOURCE");
  zev::platform::MakeDirectories(folder + "/TARGET");
  std::string source = folder + "/SOURCE/big.wpd";
  std::string text = dir + "/big.txt";
  std::string target = folder + "/TARGET/big.wpd";
  Generate(source, megabytes << 20);
  // The size is measured on the written file because the generator overshoots the requested size.
  double size = static_cast<double>(*zev::platform::FileSize(source)) / (1 << 20);
  // This is checked once. A failed run below also clears it, and the report then says wpd2text is
  // not installed or failed.
  bool wpdOk = access("/usr/bin/wpd2text", X_OK) == 0;

  const int runs = 3;
  bool ok = true;
  // ok gathers the result of every pass, so a single failed import marks the report.
  double import = Best(runs, [&] { ok &= Import(source, text); });
  double wpd = wpdOk ? Best(runs, [&] { wpdOk &= RunWpdText(source); }) : 0;
  double copy = Best(runs, [&] { zev::platform::CopyFile(source, dir + "/copy.wpd"); });
  // Export must follow import. Each pass first copies the text the import wrote into the target,
  // so every pass converts the same input, and that copy is part of the measured time.
  double exportTime = Best(runs, [&] {
    zev::platform::CopyFile(text, target);
    ok &= zev::wp::ExportDocument(target, nullptr) == zev::wp::kDone;
  });

  std::printf("generated document: %.1f MB (best of %d runs)%s\n", size, runs,
              ok ? "" : "  (a pass FAILED)");
  std::printf("import:              %8.3f s  %8.1f MB/s\n", import, size / import);
  if (wpdOk) {
    std::printf("wpd2text:            %8.3f s  %8.1f MB/s\n", wpd, size / wpd);
    // A ratio above 1 means the import took longer than wpd2text.
    std::printf("ratio to wpd2text:   %8.2f x\n", import / wpd);
  } else {
    std::printf("wpd2text:            not installed or failed\n");
  }
  std::printf("export:              %8.3f s  %8.1f MB/s\n", exportTime, size / exportTime);
  std::printf("copy:                %8.3f s  %8.1f MB/s\n", copy, size / copy);
  std::printf("export / copy:       %8.2f x\n", exportTime / copy);

  // This path is relative, so the corpus is found only from the directory the bench runs in. Only
  // those of the six files that exist are timed.
  std::string corpus = "../shared/corpus/wp6";
  std::vector<std::string> files;
  for (const char* name : {"TOPOPREC.WPD", "chars6.wp", "quick.wpd", "testWordPerfect.wpd",
                           "testWordPerfect_6_61.wpd", "word-perfect.wpd"})
    if (zev::platform::FileExists(corpus + "/" + name)) files.push_back(corpus + "/" + name);
  if (files.empty()) {
    std::printf("shared corpus: not here (%s)\n", corpus.c_str());
  } else {
    bool corpusOk = true;
    // One timed pass imports every corpus file into the same text file.
    double ours = Best(runs, [&] {
      for (const std::string& f : files) corpusOk &= Import(f, dir + "/corpus.txt");
    });
    double theirs = wpdOk ? Best(runs,
                                 [&] {
                                   for (const std::string& f : files) RunWpdText(f);
                                 })
                          : 0;
    std::printf("shared corpus (%zu documents): import %.3f s%s", files.size(), ours,
                corpusOk ? "" : " (an import FAILED)");
    if (wpdOk) std::printf(", wpd2text %.3f s, ratio %.2f x", theirs, ours / theirs);
    std::printf("\n");
  }
  zev::platform::RemoveTree(dir);
  // The exit status reflects only the generated document's import and export, not the corpus or
  // wpd2text.
  return ok ? 0 : 1;
}
