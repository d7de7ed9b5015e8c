// The markup tables as shipped in host/markup, read for the workbench tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "zev/workbench/markup_table.h"

namespace zev::test {

inline workbench::MarkupTable ShippedTable(const std::string& name) {
  workbench::MarkupTable t;
  std::string error;
  std::string text = ReadFile(std::string(ZEV_MARKUP_SOURCE_DIR) + "/" + name + ".tbl");
  EXPECT_TRUE(workbench::ParseMarkupTable(text, name, &t, &error)) << error;
  return t;
}

}  // namespace zev::test
