// Names and texts from files reach the terminal and message boxes: a
// control character in them (C0, DEL, and C1 in its UTF-8 form) is shown as
// an escape ("\x1B"), so that none of them can drive the terminal.
#pragma once

#include <string>
#include <string_view>

#include "zev/platform/api.h"

namespace zev::platform {

// `text` with every control character escaped; with `keepLineBreaks` line
// ends and tabs stay as they are (a box's text of several lines).
ZEV_PLATFORM_API std::string Printable(std::string_view text, bool keepLineBreaks = false);

}  // namespace zev::platform
