// The runs over the working copy of a document: the host's segmenter, the
// loading of the working document, and the engine.
#pragma once

#include "zev/plainwise/zevplw.h"

namespace zev::plainwise {

// Segments the working copy (PLWAnalyseFile).
bool SegmentWorkingCopy(PlwContext* context);

// Loads the tag tables and reads the working segmented file into the
// context's document; message 43 when it is missing or unreadable.
bool LoadWorkingDocument(PlwContext* context);

// Writes the engine input file from the loaded document and runs the engine
// (its term collection when `terms` is set) into the current results file,
// that file unlocked meanwhile. False with the message shown.
bool RunEngine(PlwContext* context, bool terms);

}  // namespace zev::plainwise
