// DDS statements read over their continuation lines: a "+" at the end of a
// line continues the statement with the next line's first non-blank
// character at or after column 45, a "-" with column 45 of the next line,
// blanks included. Comment lines inside a statement are skipped.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "zev/exits/line_reader.h"
#include "zev/platform/code_page.h"

namespace zev::dds {

enum class LineType { Record = 1, Comment = 2, Other = 3, Positioned = 4 };

// Longest statement the reader joins: a continuation beyond it starts a
// statement of its own, so that a continuation that never ends costs no more
// than its lines.
inline constexpr std::size_t kStatementLimit = 32 * 1024;

struct Statement {
  std::string text;  // the joined statement with one line end
  LineType type = LineType::Other;
};

// A comment line: "*" in column 7, or "/*STD" (double-byte ANSI code page) or
// "/*IGC" (single-byte) at its start.
bool IsCommentLine(std::string_view line, bool doubleByteSystem);

// Whether the ANSI code page is a double-byte one (0x90 is a lead byte).
bool IsDoubleByteSystem(const platform::LeadByteTable& lead);

class StatementReader {
 public:
  StatementReader(std::FILE* in, const platform::LeadByteTable& lead);

  // The next statement; false at the end of the input.
  bool Next(Statement* statement);

  // Bytes of the input read so far.
  std::uint64_t position() const { return static_cast<std::uint64_t>(lines_.Tell()); }
  bool Seek(std::int64_t position) { return lines_.Seek(position); }

 private:
  // Appends a continuation line from column 45; true when the statement
  // goes on after it.
  bool Continue(std::string_view line, bool skipBlanks, Statement* statement);
  bool Unbalanced(std::string_view statement) const;

  exits::LineReader lines_;
  const platform::LeadByteTable& lead_;
  bool doubleByte_;
  std::string line_;
};

}  // namespace zev::dds
