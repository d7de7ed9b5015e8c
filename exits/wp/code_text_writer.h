// The WP code text: every character of the document as itself (through the
// code-page character table) and every function code as its bracketed name,
// with the byte positions of the codes the export copies back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "wp_characters.h"
#include "wp_code_table.h"
#include "wp_reader.h"

namespace zev::wp {

// Where the rendered text goes.
class TextOutput {
 public:
  virtual ~TextOutput() = default;
  virtual void Write(std::string_view bytes) = 0;
};

class CodeTextWriter : public WpSink {
 public:
  // `positions` false writes 0 for every position (a stream in memory).
  CodeTextWriter(TextOutput* out, const CodePageTable& table, bool positions = true);

  // The first line: "[WPCDOCHEAD: 0,N]" with N the last byte before the text.
  void DocumentHead(std::uint32_t documentOffset);
  // Writes out what is still held back (at the end of the text).
  void Finish();

  void Text(std::string_view characters, std::uint32_t first) override;
  void Character(WpCharacter character, const Unit& unit) override;
  void Function(const Unit& unit, int next) override;
  void NoteBegin(const Unit& note, std::uint32_t last) override;
  void NoteEnd(std::uint8_t subgroup) override;
  void HeaderBegin(const Unit& header) override;
  void HeaderEnd(std::uint8_t subgroup) override;

  // The length of a soft-space line before a blank becomes a line end.
  static constexpr std::size_t kWrapColumn = 64;

 private:
  void Render(const CodeEntry& entry, const Unit& unit, int next);
  void PositionForm(const char* name, const Unit& unit);
  void PositionForm(const char* name, std::uint32_t first, std::uint32_t last);
  // Output of a code (`literal` false) or of the document's own characters.
  void Emit(std::string_view bytes, bool literal);
  void EmitHeld(char c, bool literal);
  void Release();

  TextOutput* out_;
  const CodePageTable& table_;
  bool positions_;
  std::size_t column_ = 0;  // characters since the last line end
  char lastByte_ = '\n';
  // A "[" of the document's text, held back with what follows it until it
  // is clear whether the export would read it as a code.
  std::string held_;
  bool holding_ = false;
};

}  // namespace zev::wp
