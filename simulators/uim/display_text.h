// Byte-level helpers for the texts a simulated screen shows: shift-out and
// shift-in bytes around double-byte runs, phrase tags, and writing a text
// into a screen line without splitting a double-byte character.
#pragma once

#include <string>
#include <string_view>

#include "zev/platform/code_page.h"

#include "zev/exits/host_length.h"

namespace zev::uimsim {

inline constexpr char kShiftOut = 0x0E;
inline constexpr char kShiftIn = 0x0F;

// Removes every shift-out and shift-in byte.
void RemoveShiftBytes(std::string* text);

using exits::WithShiftRuns;

// Whether the last character of `text` is a double-byte character.
bool EndsWithDoubleByte(std::string_view text, const platform::LeadByteTable& lead);

// Deletes each phrase tag (:HP2., :EPK. ...) from its colon through the next
// period.
std::string RemovePhraseTags(std::string_view text);

// True for an empty text or one of blanks only.
bool IsBlankText(std::string_view text);

void TrimTrailingWhitespace(std::string* text);

// Writes `text` into `line` from `column` (counted from 0); what falls outside
// the line is dropped. A double-byte character that the text overwrites in
// part is blanked whole.
void PlaceText(std::string* line, int column, std::string_view text,
               const platform::LeadByteTable& lead);

// `text` cut to at most `width` bytes on a character boundary; a cut inside a
// double-byte run is closed with a shift-in byte within the width.
std::string CutToWidth(std::string_view text, std::size_t width,
                       const platform::LeadByteTable& lead);

}  // namespace zev::uimsim
