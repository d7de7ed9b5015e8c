// Every exit of the build (the manifest lists them with the symbols they must
// export): its dynamic symbol table holds exactly its list, it calls its own
// entry points whatever else is loaded globally, and unloading really unloads
// it, so that a reload starts with fresh data.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "dynamic_symbols.h"
#include "test_support.h"
#include "zev/exits/exit_contract.h"

using namespace zev::test;

namespace {

// One line of the manifest: the exit's name, the path of its shared library and the symbols it
// must export, kept in a std::set so that the comparison with what the library exports ignores
// order and duplicates.
struct ExitUnderTest {
  std::string name;
  std::string path;
  std::set<std::string> exports;
};

// Each line is read as a name, a path, then any number of symbols separated by whitespace. A line
// with fewer than two words, such as an empty one, is skipped. A manifest that cannot be opened
// gives an empty vector, and then the suite has no instances.
std::vector<ExitUnderTest> ReadManifest() {
  std::vector<ExitUnderTest> exits;
  std::ifstream manifest(ZEV_EXIT_MANIFEST);
  std::string line;
  while (std::getline(manifest, line)) {
    std::istringstream words(line);
    ExitUnderTest exit;
    std::string symbol;
    if (!(words >> exit.name >> exit.path)) continue;
    while (words >> symbol) exit.exports.insert(symbol);
    exits.push_back(exit);
  }
  return exits;
}

// gtest calls this to print a parameter, so failures show the exit's name instead of a byte dump
// of the struct.
void PrintTo(const ExitUnderTest& exit, std::ostream* out) {
  *out << exit.name;
}

class ExitLibraries : public ::testing::TestWithParam<ExitUnderTest> {};

// gtest uses the name as the instance's suffix, so manifest names must be unique and made of
// letters, digits and underscores.
std::string NameOf(const ::testing::TestParamInfo<ExitUnderTest>& info) {
  return info.param.name;
}

}  // namespace

// The set of names the library defines is compared with the manifest's set, so an extra export
// fails as surely as a missing one.
TEST_P(ExitLibraries, ExportExactlyTheirList) {
  const ExitUnderTest& exit = GetParam();
  std::set<std::string> exported;
  for (const DynamicSymbol& symbol : DefinedDynamicSymbols(exit.path)) {
    exported.insert(symbol.name);
    // A unique object ("u" in nm) keeps the library loaded for good.
    EXPECT_NE(symbol.binding, static_cast<unsigned>(STB_GNU_UNIQUE)) << symbol.name;
  }
  EXPECT_EQ(exported, exit.exports) << exit.path;
}

TEST_P(ExitLibraries, UnloadAndReloadWithFreshData) {
  const ExitUnderTest& exit = GetParam();
  // Only exported data objects are collected, with their sizes from the symbol table, to be
  // overwritten before the unload and checked after the reload.
  std::vector<DynamicSymbol> data;
  for (const DynamicSymbol& symbol : DefinedDynamicSymbols(exit.path))
    if (symbol.type == STT_OBJECT && exit.exports.count(symbol.name) != 0) data.push_back(symbol);

  void* handle = dlopen(exit.path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  for (const DynamicSymbol& datum : data)
    std::memset(dlsym(handle, datum.name.c_str()), 0x5A, datum.size);
  ASSERT_EQ(dlclose(handle), 0);
  // RTLD_NOLOAD returns a handle only while the library is still resident, so nullptr shows that
  // dlclose unmapped it.
  EXPECT_EQ(dlopen(exit.path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr)
      << "still loaded after its last handle was closed";

  handle = dlopen(exit.path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  for (const DynamicSymbol& datum : data) {
    const auto* bytes = static_cast<const unsigned char*>(dlsym(handle, datum.name.c_str()));
    // Every byte must be zero again, so these exported objects must start zero-initialised. A 0x5A
    // left from before the unload fails here.
    EXPECT_EQ(std::count(bytes, bytes + datum.size, 0), static_cast<long>(datum.size))
        << datum.name << " kept its value over the reload";
  }
  dlclose(handle);
}

// With another exit loaded globally, an exit's first-generation forms still
// run its own "2" forms. The other exit records every call it gets.
TEST_P(ExitLibraries, CallTheirOwnEntryPoints) {
  const ExitUnderTest& exit = GetParam();
  // The recording exit is the one loaded globally, so it is not tested against itself.
  if (exit.name == "zevtestexit") GTEST_SKIP() << "the recording exit itself";
  std::string recorder;
  for (const ExitUnderTest& other : ReadManifest())
    if (other.name == "zevtestexit") recorder = other.path;
  ASSERT_FALSE(recorder.empty());
  // RTLD_GLOBAL puts the recorder's symbols in the global scope. If the exit bound its calls to
  // its own "2" forms through that scope, they would reach the recorder's entry points and raise
  // its count.
  void* global = dlopen(recorder.c_str(), RTLD_NOW | RTLD_GLOBAL);
  ASSERT_NE(global, nullptr) << dlerror();
  // zevtest_last_count counts the recorder's calls and is reset to 0 before the exit runs.
  auto* calls = static_cast<int32_t*>(dlsym(global, "zevtest_last_count"));
  ASSERT_NE(calls, nullptr);
  *calls = 0;

  ScratchDir dir;
  ScopedEnv temporary("TMPDIR", dir.path().c_str());
  BoxRecorder boxes;
  // The input file does not exist, so the entry points take their failure paths. Only which code
  // runs is checked, not the results.
  std::string missing = dir / "missing.txt";
  const char* file = missing.c_str();
  char output[kZevMaxPath] = {};
  int32_t flag = 0;
  void* handle = dlopen(exit.path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  // Each first-generation entry point is called only if the exit exports it.
  if (auto f = reinterpret_cast<ZevPreSegFn>(dlsym(handle, "ZEVPRESEG")))
    f("", "", "", file, output, &flag);
  if (auto f = reinterpret_cast<ZevPostSegFn>(dlsym(handle, "ZEVPOSTSEG")))
    f("", "", "", file, file, 0);
  if (auto f = reinterpret_cast<ZevPostTmFn>(dlsym(handle, "ZEVPOSTTM")))
    f("", "", "", "", file, 0, 0);
  if (auto f = reinterpret_cast<ZevPreUnsegFn>(dlsym(handle, "ZEVPREUNSEG")))
    f("", "", "", file, output, 0, &flag);
  if (auto f = reinterpret_cast<ZevPostUnsegFn>(dlsym(handle, "ZEVPOSTUNSEG")))
    f("", "", "", file, 0);
  dlclose(handle);
  // A count still at 0 means the exit reached none of the recorder's entry points.
  EXPECT_EQ(*calls, 0) << "an entry point of the globally loaded exit ran";
  dlclose(global);
}

// One instance is made for each manifest line, named by NameOf.
INSTANTIATE_TEST_SUITE_P(Built, ExitLibraries, ::testing::ValuesIn(ReadManifest()), NameOf);
