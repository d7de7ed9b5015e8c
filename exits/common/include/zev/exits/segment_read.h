// Reading one of the host's segments through the exit API: the current one,
// or the one before or after a given number. The previews and tables of
// contents of the exits walk documents with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "zev/zev_api.h"

namespace zev::exits {

enum class SegmentRead {
  Next = 1,      // the segment after the given number
  Previous = 2,  // the segment before it
  Current = 3,   // the segment the translator is in
};

// Reads one segment into `text` with room for `length` bytes; `number` goes
// in (where the walk stands) and comes back as the segment's number. Returns
// the exit API's code, 0 for a segment read.
std::uint16_t ReadHostSegment(ZEVHDOC document, SegmentRead kind, std::uint16_t* number,
                              std::string* text, std::size_t length);

}  // namespace zev::exits
