// The 80-column form in which the plain-text exit gets the prepared text: a
// line feed after every 80 characters (line feeds already in the text count
// as characters), removed again by joining. Both steps read and write their
// files in text mode, so every line end is stored as CR LF.
#pragma once

#include <cstdio>
#include <string>

#include "zev/platform/checked_file.h"

namespace zev::cdb {

inline constexpr int kColumns = 80;

bool Split80Stream(std::FILE* in, std::FILE* out);
bool Join80Stream(std::FILE* in, std::FILE* out);

// The same between two files; the outcome with the cause of a failure.
platform::FileResult Split80File(const std::string& inputPath, const std::string& outputPath);
platform::FileResult Join80File(const std::string& inputPath, const std::string& outputPath);

}  // namespace zev::cdb
