// Conversion of a CDB file into the prepared text: every byte that is not
// translatable as two hex digits, each translatable text as itself, the kinds
// separated by tags (cdb_tags.h).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "zev/exits/progress.h"
#include "zev/platform/checked_file.h"

namespace zev::cdb {

// Reads the CDB file from `in` and writes the prepared text to `out`. False
// on a read or write error.
bool PreParseStream(std::FILE* in, std::FILE* out, exits::ProgressReporter* progress);

// The same between two files; the outcome with the cause of a failure.
platform::FileResult PreParseFile(const std::string& binaryPath, const std::string& outputPath,
                                  ZEVHWND progressWindow);

// Whether the text of a translatable value comes back byte for byte from the
// text-mode round trip and the conversion back: a line feed without a CR
// before it would come back as CR LF, and a tag inside the text would be read
// as one. Such a value stays hex.
bool TravelsAsText(std::string_view text);

}  // namespace zev::cdb
