/*
 * Builds CDB byte strings and runs the exit under test through its import and export entry points,
 * checking side effects along the way. SetUp makes a private temporary directory, points TMPDIR at
 * it and loads vornxcdb.so. TearDown then requires that directory to be empty before TMPDIR is
 * restored. Import writes the source, calls ZEVPRESEG2 and checks that the source is unchanged.
 * Export rewrites a file in place through ZEVPOSTUNSEG2 and rejects stray "export-" or "vornxcdb-"
 * files left beside it.
 */
#include "cdb_test_support.h"

#include <cstdlib>

#include "zev/platform/file_ops.h"

namespace zev::cdbtest {

std::string Record(std::string_view head, std::string_view value, int zerosBefore, int zerosAfter) {
  std::string bytes(static_cast<std::size_t>(zerosBefore), '\0');
  bytes += head;
  // The length is a single byte, and the tests keep their values at 255 bytes or fewer.
  bytes += static_cast<char>(value.size());
  bytes.append(static_cast<std::size_t>(zerosAfter), '\0');
  bytes += value;
  return bytes;
}

std::string OnDisk(std::string text) {
  // Stepping 9 moves past the 9-character replacement, so its CR is not scanned again.
  for (std::size_t at = 0; (at = text.find("<twbon\n>", at)) != std::string::npos; at += 9)
    text.replace(at, 8, "<twbon\r\n>");
  return text;
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  // The old value is kept only if the variable was set; the destructor either restores it or
  // unsets the variable.
  if (const char* old = std::getenv(name)) old_ = old;
  setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (old_)
    setenv(name_.c_str(), old_->c_str(), 1);
  else
    unsetenv(name_.c_str());
}

CdbExit::CdbExit() : tmp_(dir_ / "tmp") {}

void CdbExit::SetUp() {
  ASSERT_TRUE(platform::MakeDirectories(tmp_));
  // TMPDIR is set only after the directory exists, and it is held in an optional so that TearDown
  // can restore it.
  tmpdir_.emplace("TMPDIR", tmp_);
  std::string error;
  lib_ = platform::Library::LoadPath(test::LibraryDir() + "/vornxcdb.so", &error);
  ASSERT_TRUE(lib_) << error;
}

void CdbExit::TearDown() {
  EXPECT_EQ(Leftovers(), std::vector<std::string>{}) << "temporary files left behind";
  // TMPDIR is restored only after the leftover check, so the check sees the directory the exit
  // used.
  tmpdir_.reset();
}

std::string CdbExit::Import(const std::string& cdb, int32_t expectedResult, ZEVHWND window) {
  std::string source = dir_ / "in.cdb";
  test::WriteFile(source, cdb);
  int16_t cancel = 0;
  test::PreSegResult r = test::CallPreSeg2(lib_, source, "CDB", "IMPORT", window, &cancel);
  EXPECT_EQ(r.result, expectedResult);
  EXPECT_EQ(test::ReadFile(source), cdb) << "the source is never changed";
  // An empty path or "untouched" means no file was produced, and an empty string is returned.
  // Whenever a file is produced, the no-segment flag must be 0.
  if (r.outputPath.empty() || r.outputPath == "untouched") return {};
  EXPECT_EQ(r.noSegmentFlag, 0);
  return r.produced;
}

std::string CdbExit::Export(const std::string& text, int32_t expectedResult) {
  std::string path = dir_ / "export.cdb";
  test::WriteFile(path, text);
  int16_t cancel = 0;
  EXPECT_EQ(Entry<ZevPostUnseg2Fn>("ZEVPOSTUNSEG2")("", "", "", path.c_str(), 0, &cancel),
            expectedResult);
  // Only the scratch directory is listed, which is where the exported file lies.
  for (const std::string& name : test::ListNames(dir_.path())) {
    EXPECT_TRUE(name.rfind("export-", 0) != 0 && name.rfind("vornxcdb-", 0) != 0)
        << name << " left beside the exported file";
  }
  return test::ReadFile(path);
}

std::vector<std::string> CdbExit::Leftovers() const {
  return test::ListNames(tmp_);
}

}  // namespace zev::cdbtest
