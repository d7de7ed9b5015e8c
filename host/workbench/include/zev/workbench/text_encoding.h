// Document bytes in the system's ANSI code page and the UTF-8 of the
// exchange formats (XLIFF, tab-separated files).
#pragma once

#include <string>
#include <string_view>

namespace zev::workbench {

// Name of a code page for the converter: "CP1252", "CP932" ...
std::string CodePageCharset(int codePage);

// False with a message naming the first offending byte or character when
// the text has no form in the other encoding.
bool CodePageToUtf8(int codePage, std::string_view bytes, std::string* utf8, std::string* error);
bool Utf8ToCodePage(int codePage, std::string_view utf8, std::string* bytes, std::string* error);

}  // namespace zev::workbench
