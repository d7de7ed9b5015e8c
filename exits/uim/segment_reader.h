// The UIM exit reads the host's segments through the exit API: one segment
// at a time (current, previous, next), and as the lines the panel simulator
// reads, the segments one after the other as the document holds them.
#pragma once

#include <cstdint>
#include <string>

#include "zev/exits/segment_read.h"
#include "zev/uimsim/unit_reader.h"
#include "zev/zev_api.h"

namespace zev::uim {

using exits::SegmentRead;

// Room for a segment's text: the most the exit API's 16-bit length allows,
// so that long help texts are read whole.
inline constexpr std::size_t kSegmentBuffer = 0xFFFF;

// Reads one segment into `text`; `number` goes in (where the walk stands) and
// comes back as the segment's number. `strip` removes leading whitespace.
// Returns the exit API's code, 0 for a segment read.
std::uint16_t ReadSegment(ZEVHDOC document, SegmentRead kind, std::uint16_t* number,
                          std::string* text, bool strip = false,
                          std::size_t length = kSegmentBuffer);

// The document's segments as lines for the unit reader: the text of each
// segment cut at its line feeds, numbered with the segment's number, so
// that a tag and its text in one segment are two units, and a text that
// runs over several segments one.
class SegmentLines : public uimsim::LineSource {
 public:
  explicit SegmentLines(ZEVHDOC document) : document_(document) {}

  bool Next(std::string* line, std::uint32_t* number) override;
  std::int64_t Tell() const override;
  bool Seek(std::int64_t position, std::uint32_t numberBefore) override;

  // The place from which the next line is the first of segment `number`.
  static std::int64_t Before(std::uint16_t number);

 private:
  ZEVHDOC document_;
  std::uint16_t segment_ = 0;  // the segment held (0: none; the walk starts after it)
  std::string text_;
  std::size_t offset_ = 0;
};

}  // namespace zev::uim
