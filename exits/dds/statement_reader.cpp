/*
 * Reads DDS source as whole statements. Next returns each comment line alone. Other lines are
 * joined with following non-comment lines from column 45, while a line ends in '+' or '-' or
 * leaves a quote or COLHDG( open, in which case the next line's columns 7 to 44 must be blank.
 * Joining stops at kStatementLimit, and the joined text gets one line end and a type from its
 * columns. Unbalanced steps over lead-byte pairs, so a second byte is never taken for a quote or
 * parenthesis.
 */
#include "statement_reader.h"

#include "dds_text.h"

namespace zev::dds {

namespace {

// A 1-based column; the code uses kKeywordColumn - 1 as the byte offset.
constexpr std::size_t kKeywordColumn = 45;  // where keywords and continuations start
constexpr std::string_view kColhdg = "COLHDG(";

LineType TypeOf(std::string_view text) {
  // 'R' in column 17 makes a record line; this is tested before positions, so a record line with
  // columns 42 to 44 filled is still a record. Non-blank columns 42 to 44 make a positioned line
  // unless columns 9 to 11 read "*DS".
  if (text.size() > 16 && Column(text, 17) == 'R') return LineType::Record;
  if (text.size() > 41 && !ColumnsBlank(text, 42, 44) &&
      !(Column(text, 9) == '*' && Column(text, 10) == 'D' && Column(text, 11) == 'S'))
    return LineType::Positioned;
  return LineType::Other;
}

}  // namespace

bool IsCommentLine(std::string_view line, bool doubleByteSystem) {
  if (Column(line, 7) == '*') return true;
  return line.starts_with(doubleByteSystem ? "/*STD" : "/*IGC");
}

bool IsDoubleByteSystem(const platform::LeadByteTable& lead) {
  return lead(0x90);
}

StatementReader::StatementReader(std::FILE* in, const platform::LeadByteTable& lead)
    : lines_(in), lead_(lead), doubleByte_(IsDoubleByteSystem(lead)) {}

// With `skipBlanks` ('+'), copying starts at the first non-blank at or after column 45; without
// it, it starts at column 45 exactly. A line shorter than 45 adds nothing, and trailing blanks are
// trimmed only from the appended part.
bool StatementReader::Continue(std::string_view line, bool skipBlanks, Statement* statement) {
  std::size_t start = kKeywordColumn - 1;
  if (skipBlanks)
    while (start < line.size() && line[start] == ' ') ++start;
  std::size_t keep = statement->text.size();
  if (start < line.size()) statement->text.append(line, start);
  TrimRight(&statement->text, keep);
  return statement->text.size() > keep;
}

bool StatementReader::Unbalanced(std::string_view text) const {
  bool quoted = false;
  bool colhdg = false;
  // Quotes toggle; outside quotes, "COLHDG(" opens and ")" closes. For "COLHDG('Cust' 'Name'" the
  // quotes pair up, but COLHDG stays open, so the statement is unbalanced.
  for (std::size_t i = kKeywordColumn - 1; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (lead_(c) && i + 1 < text.size()) {
      ++i;
    } else if (c == '\'') {
      quoted = !quoted;
    } else if (!quoted) {
      if (c == ')' && colhdg)
        colhdg = false;
      else if (c == 'C' && text.compare(i, kColhdg.size(), kColhdg) == 0)
        colhdg = true;
    }
  }
  return quoted || colhdg;
}

bool StatementReader::Next(Statement* statement) {
  statement->text.clear();
  // At the end of the input the statement is left empty.
  if (!lines_.Next(&line_)) return false;
  std::string& text = statement->text;
  if (IsCommentLine(line_, doubleByte_)) {
    text = line_;
    TrimRight(&text, 0);
    text += '\n';
    statement->type = LineType::Comment;
    return true;
  }
  text = line_;
  TrimRight(&text, 0);
  for (;;) {
    // "+" or "-" at the end continues the statement.
    bool skipBlanks = false;
    // The sign is removed before joining; '+' skips the next line's leading blanks, while '-'
    // keeps them from column 45.
    bool goesOn = !text.empty() && (text.back() == '+' || text.back() == '-');
    if (goesOn) {
      skipBlanks = text.back() == '+';
      text.pop_back();
    } else if (Unbalanced(text)) {
      // A quote or a COLHDG left open goes on with a following line that
      // has only a keyword area, as after a "+".
      std::int64_t back = lines_.Tell();
      bool found = false;
      while (lines_.Next(&line_)) {
        if (IsCommentLine(line_, doubleByte_)) continue;
        std::size_t size = line_.size();
        while (size > 0 && (line_[size - 1] == '\n' || line_[size - 1] == '\r')) --size;
        found = size >= kKeywordColumn && ColumnsBlank(line_, 7, 44);
        break;
      }
      if (!found || text.size() >= kStatementLimit) {
        lines_.Seek(back);
        break;
      }
      // A blank joins the open text to the continuation; the loop then checks the new end again,
      // since it may carry a sign or still be open.
      text += ' ';
      Continue(line_, true, statement);
      continue;
    }
    // Past kStatementLimit, a '+' or '-' no longer joins, and the next line starts a statement of
    // its own.
    if (!goesOn || text.size() >= kStatementLimit) break;
    // The next line that is not a comment.
    bool more = false;
    while ((more = lines_.Next(&line_)))
      if (!IsCommentLine(line_, doubleByte_)) break;
    // When the input ends after a sign, the statement ends there with the sign already removed.
    if (!more) break;
    Continue(line_, skipBlanks, statement);
  }
  text += '\n';
  statement->type = TypeOf(text.substr(0, text.size() - 1));
  return true;
}

}  // namespace zev::dds
