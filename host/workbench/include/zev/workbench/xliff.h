// XLIFF 1.2 documents: one <file> with trans-units whose source and target
// hold text and <ph> codes. Texts here are UTF-8.
//
// Documents are written and read one unit at a time, so that memory follows
// the unit, not the document. The reader loads no DTD, nothing from the
// network and no external entity: an entity defined in the document's own
// DTD is expanded, any other entity is an error, never text left out.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zev::platform {
class InputFile;
}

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
  bool hasSource = false;
  std::optional<std::vector<XliffPiece>> target;
  std::string state;  // the target's state attribute
  bool translate = true;
  std::vector<std::string> notes;
  std::optional<int> maxWidth;  // bytes the text may take (maxwidth, size-unit "byte")
  long line = 0;                // where the unit starts in the file read
};

// The attributes of the document's <file>.
struct XliffHeader {
  std::string original;
  std::string sourceLanguage;
  std::string targetLanguage;
  std::string datatype;
};

struct XliffFile {
  XliffHeader header;
  std::vector<XliffUnit> units;
};

// Writes a document unit by unit (UTF-8, indented, every text kept byte for
// byte) to `sink`, which returns false when it cannot take the bytes.
class XliffWriter {
 public:
  using Sink = std::function<bool(std::string_view bytes)>;
  XliffWriter(const XliffHeader& header, Sink sink);
  ~XliffWriter();
  XliffWriter(const XliffWriter&) = delete;
  XliffWriter& operator=(const XliffWriter&) = delete;
  bool Write(const XliffUnit& unit);
  // Ends the document; false when the sink failed on the way.
  bool Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

std::string FormatXliff(const XliffFile& file);

// Reads a document one unit at a time from an opened input.
class XliffReader {
 public:
  explicit XliffReader(platform::InputFile& input);
  ~XliffReader();
  XliffReader(const XliffReader&) = delete;
  XliffReader& operator=(const XliffReader&) = delete;

  // Reads up to the start of the document's <file>: false with error() when
  // the input is not well-formed, is no XLIFF 1.2 or has no <file>.
  bool ReadHeader();
  const XliffHeader& header() const;
  // The next trans-unit; false at the end of the document, or with error()
  // set when it is not well-formed, holds more than one <file> or a unit
  // that cannot be read.
  bool Next(XliffUnit* unit);
  // The reason, with the input's name and the line.
  const std::string& error() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Reads a whole document (for small files and tests); false with the reason.
bool ParseXliff(const std::string& path, XliffFile* file, std::string* error);

}  // namespace zev::workbench
