/*
 * Runs zevhost as a separate process and walks one document through folder create, import,
 * extract, translate and export. Workbench gives each run its own root and captures the exit code,
 * standard output and error through files in its scratch directory. RunDocumentRoad compares each
 * step's files with golden files through Golden. The steps must run in this order, each on the
 * folder the one before left.
 */
#include "document_road.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "zev/platform/file_ops.h"

namespace zev::test {
namespace {

// Wraps a word in single quotes for the shell, each quote inside becoming '\'': it's turns into
// 'it'\''s'.
std::string Quote(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// With ZEV_UPDATE_GOLDEN set to 1 the actual content becomes the golden file; otherwise a missing
// golden file is no failure, so a road compares only the files its directory holds.
void Golden(const std::string& golden, const std::string& name, const std::string& actual) {
  std::string path = golden + "/" + name;
  const char* update = std::getenv("ZEV_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    WriteFile(path, actual);
    return;
  }
  if (!platform::FileExists(path)) return;
  EXPECT_EQ(actual, ReadFile(path)) << "differs from " << path;
}

}  // namespace

Workbench::Workbench() {
  platform::MakeDirectories(root());
}

ZevhostRun Workbench::Run(const std::vector<std::string>& args, const std::string& input) const {
  std::string markup;
  // Markup directories are joined with colons, in the order they were added.
  for (const std::string& d : markupDirs_) markup += (markup.empty() ? "" : ":") + d;
  // The variables are set for this one command only, not in the test's own environment.
  std::string command = "ZEV_ROOT=" + Quote(root()) + " ZEV_MARKUPDIR=" + Quote(markup) + " " +
                        Quote(ProgramDir() + "/zevhost");
  for (const std::string& a : args) command += " " + Quote(a);
  command += " >" + Quote(dir_ / "out") + " 2>" + Quote(dir_ / "err") + " <" + Quote(input);
  int status = std::system(command.c_str());
  // A run ended by a signal has no exit status and reports -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir_ / "out"),
          ReadFile(dir_ / "err")};
}

std::map<std::string, std::string> Workbench::Snapshot() const {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root())) {
    // Paths are kept relative to the root, so each key begins with a slash.
    std::string path = entry.path().string().substr(root().size());
    // The lock file names the last command that changed the folder.
    if (entry.path().filename() == "lock") continue;
    files[path] = entry.is_regular_file() ? ReadFile(entry.path().string()) : "(directory)";
  }
  return files;
}

void RunDocumentRoad(const Workbench& bench, const DocumentRoad& road) {
  std::string name = platform::FileNameOf(road.sample);
  std::string folder = bench.FolderPath("ROAD");
  ZevhostRun r = bench.Run({"folder", "create", "ROAD", "--source-lang", road.sourceLanguage,
                            "--target-lang", road.targetLanguage});
  // ASSERT returns from this function on failure, since every later step needs the one before it.
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> import = {"import", "ROAD", road.sample, "--markup", road.markup};
  if (!road.codePage.empty()) import.insert(import.end(), {"--code-page", road.codePage});
  r = bench.Run(import);
  ASSERT_EQ(r.code, 0) << r.err;
  Golden(road.golden, "SSOURCE", ReadFile(folder + "/SSOURCE/" + name));
  if (road.targetStartsAsSource) {
    EXPECT_EQ(ReadFile(folder + "/STARGET/" + name), ReadFile(folder + "/SSOURCE/" + name))
        << "the target starts as a copy of the source";
  }

  std::string extracted = bench.Scratch("extract.xlf");
  r = bench.Run({"extract", "ROAD", name, "-o", extracted});
  ASSERT_EQ(r.code, 0) << r.err;
  Golden(road.golden, "extract.xlf", ReadFile(extracted));

  if (!road.translation.empty()) {
    r = bench.Run({"translate", "ROAD", name, road.translation});
    ASSERT_EQ(r.code, road.translateExitCode) << r.out << r.err;
    Golden(road.golden, "STARGET", ReadFile(folder + "/STARGET/" + name));
    // The same extract file is written again after translating, overwriting the first extract.
    r = bench.Run({"extract", "ROAD", name, "-o", extracted});
    ASSERT_EQ(r.code, 0) << r.err;
    Golden(road.golden, "translated.xlf", ReadFile(extracted));
  }

  r = bench.Run({"export", "ROAD", name});
  ASSERT_EQ(r.code, 0) << r.err;
  Golden(road.golden, "TARGET", ReadFile(folder + "/TARGET/" + name));
}

}  // namespace zev::test
