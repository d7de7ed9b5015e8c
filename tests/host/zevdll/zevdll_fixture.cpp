/*
 * Builds a folder NAME.F00 under ZEV in the scratch root, with its five working directories.
 */
#include "zevdll_fixture.h"

#include "zev/platform/file_ops.h"

namespace zev::test {

std::string ZevdllTest::MakeFolder(const std::string& name) const {
  std::string folder = scratch_.path() + "/ZEV/" + name + ".F00";
  for (const char* d : {"SOURCE", "TARGET", "SSOURCE", "STARGET", "PROPERTY"})
    platform::MakeDirectories(folder + "/" + d);
  return folder;
}

}  // namespace zev::test
