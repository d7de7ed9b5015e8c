// The results of the file triples, loaded from and saved to their results
// files.
#pragma once

#include <cstdint>

#include "zev/plainwise/zevplw.h"

namespace zev::plainwise {

// Loads the results of the triple at `index`. When the results file is
// missing or empty and `mayAnalyse` is set, the progress dialog analyses the
// current triple first; otherwise that is a failure.
bool LoadResults(PlwContext* context, uint16_t index, bool mayAnalyse);

// Frees every record's findings and the results array.
void FreeResults(PlwContext* context);

}  // namespace zev::plainwise
