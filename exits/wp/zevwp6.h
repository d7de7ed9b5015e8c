// The further exports of the WordPerfect exit, beside the entry points of
// the exit contract (zev/exits/exit_contract.h).
#pragma once

#include <cstdint>

#include "zev/exits/exit_contract.h"

// Filters the WordPerfect document at `path` in place: in removal mode
// (`replace` 0) the colours listed in `colours` (three bytes and a 0 each,
// ended by zeros), the extended characters listed in `second` (number, set
// and a 0 each), the segment markers and, with `removeHidden`, hidden tags
// go; in replacement mode each listed colour becomes the colour at the same
// place of `second`. 1 on success, 0 on failure.
ZEV_EXIT_API int32_t ZEVUNPREP2(const char* path, const std::uint8_t* colours,
                                const std::uint8_t* second, ZEVHWND progressWindow, int32_t replace,
                                int32_t removeHidden);

// Renders a zero-terminated code stream into `output` (a buffer the caller
// makes large enough) as WP code text, leaving out the colours and
// characters listed. `*context` null: a context is allocated (UtlAlloc) and
// kept there for later calls. 0xFF01 when the stream was rendered to its
// terminating zero, else 819 for a code that cannot be read.
ZEV_EXIT_API int32_t WPtoZEV(void** context, const std::uint8_t* codes, char* output,
                             const std::uint8_t* colours, const std::uint8_t* characters);

using ZevUnprep2Fn = decltype(&ZEVUNPREP2);
using WpToZevFn = decltype(&WPtoZEV);
