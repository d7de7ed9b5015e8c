// The search of the find-and-change service over a loaded document, and the
// text shown around a hit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zev/plainwise/zevplw.h"

namespace zev::plainwise {

// Texts in the OEM code page from and to the ANSI one; characters that the
// other page lacks stay as they are.
std::string AnsiToOem(std::string_view text);
std::string OemToAnsi(std::string_view text);
// Upper case of a text in the ANSI code page.
std::string AnsiUpper(std::string_view text);

// Searches the context's document for its search key from its segment and
// offset, skipping a hit at exactly the starting point when `skipStart` is
// set. On a hit the context's segment and hit are its place and the offset
// is after it.
bool SearchNext(PlwContext* context, bool skipStart);

// Replaces the last hit by the replacement; message 611 and false when the
// segment would grow to 2048 bytes or more.
bool ReplaceHit(PlwContext* context);

// Up to three lines before and after the hit, across segments, with line
// feeds as CR LF and character 7 as a blank (OEM); *hitOffset is where the
// hit stands in it.
std::string HitContext(PlwContext* context, std::size_t* hitOffset);

}  // namespace zev::plainwise
