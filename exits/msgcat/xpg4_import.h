// The import pass of the XPG4 catalogue exit: the whole catalogue becomes a
// completely segmented file in which message texts are cut into sentence-sized
// translatable segments and everything else is not translatable.
#pragma once

#include <cstdint>
#include <cstdio>

#include "zev/zev_api.h"

namespace zev::msgcat {

// A joined message (key, text and the line end) fits in this many bytes,
// terminator included. A longer one is passed through unchanged and not
// translatable.
inline constexpr std::size_t kMessageBuffer = 50000;

// Reads the catalogue from `in` and writes the segmented file to `out`.
// `counter` is the segment counter, set to 0 first. False when the input
// could not be read a second time where the pass must (it cannot seek).
bool ImportCatalogue(std::FILE* in, std::FILE* out, ZEVHWND progressWindow, std::uint32_t* counter);

}  // namespace zev::msgcat
