// The DDS preparation: a DDS source (display, printer or database file in
// 80-column form) turned into the tagged DDS source, segmented completely.
// A plain pass from one file to another, without progress unless a window
// is given; the exit's ZEVPRESEG2 and the DDS batch simulator both call it.
#pragma once

#include <cstdio>
#include <string>

#include "zev/platform/file_result.h"
#include "zev/zev_api.h"

namespace zev::dds {

enum class PrepareStatus {
  Prepared,
  NotDds,  // no record line: the output holds one empty segment
  Failed,  // a read or write error
};

PrepareStatus PrepareDds(std::FILE* in, std::FILE* out, ZEVHWND progressWindow = nullptr);

// The same between two files. `*isDds` tells a source that holds no DDS
// record (the outcome is then a failure whose text says so).
platform::FileResult PrepareDdsFile(const std::string& inputPath, const std::string& outputPath,
                                    bool* isDds = nullptr, ZEVHWND progressWindow = nullptr);

// The box for a file that holds no DDS source.
void ShowNotDdsBox();

}  // namespace zev::dds
