// What the CDB exit's tests share: building CDB files, and the exit loaded
// as the host loads it, with its temporary files kept in a directory of the
// test's own so that none can be left behind unseen.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cdb_steps.h"
#include "test_support.h"
#include "zev/platform/library.h"

namespace zev::cdbtest {

// A record: zero bytes, a head (two bytes, or none after a value that began
// with zero bytes), the value's length byte, zero bytes, the value.
std::string Record(std::string_view head, std::string_view value, int zerosBefore = 0,
                   int zerosAfter = 0);

// A prepared text written with "<twbon\n>" as the exit hands it to the
// host, after the text-mode round trip: "<twbon\r\n>".
std::string OnDisk(std::string text);

// Sets an environment variable for a scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

class CdbExit : public ::testing::Test {
 protected:
  CdbExit();
  void SetUp() override;
  void TearDown() override;

  template <typename Fn>
  Fn Entry(const char* name) {
    Fn fn = lib_.Entry<Fn>(name);
    EXPECT_NE(fn, nullptr) << name;
    return fn;
  }

  // Runs ZEVPRESEG2 on a CDB file and returns the prepared text it produced.
  std::string Import(const std::string& cdb, int32_t expectedResult = 1, ZEVHWND window = nullptr);
  // Runs ZEVPOSTUNSEG2 on an exported text and returns what the file holds then.
  std::string Export(const std::string& text, int32_t expectedResult = 1);
  // Files the exit left in the temporary directory.
  std::vector<std::string> Leftovers() const;

  test::ScratchDir dir_;
  std::string tmp_;
  std::optional<ScopedEnv> tmpdir_;
  platform::Library lib_;
};

}  // namespace zev::cdbtest
