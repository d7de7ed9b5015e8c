#include "zev/workbench/tsv.h"

namespace zev::workbench {

bool UnescapeTsvField(const std::string& field, std::string* out) {
  out->clear();
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      *out += field[i];
      continue;
    }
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
  std::string out = "# segment\tsource\ttarget\n";
  for (const TsvRow& r : rows)
    out += r.id + "\t" + EscapeTsvField(r.source) + "\t" + EscapeTsvField(r.target) + "\n";
  return out;
}

bool ParseTsv(const std::string& text, std::vector<TsvRow>* rows, std::string* error) {
  std::vector<TsvRow> result;
  std::size_t pos = 0, lineNumber = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
      fields.push_back(line.substr(from, tab - from));
    fields.push_back(line.substr(from));
    if (fields.size() < 2 || fields.size() > 3) {
      *error = "line " + std::to_string(lineNumber) +
               ": expected \"segment<TAB>target\" or \"segment<TAB>source<TAB>target\"";
      return false;
    }
    TsvRow row;
    row.id = fields[0];
    row.line = lineNumber;
    if ((fields.size() == 3 && !UnescapeTsvField(fields[1], &row.source)) ||
        !UnescapeTsvField(fields.back(), &row.target)) {
      *error = "line " + std::to_string(lineNumber) + ": a backslash must be \\t, \\n, \\r or \\\\";
      return false;
    }
    result.push_back(std::move(row));
  }
  *rows = std::move(result);
  return true;
}

}  // namespace zev::workbench
