// What enters a folder must read back as it was written: a text the host
// segments may hold no segment markup of its own, and a text an exit
// segmented must be segments and nothing ambiguous. Otherwise a stray
// ":eqff." ends a segment early and the text after it is lost on the way
// back.
#pragma once

#include <string>
#include <string_view>

namespace zev::workbench {

// False with "line N holds ..." when the text holds segment markup.
bool CheckPreparedText(std::string_view text, std::string* error);

// False with "line N ..." unless the text reads back exactly as segments
// numbered from 1 that hold every byte, none of whose texts holds further
// segment markup.
bool CheckSegmentedText(std::string_view text, std::string* error);

// "line N" of the offset in the text, for messages.
std::string LineOf(std::string_view text, std::size_t offset);

}  // namespace zev::workbench
