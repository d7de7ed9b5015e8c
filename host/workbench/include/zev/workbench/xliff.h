// XLIFF 1.2 documents: one <file> with trans-units whose source and target
// hold text and <ph> codes. Texts here are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zev::workbench {

struct XliffPiece {
  bool code = false;
  std::string id;    // codes: the id that ties a target code to its source code
  std::string text;  // text, or the code's content
  bool operator==(const XliffPiece&) const = default;
};

struct XliffUnit {
  std::string id;
  std::vector<XliffPiece> source;
  std::optional<std::vector<XliffPiece>> target;
  std::string state;  // the target's state attribute
  bool translate = true;
  std::vector<std::string> notes;
};

struct XliffFile {
  std::string original;
  std::string sourceLanguage;
  std::string targetLanguage;
  std::string datatype;
  std::vector<XliffUnit> units;
};

// Serialises the document (UTF-8, indented, every text kept byte for byte).
std::string FormatXliff(const XliffFile& file);

// Reads a document; false with the parser's message (and line) when it is
// not well-formed, is no XLIFF or holds more than one <file>.
bool ParseXliff(const std::string& path, XliffFile* file, std::string* error);

}  // namespace zev::workbench
