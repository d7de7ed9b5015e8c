// The engine input file: one line per segment of the working document.
#pragma once

#include <string>

#include "zev/plainwise/zevplw.h"

namespace zev::plainwise {

// The working segmented file's path with the extension of its file name
// replaced by ".PLW" (or ".PLW" appended when the name has none).
std::string EngineInputPath(const std::string& workingSegmentedFile);

// Writes the engine input file from the context's document and sets the
// context's engine input path. Line n is segment n, so that the segment
// numbers the engine reports are the document's: segments that are not
// shown or have no text give an empty line, and so does a segment too long
// for the findings' positions (a warning names it; the context counts it).
// False with the message shown.
bool WriteEngineInput(PlwContext* context);

}  // namespace zev::plainwise
