// The exit contract on a small exit built from the shared services: the
// first-generation forms, progress reporting, segment writing and in-place
// rewriting.
#include <gtest/gtest.h>

#include <cstring>

#include "test_support.h"
#include "zev/exits/exit_contract.h"
#include "zev/exits/file_pass.h"
#include "zev/exits/produced_file.h"
#include "zev/platform/library.h"

using zev::test::HostRecorder;
using zev::test::ReadFile;
using zev::test::ScratchDir;
using zev::test::WriteFile;

namespace {

// Loads the test exit library and reads its two exported globals, which record the arguments of
// its last entry call.
class TestExit : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    lib_ = zev::platform::Library::Load("zevtestexit", &error);
    ASSERT_TRUE(lib_) << error;
    // Both symbols must resolve before any test reads them; LastArgs dereferences them without
    // checking.
    lastArgs_ = static_cast<intptr_t*>(lib_.Symbol("zevtest_last_args"));
    lastCount_ = static_cast<int32_t*>(lib_.Symbol("zevtest_last_count"));
    ASSERT_TRUE(lastArgs_ && lastCount_);
  }

  template <typename Fn>
  Fn Entry(const char* name) {
    Fn fn = lib_.Entry<Fn>(name);
    EXPECT_NE(fn, nullptr) << name;
    return fn;
  }

  // Copies as many argument words as the library says it recorded, so the size shows how many
  // arguments the call passed on.
  std::vector<intptr_t> LastArgs() const { return {lastArgs_, lastArgs_ + *lastCount_}; }

  // Runs ZEVPRESEG2 on `content` and returns the produced text.
  std::string Import(const std::string& content, ZEVHWND window) {
    WriteFile(dir_ / "in.txt", content);
    zev::test::PreSegResult r =
        zev::test::CallPreSeg2(lib_, dir_ / "in.txt", nullptr, "IMPORT", window);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.noSegmentFlag, 1);
    return r.produced;
  }

  ScratchDir dir_;
  zev::platform::Library lib_;
  intptr_t* lastArgs_ = nullptr;
  int32_t* lastCount_ = nullptr;
};

// Builds a window handle from a small number, so a test can check which window the progress calls
// were sent to.
ZEVHWND Window(int n) {
  return reinterpret_cast<ZEVHWND>(static_cast<intptr_t>(n));
}

}  // namespace

// Each first-generation entry must call its second-generation form with its own arguments in place
// and zeros filling the extra slots. The zeros are 2 for ZEVPRESEG and ZEVPOSTSEG, 4 for ZEVPOSTTM
// and 1 each for ZEVPREUNSEG and ZEVPOSTUNSEG.
TEST_F(TestExit, FirstGenerationFormsPassTheirArgumentsAndZeros) {
  WriteFile(dir_ / "in.txt", "one\n");
  std::string in = dir_ / "in.txt";
  char output[kZevMaxPath] = {};
  int32_t flag = 0;
  const char *m = "M", *mode = "mode", *x = "x";
  auto i = [](const void* p) { return reinterpret_cast<intptr_t>(p); };

  HostRecorder host;
  ASSERT_EQ(Entry<ZevPreSegFn>("ZEVPRESEG")(m, mode, x, in.c_str(), output, &flag), 1);
  EXPECT_EQ(LastArgs(),
            (std::vector<intptr_t>{i(m), i(mode), i(x), i(in.c_str()), i(output), i(&flag), 0, 0}));
  EXPECT_TRUE(host.sliders().empty()) << "a zero window means no progress calls";
  // The output buffer is filled with the produced file's path, which is removed once read.
  EXPECT_EQ(ReadFile(output), ":qfn n=1.one\n:eqfn.") << "the same work as the 2 form";
  std::remove(output);

  Entry<ZevPostSegFn>("ZEVPOSTSEG")(m, mode, x, "s", "t", 6);
  EXPECT_EQ(LastArgs().size(), 8u);
  EXPECT_EQ(LastArgs()[5], 6);
  EXPECT_EQ(LastArgs()[6], 0);
  EXPECT_EQ(LastArgs()[7], 0);

  Entry<ZevPostTmFn>("ZEVPOSTTM")(m, mode, x, "s", "t", 6, 7);
  std::vector<intptr_t> tm = LastArgs();
  ASSERT_EQ(tm.size(), 11u);
  EXPECT_EQ(tm[6], 7);
  EXPECT_EQ((std::vector<intptr_t>(tm.begin() + 7, tm.end())), std::vector<intptr_t>(4, 0));

  int32_t done = -1;
  const char* seg = "seg";
  Entry<ZevPreUnsegFn>("ZEVPREUNSEG")(m, mode, x, seg, output, 6, &done);
  EXPECT_EQ(LastArgs(),
            (std::vector<intptr_t>{i(m), i(mode), i(x), i(seg), i(output), 6, i(&done), 0}));
  // The out flag, preset to -1, must be written as 0 by the call.
  EXPECT_EQ(done, 0);

  WriteFile(dir_ / "exp.txt", "abc");
  EXPECT_EQ(Entry<ZevPostUnsegFn>("ZEVPOSTUNSEG")(m, mode, x, (dir_ / "exp.txt").c_str(), 5), 1);
  EXPECT_EQ(LastArgs().size(), 6u);
  EXPECT_EQ(LastArgs()[4], 5);
  EXPECT_EQ(LastArgs()[5], 0);
  // The test exit's unsegment step rewrites the export file in capitals.
  EXPECT_EQ(ReadFile(dir_ / "exp.txt"), "ABC");
}

// Percents follow the bytes read. For "a\nbbb\ncccccc\n" (13 bytes), the 2 and 6 bytes after the
// first two lines give 15 and 46. The third line reaches 100, and a closing 100 follows even on
// empty input.
TEST_F(TestExit, ProgressStartsAtZeroEndsAtHundredAndNeverGoesToWindowZero) {
  struct Case {
    std::string content;
    std::vector<int> percents;
  } cases[] = {
      {"", {0, 100}},
      {"aaaa\nbbbb\n", {0, 50, 100, 100}},
      {"a\nbbb\ncccccc\n", {0, 15, 46, 100, 100}},
  };
  for (const Case& c : cases) {
    HostRecorder host;
    Import(c.content, Window(7));
    std::vector<int> percents;
    for (const auto& s : host.sliders()) {
      EXPECT_EQ(s.window, Window(7));
      percents.push_back(s.percent);
    }
    EXPECT_EQ(percents, c.percents) << c.content;
  }
  HostRecorder host;
  Import("a\nb\n", nullptr);
  EXPECT_TRUE(host.sliders().empty());
}

TEST_F(TestExit, EachLineItsOwnSegment) {
  EXPECT_EQ(Import("first\nsecond\nthird\n", nullptr),
            ":qfn n=1.first\n:eqfn.:qfn n=2.second\n:eqfn.:qfn n=3.third\n:eqfn.");
}

// Both the exhausted descriptors and the missing path must fail without touching the existing file
// or leaving a temporary one in the directory.
TEST_F(TestExit, FailedRewriteLeavesTheFileAsItWas) {
  std::string path = dir_ / "export.txt";
  WriteFile(path, "keep me");
  auto postUnseg = Entry<ZevPostUnseg2Fn>("ZEVPOSTUNSEG2");
  {
    zev::test::DescriptorExhauster noDescriptors;
    EXPECT_EQ(postUnseg(nullptr, nullptr, nullptr, path.c_str(), 0, nullptr), 0);
  }
  EXPECT_EQ(ReadFile(path), "keep me");
  EXPECT_EQ(zev::test::ListNames(dir_.path()), std::vector<std::string>{"export.txt"});

  EXPECT_EQ(postUnseg(nullptr, nullptr, nullptr, (dir_ / "missing").c_str(), 0, nullptr), 0);
  EXPECT_EQ(zev::test::ListNames(dir_.path()), std::vector<std::string>{"export.txt"});
}

// A callback returning false discards what it wrote, here "half", and the original file stays. A
// callback returning true replaces the file with its output: it reads the old text from `in` and
// appends to it through `out`.
TEST(RewriteInPlace, RefusedRewriteLeavesNoTrace) {
  ScratchDir dir;
  std::string path = dir / "f.txt";
  WriteFile(path, "original");
  EXPECT_FALSE(zev::exits::RewriteInPlace(path, [](std::FILE*, std::FILE* out) {
    std::fputs("half", out);
    return false;
  }));
  EXPECT_EQ(ReadFile(path), "original");
  EXPECT_EQ(zev::test::ListNames(dir.path()), std::vector<std::string>{"f.txt"});
  EXPECT_TRUE(zev::exits::RewriteInPlace(path, [](std::FILE* in, std::FILE* out) {
    char buf[64];
    size_t n = std::fread(buf, 1, sizeof buf, in);
    std::fwrite(buf, 1, n, out);
    std::fputs("+", out);
    return true;
  }));
  EXPECT_EQ(ReadFile(path), "original+");
}
