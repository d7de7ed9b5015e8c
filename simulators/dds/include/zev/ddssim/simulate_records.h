// Simulating the records of a tagged DDS source file into a screen image
// file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "zev/exits/line_reader.h"
#include "zev/platform/code_page.h"

namespace zev::ddssim {

// The segments of a tagged DDS source, one unit each: the text from behind a
// start tag (":qff n=1.", ":qfn n=2." in any letter case) to the next end tag
// (":eqff.", ":eqfn."), with line ends, tabs and carriage returns made
// blanks. Units are numbered from 1; each knows the line it began in.
class SegmentUnits {
 public:
  explicit SegmentUnits(std::FILE* file,
                        const platform::LeadByteTable& lead = platform::AnsiLeadBytes())
      : lines_(file), lead_(lead) {}

  // The next unit; false at the end of the file.
  bool Next(std::string* unit);
  std::uint32_t Index() const { return index_; }
  std::uint32_t Line() const { return unitLine_; }

 private:
  exits::LineReader lines_;
  const platform::LeadByteTable& lead_;
  std::string line_;
  std::size_t at_ = 0;
  bool haveLine_ = false;
  std::uint32_t lineNumber_ = 0;
  std::uint32_t unitLine_ = 0;
  std::uint32_t index_ = 0;
};

struct RecordOptions {
  std::function<bool(std::string_view name)> wanted;  // the record filter; all when empty
  bool quotes = false;
  std::function<void()> recordWritten;  // after each record (progress)
};

struct RecordResult {
  bool written = true;   // false when the screen image could not be written
  int records = 0;       // records written
  bool complete = true;  // false when memory ran out and the rest was not simulated
};

// Writes every wanted record of `in` to `out`; a file without records gets
// the block that says so, without a marker line. When memory runs out the
// rest of the file is not simulated, and the console says so.
RecordResult SimulateRecords(std::FILE* in, std::FILE* out, const RecordOptions& options,
                             const platform::LeadByteTable& lead = platform::AnsiLeadBytes());

}  // namespace zev::ddssim
