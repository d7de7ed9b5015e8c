/*
 * Helpers shared by the message-catalogue tests. Xpg4Host drives vorxpg4 through its import and
 * export entry points on files in its scratch directory, and RoundTrip chains import, an optional
 * Translate and export. Translate and TranslatableTexts work on segmented text through the segment
 * parser and formatter. RunProgram starts outside programs with posix_spawn and captures their
 * output in temporary files. Gencat and ShiftJisEnvironment build on RunProgram, while CatGets
 * reads a compiled catalogue back with the C library's catalogue functions and Cp932 converts text
 * with iconv.
 */
#include "msgcat_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <nl_types.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "zev/exits/segment_markup.h"
#include "zev/platform/code_page.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/temp_file.h"

// The process's own environment, which RunProgram copies for the child.
extern char** environ;

namespace zev::test {

std::string Xpg4Host::Import(const std::string& catalogue, ZEVHWND window) {
  std::string source = dir_ / "catalogue.msg";
  WriteFile(source, catalogue);
  // The import must succeed with noSegmentFlag 1, whereas vorvamsg's import expects 0 and leaves
  // segmenting to the host.
  test::PreSegResult r = test::CallPreSeg2(exit_, source, nullptr, "IMPORT", window);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.noSegmentFlag, 1);
  return r.produced;
}

std::string Xpg4Host::Export(const std::string& target, const std::string& source) {
  // The export needs the folder layout: the segmented target in STARGET and its segmented source
  // under the same name in SSOURCE. Each call overwrites both files.
  std::string folder = dir_ / "DOCS.F00";
  platform::MakeDirectories(folder + "/SSOURCE");
  platform::MakeDirectories(folder + "/STARGET");
  WriteFile(folder + "/SSOURCE/catalogue.msg", source);
  std::string segmented = folder + "/STARGET/catalogue.msg";
  WriteFile(segmented, target);
  char output[kZevMaxPath] = {};
  int32_t done = -1;
  // ZEVPREUNSEG2 writes the path of the file it produced into output, and done must come back 0.
  // That file is read and then removed, so nothing is left behind.
  EXPECT_EQ(exit_.Entry<ZevPreUnseg2Fn>("ZEVPREUNSEG2")(
                nullptr, nullptr, nullptr, segmented.c_str(), output, 0, &done, nullptr),
            1);
  EXPECT_EQ(done, 0);
  std::string produced = ReadFile(output);
  platform::RemoveFile(output);
  return produced;
}

std::string Xpg4Host::RoundTrip(
    const std::string& catalogue,
    const std::vector<std::pair<std::string, std::string>>& translations) {
  std::string source = Import(catalogue);
  // Without translations the source itself serves as the target.
  std::string target = translations.empty() ? source : Translate(source, translations);
  // Export returns text that is still marked up. UnsegmentText removes the markup as the host
  // does.
  return exits::UnsegmentText(Export(target, source));
}

namespace {

// Returns the trailing run of spaces, tabs, CRs and LFs, e.g. "Hello \n" gives " \n" (the last
// non-blank is at 4, so substr(5)). Text that is all whitespace is returned whole.
std::string TrailingSpace(const std::string& text) {
  std::size_t end = text.find_last_not_of(" \t\r\n");
  return end == std::string::npos ? text : text.substr(end + 1);
}

}  // namespace

std::string Translate(const std::string& segmented,
                      const std::vector<std::pair<std::string, std::string>>& translations) {
  std::vector<exits::MarkedSegment> segments = exits::ParseSegmentedText(segmented);
  std::vector<bool> used(translations.size(), false);
  for (exits::MarkedSegment& s : segments) {
    if (!s.translatable()) continue;
    std::string tail = TrailingSpace(s.text);
    std::string body = s.text.substr(0, s.text.size() - tail.size());
    // For each segment the first matching pair wins. One pair may replace several segments with
    // the same body.
    for (std::size_t i = 0; i < translations.size(); ++i) {
      if (translations[i].first != body) continue;
      s.text = translations[i].second + tail;
      used[i] = true;
      break;
    }
  }
  // Each pair must have matched at least one segment, or the test fails naming its text.
  for (std::size_t i = 0; i < translations.size(); ++i)
    EXPECT_TRUE(used[i]) << "no segment reads \"" << translations[i].first << "\"";
  return exits::FormatSegmentedText(segments);
}

std::vector<std::string> TranslatableTexts(const std::string& segmented) {
  std::vector<std::string> texts;
  for (const exits::MarkedSegment& s : exits::ParseSegmentedText(segmented))
    if (s.translatable()) texts.push_back(s.text);
  return texts;
}

ProgramRun RunProgram(const std::vector<std::string>& argv,
                      const std::vector<std::string>& environment) {
  ProgramRun run;
  std::optional<platform::TempFile> out = platform::TempFile::Create("zevtest-out.txt");
  std::optional<platform::TempFile> err = platform::TempFile::Create("zevtest-err.txt");
  // If a temporary file cannot be created, the run is returned with status -1 and empty output.
  if (!out || !err) return run;
  std::vector<std::string> env;
  // Parent entries are dropped when their name, up to and including '=', matches an extra entry's.
  // For example, "LC_ALL=C.UTF-8" drops the parent's "LC_ALL=...".
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    bool replaced = false;
    for (const std::string& extra : environment)
      if (entry.substr(0, entry.find('=') + 1) == extra.substr(0, extra.find('=') + 1))
        replaced = true;
    if (!replaced) env.push_back(entry);
  }
  // The extras are appended after the copied entries, so they take the place of the dropped ones.
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // stdout and stderr go to the truncated temporary files, and stdin comes from /dev/null so the
  // child cannot wait for input.
  posix_spawn_file_actions_addopen(&actions, 1, out->path().c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err->path().c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  // posix_spawn does no PATH search, so argv[0] must be a full path. Status stays -1 if the spawn
  // fails or the child does not exit normally.
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.output = ReadFile(out->path());
  run.diagnostics = ReadFile(err->path());
  return run;
}

Catalogue Gencat(const std::string& source, const std::string& workDir,
                 const std::vector<std::string>& environment) {
  // gencat adds to an existing catalogue: start from none.
  std::string output = workDir + "/gencat-output.cat";
  platform::RemoveFile(output);
  // The output file is removed again after reading, so repeated calls in the same workDir start
  // from nothing.
  ProgramRun run = RunProgram({"/usr/bin/gencat", output, source}, environment);
  Catalogue catalogue;
  catalogue.status = run.status;
  catalogue.diagnostics = run.diagnostics;
  // binary stays empty when gencat wrote no file, while status and diagnostics are kept either
  // way.
  if (platform::FileExists(output)) catalogue.binary = ReadFile(output);
  platform::RemoveFile(output);
  return catalogue;
}

std::vector<std::string> ShiftJisEnvironment(const std::string& dir) {
  std::string locales = dir + "/locales";
  platform::MakeDirectories(locales);
  // localedef warns that Shift-JIS is not ASCII-compatible, and says so in its
  // status; the locale is usable all the same.
  RunProgram(
      {"/usr/bin/localedef", "-c", "-f", "SHIFT_JIS", "-i", "ja_JP", locales + "/ja_JP.SJIS"});
  // Success is judged by the presence of the built LC_CTYPE file, not by localedef's status.
  if (!platform::FileExists(locales + "/ja_JP.SJIS/LC_CTYPE")) return {};
  // LOCPATH makes glibc look for ja_JP.SJIS in the directory just built.
  return {"LOCPATH=" + locales, "LC_ALL=ja_JP.SJIS"};
}

std::vector<std::string> Utf8Environment() {
  return {"LC_ALL=C.UTF-8"};
}

std::string CatGets(const std::string& catalogue, int set, int number) {
  // A name containing '/' is opened as a path. On failure catopen returns (nl_catd)-1.
  nl_catd catd = catopen(catalogue.c_str(), NL_CAT_LOCALE);
  if (catd == reinterpret_cast<nl_catd>(-1)) return "<no catalogue>";
  static const char kMissing[] = "<missing>";
  // catgets returns kMissing for an absent message. The text is copied into a std::string before
  // catclose, because the pointer may point into the catalogue.
  std::string message = catgets(catd, set, number, kMissing);
  catclose(catd);
  return message;
}

std::string DataFile(const std::string& name) {
  return ReadFile(std::string(ZEV_TEST_DATA_DIR) + "/msgcat/" + name);
}

std::string Cp932(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "no CP932 conversion";
    return {};
  }
  // The output buffer holds twice the input's size plus 4 bytes.
  std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
    ADD_FAILURE() << "not convertible to CP932: " << utf8;
  iconv_close(cd);
  // The string is trimmed to the bytes written, so after a failed conversion the converted prefix
  // is returned.
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace zev::test
