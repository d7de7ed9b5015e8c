/*
 * Splits a results file into lines through a fixed buffer and picks out the fields of finding and
 * summary lines. ResultsLineReader refills from UtlRead only when the buffer runs dry, so one
 * line, or one CR LF pair, may span two reads. A read error ends the file and is reported through
 * failed(). Fields splits a line on runs of blanks and tabs, and Number turns a field's leading
 * digits into a value capped to the width that ParseFindingLine or SummaryClarity stores it in.
 */
#include "results_file.h"

namespace zev::plainwise {
namespace {

// Ends the file wherever it appears, even in the middle of a line.
constexpr char kCtrlZ = '\x1A';

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Fields separated by one or more blanks.
class Fields {
 public:
  explicit Fields(std::string_view line) : line_(line) {}
  std::string_view Next() {
    while (pos_ < line_.size() && IsBlank(line_[pos_])) ++pos_;
    std::size_t start = pos_;
    while (pos_ < line_.size() && !IsBlank(line_[pos_])) ++pos_;
    // Past the last field this gives an empty view, which Number reads as 0.
    return line_.substr(start, pos_ - start);
  }
  // After a Next, this is the index right after the field just read, where the blanks before the
  // next field begin.
  std::size_t position() const { return pos_; }

 private:
  std::string_view line_;
  std::size_t pos_ = 0;
};

// A numeric field: its leading run of decimal digits (0 without one), held
// at `limit`.
uint32_t Number(std::string_view field, uint32_t limit) {
  uint64_t value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // Capping at each digit keeps the 64-bit value from overflowing. With limit 65535, "70000"
    // reaches 70000 and gives 65535.
    if (value > limit) return limit;
  }
  return static_cast<uint32_t>(value);
}

}  // namespace

// Once the end is reached, no further read is tried. A zero-byte read marks the end.
bool ResultsLineReader::Fill() {
  if (end_) return false;
  uint32_t done = 0;
  if (UtlRead(file_, buffer_, sizeof buffer_, &done, ZEV_REPORT) != ZEV_NO_ERROR) {
    failed_ = true;
    end_ = true;
    return false;
  }
  size_ = done;
  pos_ = 0;
  if (done == 0) end_ = true;
  return done > 0;
}

bool ResultsLineReader::Next(ResultsLine* line) {
  line->text.clear();
  line->end.clear();
  bool any = false;
  for (;;) {
    // A last line cut off by the end of the file still counts if it had any byte. An empty tail
    // gives false.
    if (pos_ == size_ && !Fill()) return any;
    char c = buffer_[pos_];
    if (c == kCtrlZ) {
      end_ = true;
      // Shrinking size_ to the Ctrl-Z keeps later calls from reading past it, since end_ blocks
      // any refill.
      size_ = pos_;
      return any;
    }
    ++pos_;
    any = true;
    if (c == '\n') {
      line->end = "\n";
      return true;
    }
    if (c == '\r') {
      line->end = "\r";
      // A CR at the end of the buffer looks into the next read for its LF, so a CR LF split across
      // reads is still one line end.
      if ((pos_ < size_ || Fill()) && buffer_[pos_] == '\n') {
        ++pos_;
        line->end = "\r\n";
      }
      return true;
    }
    // Bytes past kMaxResultsLine are still consumed, so the next line starts in the right place.
    if (line->text.size() < kMaxResultsLine) line->text += c;
  }
}

FindingFields ParseFindingLine(std::string_view line) {
  FindingFields f;
  Fields fields(line);
  // Fields 3, 5 and 6 are skipped. The message, field 9, starts where the show field, field 8,
  // ended.
  f.segment = Number(fields.Next(), 0xFFFFFFFFu);
  f.start = static_cast<uint16_t>(Number(fields.Next(), 0xFFFF));
  fields.Next();
  f.ruleId = std::string(fields.Next());
  fields.Next();
  fields.Next();
  f.extent = static_cast<uint16_t>(Number(fields.Next(), 0xFFFF));
  f.show = Number(fields.Next(), 0xFFFFFFFFu);
  f.message = fields.position();
  return f;
}

uint16_t SummaryClarity(std::string_view line) {
  Fields fields(line);
  std::string_view word = fields.Next();
  if (!word.empty() && word.front() == '*') return 0;
  // Skips fields 2 to 5, so the sixth field is read.
  for (int i = 0; i < 4; ++i) fields.Next();
  return static_cast<uint16_t>(Number(fields.Next(), 0xFFFF));
}

}  // namespace zev::plainwise
