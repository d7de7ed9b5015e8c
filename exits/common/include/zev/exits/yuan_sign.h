// The yuan sign of the simplified-Chinese code sets: the single byte 0x80 on
// the platform, written "&YUAN." (any letter case) where the workbench must
// not see that byte.
#pragma once

#include <string>

#include "zev/platform/code_page.h"

namespace zev::exits {

inline constexpr char kYuanSign = '\x80';

// Every "&YUAN." in any letter case becomes the byte 0x80. The number of
// replacements.
std::size_t RestoreYuanSign(std::string* line);

// Every byte 0x80 that is not the second byte of a double-byte character
// becomes "&yuan.".
void WriteYuanPlaceholders(std::string* text, const platform::LeadByteTable& lead);

}  // namespace zev::exits
