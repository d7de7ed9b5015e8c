// Document bytes in the system's ANSI code page and the UTF-8 of the
// exchange formats (XLIFF, tab-separated files).
#pragma once

#include <string>
#include <string_view>

namespace zev::workbench {

// Name of a code page for the converter: "CP1252", "CP932", "UTF-8" (65001),
// "EUC-JP" (20932, 51932), "EUC-KR" (51949) ...
std::string CodePageCharset(int codePage);

// A code page given by number ("932"), as "CP932", or by name: "UTF-8",
// "Shift-JIS" (932), "EUC-JP" (20932), "EUC-KR" (51949). False with a
// message when it is none the converter knows.
bool ParseCodePage(const std::string& text, int* codePage, std::string* error);

// Where `bytes` first fail to decode in the code page: false with the
// offset and a message naming the byte; true when every byte is a character.
// Works in pieces, so a large text costs no second copy.
bool CheckCodePage(int codePage, std::string_view bytes, std::size_t* offset, std::string* error);

// False with a message naming the first offending byte or character when
// the text has no form in the other encoding.
bool CodePageToUtf8(int codePage, std::string_view bytes, std::string* utf8, std::string* error);
bool Utf8ToCodePage(int codePage, std::string_view utf8, std::string* bytes, std::string* error);

}  // namespace zev::workbench
