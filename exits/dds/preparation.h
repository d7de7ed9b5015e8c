// The DDS preparation: a DDS source (display, printer or database file in
// 80-column form) turned into the tagged DDS source, segmented completely.
// A plain pass from one file to another, without progress unless a window
// is given; the exit's ZEVPRESEG2 and the DDS batch simulator both call it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "zev/platform/file_result.h"
#include "zev/zev_api.h"

namespace zev::dds {

enum class PrepareStatus {
  Prepared,
  NotDds,     // no record line: the output holds one empty segment
  HoldsTags,  // a line holds the tagged source's own tags ("<RTMS"), which
              // the export would take for the exit's: the output is empty
  Failed,     // a read or write error
};

// Why a source was not prepared, and the line (from 1) that says so.
struct PrepareRefusal {
  PrepareStatus status = PrepareStatus::Prepared;
  std::uint64_t line = 0;
};

PrepareStatus PrepareDds(std::FILE* in, std::FILE* out, ZEVHWND progressWindow = nullptr,
                         PrepareRefusal* refusal = nullptr);

// The same between two files. A source that is refused (no DDS source, or
// the exit's own tags in it) fails, and `*refusal` says why.
platform::FileResult PrepareDdsFile(const std::string& inputPath, const std::string& outputPath,
                                    PrepareRefusal* refusal = nullptr,
                                    ZEVHWND progressWindow = nullptr);

// The box for a refused source.
void ShowRefusal(const PrepareRefusal& refusal);

}  // namespace zev::dds
