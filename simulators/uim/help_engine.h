// The help engine: help modules (:HELP ... :EHELP) and, in area mode, the
// :INFO areas of panels, with running text, headings, lists, definition
// lists, notes, examples and figures.
#pragma once

#include <string_view>

#include "panel_context.h"

namespace zev::uimsim {

// Renders the help module whose tag was just read into `context` (whose
// panel state it sets up).
void RenderHelpModule(PanelContext& context, std::string_view tag);

}  // namespace zev::uimsim
