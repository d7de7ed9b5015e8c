/*
 * Reads the host's segments through the exit API and hands them to the unit reader as lines.
 * ReadSegment wraps the host read and can strip leading whitespace. SegmentLines holds one
 * segment's text and an offset into it, and fetches the following segment once the offset reaches
 * the end. Tell and Seek pack a place into one number, with the segment in the high 32 bits and
 * the offset in the low 32. Before builds the place behind the previous segment, so a Seek there
 * followed by Next yields that segment's first line.
 */
#include "segment_reader.h"

#include <vector>

#include "uim_text.h"

namespace zev::uim {
namespace {

// A place is a segment number and an offset in its text; this offset stands
// for "behind the segment", whatever its length.
constexpr std::uint32_t kBehind = 0xFFFFFFFF;

// Segment 3 at offset 10 becomes 0x000000030000000A; offset kBehind marks the end of the segment
// whatever its length.
std::int64_t Place(std::uint16_t segment, std::uint32_t offset) {
  return (static_cast<std::int64_t>(segment) << 32) | offset;
}

}  // namespace

std::uint16_t ReadSegment(ZEVHDOC document, SegmentRead kind, std::uint16_t* number,
                          std::string* text, bool strip, std::size_t length) {
  std::uint16_t code = exits::ReadHostSegment(document, kind, number, text, length);
  if (code != ZEV_API_OK) return code;
  // Stripping happens only after a successful read, so a failed read leaves `text` as the host
  // left it.
  if (strip) {
    std::size_t at = 0;
    while (at < text->size() && IsWhitespace((*text)[at])) ++at;
    text->erase(0, at);
  }
  return code;
}

bool SegmentLines::Next(std::string* line, std::uint32_t* number) {
  // Looping skips segments with empty text. Reading stops when the host fails or returns a number
  // no higher than the one held, which ends the walk.
  while (offset_ >= text_.size()) {
    std::uint16_t next = segment_;
    std::string text;
    if (ReadSegment(document_, SegmentRead::Next, &next, &text) != ZEV_API_OK || next <= segment_)
      return false;
    segment_ = next;
    text_ = std::move(text);
    offset_ = 0;
  }
  std::size_t feed = text_.find('\n', offset_);
  // Each line keeps its line feed, and the last piece without one runs to the end of the text:
  // "a\nb" gives "a\n", then "b".
  std::size_t end = feed == std::string::npos ? text_.size() : feed + 1;
  line->assign(text_, offset_, end - offset_);
  offset_ = end;
  *number = segment_;
  return true;
}

std::int64_t SegmentLines::Tell() const {
  // At the end of the text Tell reports kBehind, so seeking back there makes Next read the
  // following segment rather than replay this one.
  return Place(segment_, offset_ >= text_.size() ? kBehind : static_cast<std::uint32_t>(offset_));
}

std::int64_t SegmentLines::Before(std::uint16_t number) {
  // Before(1) gives segment 0 behind, which Seek treats as a restart before the first segment.
  return Place(static_cast<std::uint16_t>(number - 1), kBehind);
}

bool SegmentLines::Seek(std::int64_t position, std::uint32_t) {
  const auto segment = static_cast<std::uint16_t>(position >> 32);
  const auto offset = static_cast<std::uint32_t>(position & 0xFFFFFFFF);
  // Behind a segment, or at segment 0, nothing is held, so the next Next reads onward from
  // `segment`.
  if (offset == kBehind || segment == 0) {
    segment_ = segment;
    text_.clear();
    offset_ = 0;
    return true;
  }
  if (segment != segment_) {
    // Reading "next" from segment - 1 lands on `segment`; any other number returned means the
    // place cannot be reached.
    std::uint16_t number = static_cast<std::uint16_t>(segment - 1);
    std::string text;
    if (ReadSegment(document_, SegmentRead::Next, &number, &text) != ZEV_API_OK ||
        number != segment)
      return false;
    segment_ = segment;
    text_ = std::move(text);
  }
  offset_ = offset;
  return true;
}

}  // namespace zev::uim
