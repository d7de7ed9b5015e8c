// Key-line message files: lines that start with a short key ("FL: ",
// "EML:" ...), where the value of an opening key goes on over lines indented
// by four blanks until a closing key.
#pragma once

#include <cstdio>
#include <string_view>

#include "zev/zev_api.h"

namespace zev::msgcat {

enum class KeyLine { Comment, Empty, OpeningKey, ClosingKey, Other };

// Class of a line whose trailing whitespace has been removed.
KeyLine ClassifyKeyLine(std::string_view line);

// Import: the continuation lines lose their four-blank indentation, every
// line its trailing whitespace; each line ends in one line feed.
void ImportKeyLines(std::FILE* in, std::FILE* out, ZEVHWND progressWindow);

// Export: the indentation is put back. False on a read error.
bool ExportKeyLines(std::FILE* in, std::FILE* out);

}  // namespace zev::msgcat
