// Rendering one display panel (:PANEL) or print panel (:PRTHEAD, :PRTPNL):
// its frame (title, top separator, command and option lines, message lines,
// function keys) and its body areas.
#pragma once

#include <string_view>

#include "panel_context.h"

namespace zev::uimsim {

// Renders the panel whose tag was just read into `context`.
void RenderPanel(PanelContext& context, std::string_view tag);

}  // namespace zev::uimsim
