// The export pass of the XPG4 catalogue exit: the translated segmented file
// gets back the line continuations that a message spread over several lines
// needs, and its translations are escaped so that the catalogue compiles.
#pragma once

#include <cstdio>
#include <string>

namespace zev::msgcat {

// Reads the segmented file from `in` (found at `segmentedPath`, which leads to
// its segmented source) and writes the new segmented file to `out`.
void ExportCatalogue(std::FILE* in, std::FILE* out, const std::string& segmentedPath);

}  // namespace zev::msgcat
