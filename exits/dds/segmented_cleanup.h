// After the host has segmented a tagged DDS source: the blank-field tags and
// the blank protection leave the target side, so that a translator starts
// from the real texts, and the segments are numbered again in file order.
#pragma once

#include <string>

#include "zev/platform/file_result.h"
#include "zev/zev_api.h"

namespace zev::dds {

// The blank-field tag (through its "X") removed and protected blanks turned
// back into blanks.
void CleanTargetLine(std::string* line);

// Cleans `targetPath` in place. With a `sourcePath`, the source receives the
// lines as they were (or cleaned too, when `cleanSource`), and both files
// are numbered again. Each file is replaced whole or left as it was.
platform::FileResult CleanSegmentedFiles(const std::string& sourcePath,
                                         const std::string& targetPath, bool cleanSource,
                                         ZEVHWND progressWindow);

// Numbers the segment start tags of a file again from 1, in file order.
platform::FileResult RenumberSegments(const std::string& path);

// The same over the text of one line; `counter` runs over the file.
void RenumberLine(std::string* line, unsigned* counter);

}  // namespace zev::dds
