/*
 * Reads and writes translations as tab-separated lines of segment number, source and target. Tab,
 * newline, carriage return and backslash are escaped, so any text fits in one field. ParseTsv
 * takes a whole string, and TsvReader reads the same lines from a file in chunks. Both pass each
 * line to ParseTsvLine, which skips blank lines and lines starting with "#".
 */
#include "zev/workbench/tsv.h"

#include "zev/platform/input_file.h"

namespace zev::workbench {

bool UnescapeTsvField(const std::string& field, std::string* out) {
  out->clear();
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      *out += field[i];
      continue;
    }
    // A backslash at the end of the field, or before any other letter, makes the field invalid:
    // "a\tb" unescapes to a, tab, b, while "a\x" fails.
    if (++i == field.size()) return false;
    switch (field[i]) {
      case 't':
        *out += '\t';
        break;
      case 'n':
        *out += '\n';
        break;
      case 'r':
        *out += '\r';
        break;
      case '\\':
        *out += '\\';
        break;
      default:
        return false;
    }
  }
  return true;
}

std::string EscapeTsvField(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string FormatTsv(const std::vector<TsvRow>& rows) {
  // The header line starts with "#", so reading the file back skips it.
  std::string out = "# segment\tsource\ttarget\n";
  for (const TsvRow& r : rows)
    out += r.id + "\t" + EscapeTsvField(r.source) + "\t" + EscapeTsvField(r.target) + "\n";
  return out;
}

bool ParseTsvLine(std::string line, std::size_t lineNumber, TsvRow* row, bool* isRow,
                  std::string* error) {
  *isRow = false;
  // Only one trailing CR is removed, so CRLF files read like LF files.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty() || line[0] == '#') return true;
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
    fields.push_back(line.substr(from, tab - from));
  fields.push_back(line.substr(from));
  // Two fields are number and target; three are number, source and target. The number is not
  // checked here.
  if (fields.size() < 2 || fields.size() > 3) {
    *error = "line " + std::to_string(lineNumber) +
             ": expected \"segment<TAB>target\" or \"segment<TAB>source<TAB>target\"";
    return false;
  }
  *row = TsvRow();
  row->id = fields[0];
  row->line = lineNumber;
  row->hasSource = fields.size() == 3;
  if ((fields.size() == 3 && !UnescapeTsvField(fields[1], &row->source)) ||
      !UnescapeTsvField(fields.back(), &row->target)) {
    *error = "line " + std::to_string(lineNumber) + ": a backslash must be \\t, \\n, \\r or \\\\";
    return false;
  }
  *isRow = true;
  return true;
}

bool ParseTsv(const std::string& text, std::vector<TsvRow>* rows, std::string* error) {
  std::vector<TsvRow> result;
  std::size_t pos = 0, lineNumber = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    TsvRow row;
    bool isRow = false;
    // Line numbers count every line, including comment and blank lines.
    if (!ParseTsvLine(text.substr(pos, end - pos), ++lineNumber, &row, &isRow, error)) return false;
    if (isRow) result.push_back(std::move(row));
    // A text ending in a newline has no empty last line, because pos then passes the end.
    pos = end + 1;
  }
  *rows = std::move(result);
  return true;
}

bool TsvReader::NextLine(std::string* line) {
  for (;;) {
    std::size_t end = buffer_.find('\n', pos_);
    if (end != std::string::npos) {
      line->assign(buffer_, pos_, end - pos_);
      pos_ = end + 1;
      return true;
    }
    if (ended_) {
      if (pos_ >= buffer_.size()) return false;
      line->assign(buffer_, pos_, std::string::npos);
      pos_ = buffer_.size();
      return true;
    }
    // Consumed lines are dropped before each read, so the buffer holds only an unfinished line
    // plus the new chunk.
    buffer_.erase(0, pos_);
    pos_ = 0;
    char piece[65536];
    long n = input_.Read(piece, sizeof piece);
    if (n < 0) {
      error_ = input_.error().message();
      return false;
    }
    // A read of 0 bytes marks the end; the last line may lack a newline.
    if (n == 0) ended_ = true;
    buffer_.append(piece, static_cast<std::size_t>(n));
  }
}

bool TsvReader::Next(TsvRow* row) {
  // An error is sticky: once it is set, Next returns false.
  if (!error_.empty()) return false;
  std::string line;
  while (NextLine(&line)) {
    bool isRow = false;
    std::string why;
    if (!ParseTsvLine(std::move(line), ++lineNumber_, row, &isRow, &why)) {
      error_ = input_.name() + ": " + why;
      return false;
    }
    if (isRow) return true;
  }
  return false;
}

}  // namespace zev::workbench
