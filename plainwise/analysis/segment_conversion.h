// A segment of the working document as a line of the engine input file:
// text as it stands, inline tags as pseudo-elements that carry the tag's own
// text ("<hilit orig=\":hp1.\">"), and the mapping of engine-line positions
// back to positions in the segment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zev/plainwise/zevplw.h"

namespace zev::plainwise {

// One piece of an engine line: how many bytes of the segment it stands for,
// and what the line holds for it.
struct LinePiece {
  std::size_t segmentLength = 0;
  std::string written;
};

// Converts a segment text (status: the segment's). False, with the message
// shown, when the markup's tag table or the source language is not there.
bool ConvertSegment(PlwContext* context, const char* text, uint16_t status,
                    std::vector<LinePiece>* pieces);

// The engine line of the pieces, line feeds and carriage returns as blanks.
std::string EngineLineOf(const std::vector<LinePiece>& pieces);

// Maps two positions of the engine line to positions in the segment; a
// position that the line never reaches keeps its value.
void MapToSegment(const std::vector<LinePiece>& pieces, uint16_t* start, uint16_t* extent);

// The element written for a tag of `tagClass` whose value is `value`; empty
// when the tag is dropped. `openHeadings` counts the headings open in the
// segment.
std::string ElementFor(uint16_t tagClass, const std::string& value, uint16_t status,
                       int* openHeadings);

}  // namespace zev::plainwise
