// Reading a results file: its lines, the fields of a finding line and the
// clarity of a summary line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zev/zevdll.h"

namespace zev::plainwise {

// Longest line kept; the rest of a longer line is dropped.
inline constexpr std::size_t kMaxResultsLine = 1023;

struct ResultsLine {
  std::string text;  // without its line end, at most kMaxResultsLine bytes
  std::string end;   // "\r\n", "\r", "\n", or empty for a last line without one
};

// Reads the lines of an open file through an 8192-byte buffer. Lines end
// with CR LF, a lone CR or a lone LF; a Ctrl-Z ends the file.
class ResultsLineReader {
 public:
  explicit ResultsLineReader(ZEVHFILE file) : file_(file) {}
  // The next line; false at the end of the file or on a read error.
  bool Next(ResultsLine* line);
  bool failed() const { return failed_; }

 private:
  bool Fill();

  ZEVHFILE file_;
  char buffer_[8192];
  std::size_t size_ = 0, pos_ = 0;
  bool end_ = false, failed_ = false;
};

// The fields of a finding line (a line that begins with a blank).
struct FindingFields {
  uint32_t segment = 0;
  uint16_t start = 0;
  uint16_t extent = 0;
  std::string ruleId;
  uint32_t show = 0;
  std::size_t message = 0;  // where field 9 starts in the line: right after the show field
};
FindingFields ParseFindingLine(std::string_view line);

// The clarity of a summary line: its sixth field, or 0 when its first word
// begins with "*" (a file saved by the style editor).
uint16_t SummaryClarity(std::string_view line);

}  // namespace zev::plainwise
