/*
 * Runs the UIM preparation and the export rewrite over a text: it is written to a scratch
 * directory, the pass runs from file to file, and the output is read back; a failed pass throws
 * instead of returning.
 */
#include "uim_test_support.h"

#include <stdexcept>

#include "export_rewrite.h"
#include "preparation.h"
#include "test_support.h"
#include "zev/exits/produced_file.h"

namespace zev::test {

std::string UimData(const std::string& name) {
  return ReadFile(std::string(ZEV_TEST_DATA_DIR) + "/uim/" + name);
}

std::string PrepareText(const std::string& source) {
  ScratchDir dir;
  WriteFile(dir / "in", source);
  if (!uim::PrepareSourceFile(dir / "in", dir / "out", nullptr))
    throw std::runtime_error("preparation failed");
  return ReadFile(dir / "out");
}

std::string ExportText(const std::string& translated) {
  ScratchDir dir;
  WriteFile(dir / "in", translated);
  {
    exits::StdioFile in(dir / "in", "rb");
    exits::StdioFile out(dir / "out", "wb");
    if (!uim::RewriteForExport(in.get(), out.get())) throw std::runtime_error("export failed");
  }
  return ReadFile(dir / "out");
}

}  // namespace zev::test
