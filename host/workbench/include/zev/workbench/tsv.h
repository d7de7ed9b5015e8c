// Tab-separated translation lists: one line per segment, "number<TAB>source
// <TAB>target" as extracted, or "number<TAB>target"; tabs, line ends and
// backslashes inside a field are written \t, \n, \r and \\. Lines starting
// with "#" are comments. Texts are UTF-8.
#pragma once

#include <string>
#include <vector>

namespace zev::workbench {

struct TsvRow {
  std::string id;
  std::string source;
  std::string target;
  std::size_t line = 0;
};

std::string EscapeTsvField(const std::string& text);
// False when a backslash is not one of the four escapes.
bool UnescapeTsvField(const std::string& field, std::string* out);
std::string FormatTsv(const std::vector<TsvRow>& rows);
// False with a message naming the line on a line of one field or a bad escape.
bool ParseTsv(const std::string& text, std::vector<TsvRow>* rows, std::string* error);

}  // namespace zev::workbench
