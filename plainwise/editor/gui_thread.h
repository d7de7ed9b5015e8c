// Runs a piece of work on the thread that owns the widgets and waits for it:
// the preparation thread and the analysis worker ask for boxes and dialogs,
// and only the main thread may show them.
#pragma once

#include <functional>

namespace zev::plwed {

void RunOnGuiThread(const std::function<void()>& work);

}  // namespace zev::plwed
