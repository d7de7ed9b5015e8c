// The number of bytes a text takes on the Norvax platform, where a run of
// double-byte characters is framed by a shift-out and a shift-in byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "zev/platform/code_page.h"

namespace zev::exits {

inline constexpr unsigned char kShiftOut = 0x0E;
inline constexpr unsigned char kShiftIn = 0x0F;

// Single-byte characters count 1, double-byte characters 2. A run of
// double-byte characters adds 1 for the shift-out before it and 1 for the
// shift-in after it (also at the end of the text). A shift-out byte in the
// text opens a run and a shift-in byte ends one, each counting only itself.
std::size_t HostLength(std::string_view text, const platform::LeadByteTable& lead);
std::size_t HostLength(std::string_view text);  // in the ANSI code page

// The text as the host holds it: a shift-out byte before each run of
// double-byte characters and a shift-in byte after it, where they are not
// there yet.
std::string WithShiftRuns(std::string_view text, const platform::LeadByteTable& lead);

}  // namespace zev::exits
