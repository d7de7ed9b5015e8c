// The analysis progress dialog: the library's side of it (what it does on
// each event, its worker thread) and the presenter that shows it.
#pragma once

#include "zev/plainwise/zevplw.h"

namespace zev::plainwise {

// The library's own presenter: a line of dots on standard error when that
// is a terminal, nothing otherwise; its dialog runs on the calling thread.
const PLWPROGRESSPRESENTER& OwnProgressPresenter();

// The work order of the dialog's worker, run on its thread: segmenting
// again, the engine, and the loading of the current triple's results.
bool RunWorkOrder(PlwContext* context);

}  // namespace zev::plainwise
