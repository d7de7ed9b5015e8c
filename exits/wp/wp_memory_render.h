// WPtoZEV: codes held in memory rendered as WP code text, leaving out what
// the editor mode and the host's editing put in (listed colours and extended
// characters, bookmarks, segment markers, hidden tags).
#pragma once

#include <cstdint>
#include <string>

namespace zev::wp {

// The answer of a render that reached the terminating zero byte.
inline constexpr std::int32_t kRenderedToEnd = 0xFF01;

// Renders the zero-terminated code stream `codes` into `out` (without a
// terminator) with the code-page table of `codePage`; kRenderedToEnd, or
// kBadCode for a code that cannot be read.
std::int32_t RenderCodes(const std::uint8_t* codes, int codePage, const std::uint8_t* colours,
                         const std::uint8_t* characters, std::string* out);

}  // namespace zev::wp
