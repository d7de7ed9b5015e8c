// The renderers of a panel's body areas. Each is called with the area tag
// just read and leaves the source behind the area's end (or at the unit that
// ended the panel).
#pragma once

#include <string_view>

#include "area_frame.h"
#include "panel_context.h"

namespace zev::uimsim {

void RenderDataArea(PanelContext& context, std::string_view tag);
void RenderListArea(PanelContext& context, std::string_view tag);
void RenderMenuArea(PanelContext& context, std::string_view tag);
// :INFO ... :EINFO, laid out by the help engine.
void RenderInfoArea(PanelContext& context, std::string_view tag);

}  // namespace zev::uimsim
