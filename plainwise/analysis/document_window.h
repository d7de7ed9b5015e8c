// The analysis document window as the rest of the library sees it.
#pragma once

#include "zev/plainwise/zevplw.h"

namespace zev::plainwise {

// Closes the window that shows `document`, if one does: the view's close
// is called once for every window it opened.
void CloseDocumentWindow(ZEVBDOCUMENT* document);

}  // namespace zev::plainwise
