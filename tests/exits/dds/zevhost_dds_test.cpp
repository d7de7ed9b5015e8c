// DDS sources through the command-line workbench, from import to exported
// translation: the bundled sample against golden files, and the real
// sources of the shared corpus round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dds_test_support.h"
#include "document_road.h"
#include "test_support.h"

using namespace zev::test;

namespace {

std::string PathWith(const std::string& directory) {
  const char* path = std::getenv("PATH");
  return directory + ":" + (path != nullptr ? path : "");
}

// A display file converted through the sample control file, translated (a
// choice too long for its place is refused and stays in English) and
// exported in the target's code set.
TEST(ZevhostDds, SampleRoad) {
  ScopedEnv controlFileOnPath("PATH", PathWith(ZEV_SAMPLES_DIR).c_str());
  ScopedEnv workbenchCodePage("ZEV_OEM_CP", "850");
  Workbench bench;
  DocumentRoad road;
  road.markup = "VORNXDDS";
  road.sample = std::string(ZEV_SAMPLES_DIR) + "/orders.dds";
  road.translation = road.sample + ".de.xlf";
  road.golden = DdsDataPath("road");
  road.translateExitCode = 3;
  road.targetStartsAsSource = false;
  RunDocumentRoad(bench, road);
}

// The texts of an XLIFF file's sources as targets, through `change`; only
// letters outside tags and entity references change.
std::string WithTargets(const std::string& xliff, bool upper) {
  std::string out;
  std::size_t at = 0;
  for (;;) {
    std::size_t open = xliff.find("<source>", at);
    if (open == std::string::npos) break;
    std::size_t close = xliff.find("</source>", open);
    std::string inner = xliff.substr(open + 8, close - open - 8);
    if (upper) {
      bool markup = false;
      for (char& c : inner) {
        if (c == '<' || c == '&') markup = true;
        if (!markup && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c == '>' || c == ';') markup = false;
      }
    }
    out += xliff.substr(at, close + 9 - at);
    out += "\n        <target state=\"translated\">" + inner + "</target>";
    at = close + 9;
  }
  return out + xliff.substr(at);
}

bool HasLowerCase(const std::string& xliffSource) {
  bool markup = false;
  for (char c : xliffSource) {
    if (c == '<' || c == '&') markup = true;
    if (!markup && c >= 'a' && c <= 'z') return true;
    if (c == '>' || c == ';') markup = false;
  }
  return false;
}

// Bytes of a statement outside its quoted strings.
std::string OutsideQuotes(const std::string& statement) {
  std::string out;
  bool quoted = false;
  for (char c : statement) {
    if (c == '\'') quoted = !quoted;
    if (!quoted) out += c;
  }
  return out;
}

const std::string kCorpus = std::string(ZEV_SHARED_DIR) + "/corpus/dds";

// The corpus's sources by name; one that says the corpus is absent when it is.
std::vector<std::string> CorpusFiles() {
  std::vector<std::string> names;
  if (std::filesystem::is_directory(kCorpus))
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus))
      if (entry.is_regular_file() && entry.path().filename() != "README.md")
        names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  if (names.empty()) names.push_back("absent");
  return names;
}

class CorpusRoundTrip : public ::testing::TestWithParam<std::string> {};

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// Each source imports; exported untranslated it is the same statements; with
// every text upper-cased exactly the statements that hold a text with small
// letters change, and only inside their quotes.
TEST_P(CorpusRoundTrip, StatementsComeBack) {
  if (GetParam() == "absent") GTEST_SKIP() << "the DDS corpus is not at " << kCorpus;
  ScratchDir bin;
  WriteFile(bin / "VORNXXXX.CNV", "DDS * * *\n");  // no conversion: the corpus is UTF-8
  ScopedEnv controlFileOnPath("PATH", PathWith(bin.path()).c_str());
  const std::string name = GetParam();
  const std::string path = kCorpus + "/" + name;
  const std::string original = ReadFile(path);
  for (bool upper : {false, true}) {
    SCOPED_TRACE(upper ? "upper-cased" : "identity");
    Workbench bench;
    ASSERT_EQ(bench.Run({"folder", "create", "C"}).code, 0);
    ZevhostRun r = bench.Run({"import", "C", path, "--markup", "VORNXDDS", "--code-page", "UTF-8"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string extracted = bench.Scratch("x.xlf");
    ASSERT_EQ(bench.Run({"extract", "C", name, "-o", extracted}).code, 0);
    std::string xliff = ReadFile(extracted);
    WriteFile(bench.Scratch("t.xlf"), WithTargets(xliff, upper));
    r = bench.Run({"translate", "C", name, bench.Scratch("t.xlf"), "--answer", "ok"});
    // 3: texts the check refuses (longer than the place the overlap pass
    // found for them) stay as they are.
    ASSERT_TRUE(r.code == 0 || r.code == 3) << r.out << r.err;
    r = bench.Run({"export", "C", name});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string exported = ReadFile(bench.FolderPath("C") + "/TARGET/" + name);

    std::vector<std::string> before = Statements(original);
    std::vector<std::string> after = Statements(exported);
    if (!upper) {
      EXPECT_EQ(after, before);
      continue;
    }
    ASSERT_EQ(after.size(), before.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (after[i] == before[i]) continue;
      ++changed;
      EXPECT_EQ(Upper(after[i]), Upper(before[i]));
      EXPECT_EQ(OutsideQuotes(after[i]), OutsideQuotes(before[i]));
    }
    std::size_t texts = 0;
    for (std::size_t at = xliff.find("<source>"); at != std::string::npos;
         at = xliff.find("<source>", at + 1))
      texts += HasLowerCase(xliff.substr(at + 8, xliff.find("</source>", at) - at - 8));
    EXPECT_EQ(changed, texts);
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusRoundTrip, ::testing::ValuesIn(CorpusFiles()), TestName);

}  // namespace
