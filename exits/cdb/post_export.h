// Conversion of the exported text back into the CDB file: hex back to bytes,
// each text as itself, and each translated value's length byte rewritten.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "zev/platform/checked_file.h"

namespace zev::cdb {

// A length byte holds at most this.
inline constexpr std::size_t kLongestValue = 255;

struct ExportOutcome {
  enum Result { kDone, kFailed, kRefused } result = kDone;
  // kRefused: the translation that does not fit, and the value length it
  // would need (text and tail).
  std::string text;
  std::size_t valueLength = 0;
  // kFailed (PostExportFile): what went wrong with which file.
  platform::FileResult cause;
};

// Reads the exported text from `in` and writes the CDB file to `out`, which
// must be a file that can be positioned (a length byte is rewritten once
// its text has been read). Stops at a value longer than a length byte holds.
ExportOutcome PostExportStream(std::FILE* in, std::FILE* out);

// Converts `textPath` into the CDB file in place, through `workPath`, which
// is gone when the call returns. A refused or failed conversion leaves
// `textPath` as it was; a refusal is explained in an error box.
ExportOutcome PostExportFile(const std::string& textPath, const std::string& workPath);

}  // namespace zev::cdb
