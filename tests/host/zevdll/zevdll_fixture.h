// A system root of its own for each test of the core services, and helpers
// for their C interface.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "zev/zevdll.h"

namespace zev::test {

class ZevdllTest : public ::testing::Test {
 protected:
  ZevdllTest() : root_("ZEV_ROOT", scratch_.path().c_str()), profile_("ZEV_PROFILE", nullptr) {}
  ~ZevdllTest() override { UtlTerminateUtils(); }

  std::string Path(const std::string& name) const { return scratch_ / name; }
  // A folder NAME.F00 with its directories under the system root.
  std::string MakeFolder(const std::string& name) const;

  ScratchDir scratch_;
  ScopedEnv root_;
  ScopedEnv profile_;
};

}  // namespace zev::test
