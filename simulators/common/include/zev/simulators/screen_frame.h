// The frame of a screen image, shared by the panel simulators: the ruler and
// star lines around a simulated screen, the numbered row prefix and the colour
// tags that mark a row as normal, in error, an alternative or the cursor row.
// The listing report reads these files back, so the bytes are fixed.
#pragma once

#include <string>
#include <string_view>

namespace zev::simulators {

// Colour marks of a screen line, stored as the letters the screen image uses.
enum class ColourMark : char {
  Normal = 'N',
  Error = 'E',
  Alternative = 'O',  // continues off the visible screen or belongs to a variant
  Cursor = 'A',
};

// The tag written before a row's text ("" for a normal row).
std::string_view ColourTag(ColourMark mark);
inline constexpr std::string_view kColourEnd = "</COLOR>";

// Columns 1 to `width` of the ruler "----+----1----+----2..." (the pattern
// goes on with the tens digit at every tenth column).
std::string Ruler(int width);

// The three lines above the rows: ruler, a line of stars and the empty frame
// line, each preceded by its indent and ended by a newline.
void AppendFrameTop(std::string* out, int width);

// The empty frame line and the line of stars below the rows (no newline after
// the stars).
void AppendFrameBottom(std::string* out, int width);

// "%4d * ": the screen row number that starts every row.
void AppendRowStart(std::string* out, int row);

// Ends every simulated panel or record in a screen image file.
inline constexpr std::string_view kPanelTrailer = "\n*@EPANEL\n";

// Marker lines ("*@S..." before a panel, "*@E..." after it) carry no row.
inline bool IsMarkerLine(std::string_view text) {
  return text.size() >= 2 && text[0] == '*' && text[1] == '@';
}

}  // namespace zev::simulators
