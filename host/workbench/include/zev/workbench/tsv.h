// Tab-separated translation lists: one line per segment, "number<TAB>source
// <TAB>target" as extracted, or "number<TAB>target"; tabs, line ends and
// backslashes inside a field are written \t, \n, \r and \\. Lines starting
// with "#" are comments. Texts are UTF-8.
#pragma once

#include <string>
#include <vector>

namespace zev::platform {
class InputFile;
}

namespace zev::workbench {

struct TsvRow {
  std::string id;
  std::string source;
  std::string target;
  bool hasSource = false;  // a line of three fields
  std::size_t line = 0;
};

std::string EscapeTsvField(const std::string& text);
// False when a backslash is not one of the four escapes.
bool UnescapeTsvField(const std::string& field, std::string* out);
std::string FormatTsv(const std::vector<TsvRow>& rows);
// False with a message naming the line on a line of one field or a bad escape.
bool ParseTsv(const std::string& text, std::vector<TsvRow>* rows, std::string* error);

// One line (without its line end): false with the message when it is not a
// row; `*isRow` false for a comment or an empty line.
bool ParseTsvLine(std::string line, std::size_t lineNumber, TsvRow* row, bool* isRow,
                  std::string* error);

// Reads a list one row at a time from an opened input.
class TsvReader {
 public:
  explicit TsvReader(platform::InputFile& input) : input_(input) {}
  // The next row; false at the end, or with error() set.
  bool Next(TsvRow* row);
  const std::string& error() const { return error_; }

 private:
  bool NextLine(std::string* line);
  platform::InputFile& input_;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool ended_ = false;
  std::size_t lineNumber_ = 0;
  std::string error_;
};

}  // namespace zev::workbench
