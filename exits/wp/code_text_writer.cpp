/*
 * Renders a WP document, as the reader passes it through WpSink, as bracketed code text. Document
 * characters go out as themselves or through the code-page table. Function codes become their
 * table names, hex dumps, colour values or position forms. Emit tracks the column and the last
 * byte, which the soft-space wrap needs. It also holds back any "[" of the document's own text
 * until the closing "]" shows whether the export would read it as a code; if so, that "[" goes out
 * in escaped form. Finish must come last, or held text is lost.
 */
#include "code_text_writer.h"
#include "zev/platform/text_case.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace zev::wp {
namespace {

// Longest bracketed text the export collects.
constexpr std::size_t kMaxBracket = 1023;
// Written in place of a document "[" whose bracketed text matches a code name.
constexpr const char* kEscapedBracket = "[XChar:0,91]";

// The formats append their own "]" after the name, so the name's own "]" and anything after it are
// cut.
std::string_view WithoutClosingBracket(std::string_view name) {
  std::size_t bracket = name.find(']');
  return bracket == std::string_view::npos ? name : name.substr(0, bracket);
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

CodeTextWriter::CodeTextWriter(TextOutput* out, const CodePageTable& table, bool positions)
    : out_(out), table_(table), positions_(positions) {}

void CodeTextWriter::DocumentHead(std::uint32_t documentOffset) {
  char line[64];
  // Offset 0 gives 0; otherwise the last byte before the text, so offset 100 gives 99.
  std::snprintf(line, sizeof line, "%.*s: 0,%lu]\n",
                static_cast<int>(WithoutClosingBracket(DocumentHeadEntry().name).size()),
                DocumentHeadEntry().name,
                static_cast<unsigned long>(documentOffset == 0 ? 0 : documentOffset - 1));
  Emit(line, false);
}

void CodeTextWriter::Finish() {
  Release();
}

void CodeTextWriter::Release() {
  if (!holding_) return;
  holding_ = false;
  // The held text is moved out and holding cleared before the write, so a writer that calls back
  // finds nothing held.
  std::string held = std::move(held_);
  held_.clear();
  out_->Write(held);
}

// While a "[" of the text is held, every byte goes through here: a "]"
// decides, a line end, another "[" or too long a text gives up, as the
// export's collection of a bracketed text would.
void CodeTextWriter::EmitHeld(char c, bool literal) {
  if (c == ']') {
    held_ += c;
    // The whole "[...]" is looked up; on a match its leading "[" is replaced so the export reads
    // the text literally.
    if (LookUpName(held_) != nullptr) held_.replace(0, 1, kEscapedBracket);
    Release();
    return;
  }
  // A line end, a new "[" or reaching kMaxBracket ends the hold unescaped. A new literal "["
  // starts a fresh hold at once.
  if (c == '\n' || c == '[' || held_.size() >= kMaxBracket) {
    Release();
    if (c == '[' && literal) {
      holding_ = true;
      held_ = "[";
      return;
    }
    out_->Write(std::string_view(&c, 1));
    return;
  }
  held_ += c;
}

void CodeTextWriter::Emit(std::string_view bytes, bool literal) {
  if (bytes.empty()) return;
  // Line length and last byte as the text will read, whatever is held.
  std::size_t newline = bytes.rfind('\n');
  // The column is taken from the incoming bytes, not from what is written, so the wrap sees the
  // text as it will read. With column_ 10, "abc" gives 13 and "x\nyz" gives 2.
  std::size_t column =
      newline == std::string_view::npos ? column_ + bytes.size() : bytes.size() - newline - 1;
  char last = bytes.back();
  // With nothing held and no literal "[", the bytes go out in one write.
  if (!holding_ && !(literal && std::memchr(bytes.data(), '[', bytes.size()) != nullptr)) {
    out_->Write(bytes);
  } else {
    for (char c : bytes) {
      if (holding_) {
        EmitHeld(c, literal);
      } else if (c == '[' && literal) {
        holding_ = true;
        held_ = "[";
      } else {
        out_->Write(std::string_view(&c, 1));
      }
    }
  }
  column_ = column;
  lastByte_ = last;
}

void CodeTextWriter::Text(std::string_view characters, std::uint32_t) {
  Emit(characters, true);
}

void CodeTextWriter::Character(WpCharacter character, const Unit&) {
  // A negative byte means the code page has no byte for the character, so it is written as a
  // character form with its set and number.
  int byte = table_.ByteOf(character);
  if (byte >= 0) {
    char c = static_cast<char>(byte);
    Emit(std::string_view(&c, 1), true);
    return;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%.*s:%d,%d]",
                static_cast<int>(WithoutClosingBracket(CharacterEntry().name).size()),
                CharacterEntry().name, character.set, character.number);
  Emit(text, false);
}

void CodeTextWriter::PositionForm(const char* name, std::uint32_t first, std::uint32_t last) {
  std::string_view n = WithoutClosingBracket(name);
  char text[96];
  std::snprintf(text, sizeof text, "%.*s: %lu,%lu]", static_cast<int>(n.size()), n.data(),
                static_cast<unsigned long>(positions_ ? first : 0),
                static_cast<unsigned long>(positions_ ? last : 0));
  Emit(text, false);
}

void CodeTextWriter::PositionForm(const char* name, const Unit& unit) {
  PositionForm(name, unit.first, unit.last());
}

void CodeTextWriter::Function(const Unit& unit, int next) {
  const std::uint8_t b = unit.code();
  if (const CodeEntry* entry = FindCode(b, unit.subgroup())) {
    Render(*entry, unit, next);
    return;
  }
  char text[96];
  // Codes without a table entry: below 0xD0 the code alone, 0xD0 to 0xEF with subgroup and
  // positions and a line end, and from 0xF0 with positions.
  if (b < 0xD0) {
    std::snprintf(text, sizeof text, "[SFUNC: %2.2x]", b);
  } else if (b < 0xF0) {
    std::snprintf(text, sizeof text, "[MFUNC (%2.2x,%2.2x): %lu,%lu]\n", b, unit.subgroup(),
                  static_cast<unsigned long>(positions_ ? unit.first : 0),
                  static_cast<unsigned long>(positions_ ? unit.last() : 0));
  } else {
    std::snprintf(text, sizeof text, "[FFUNC (%2.2x): %lu,%lu]", b,
                  static_cast<unsigned long>(positions_ ? unit.first : 0),
                  static_cast<unsigned long>(positions_ ? unit.last() : 0));
  }
  Emit(text, false);
}

void CodeTextWriter::Render(const CodeEntry& entry, const Unit& unit, int next) {
  switch (entry.renderer) {
    // These renderers write nothing through Function.
    case Renderer::kDropped:
    case Renderer::kRevision:
    case Renderer::kNote:
    case Renderer::kHeader:
      return;
    case Renderer::kName:
      // A soft space that would make its line longer than the wrap column
      // ends the line instead, unless another soft space follows, or the
      // line end would be taken back as part of what stands before it (the
      // line end after a code, a blank with a line end).
      if (unit.code() == 0x80 && column_ + 1 > kWrapColumn && next != 0x80 && lastByte_ != ' ' &&
          lastByte_ != ']' && lastByte_ != '\n') {
        Emit("\n", false);
        return;
      }
      Emit(entry.name, false);
      return;
    case Renderer::kPosition:
      PositionForm(entry.name, unit);
      return;
    case Renderer::kHex: {
      // Cut down to the non-deletable part: the head up to the size of the
      // non-deletable data (after the prefix identifiers when the flags
      // announce them), that data, the length and the group byte.
      const std::uint8_t* p = unit.bytes;
      std::size_t headEnd = 5;
      // With flag 0x80 in byte 4 the head grows past the prefix identifiers, if the unit is long
      // enough: p[5] = 2 gives headEnd 10.
      if (unit.size > 5 && (p[4] & 0x80) != 0 && 6 + 2 * std::size_t{p[5]} + 5 <= unit.size)
        headEnd = 6 + 2 * std::size_t{p[5]};
      std::string code(reinterpret_cast<const char*>(p), unit.size);
      if (headEnd + 5 <= unit.size) {
        // The data kept is clipped to what lies between the 2-byte length and the 3 trailing
        // bytes. Lengths are written low byte first: headEnd 5 and keep 4 give total 14, stored at
        // bytes 2 and 3 and again before the closing group byte p[0].
        std::size_t keep = std::min<std::size_t>(Get16(p + headEnd), unit.size - headEnd - 5);
        std::size_t total = headEnd + 2 + keep + 3;
        code.resize(headEnd + 2 + keep);
        code[headEnd] = static_cast<char>(keep & 0xFF);
        code[headEnd + 1] = static_cast<char>(keep >> 8);
        code[2] = static_cast<char>(total & 0xFF);
        code[3] = static_cast<char>(total >> 8);
        code += static_cast<char>(total & 0xFF);
        code += static_cast<char>(total >> 8);
        code += static_cast<char>(p[0]);
      }
      std::string text(WithoutClosingBracket(entry.name));
      text += ':';
      static const char kHex[] = "0123456789abcdef";
      // Each byte becomes two lower-case hex digits, high nibble first.
      for (unsigned char c : code) {
        text += kHex[c >> 4];
        text += kHex[c & 15];
      }
      text += ']';
      Emit(text, false);
      return;
    }
    case Renderer::kColour: {
      std::size_t at = 7;
      // The prefix identifiers move the colour start: p[5] = 1 gives 10. A component is read only
      // while three bytes still follow it; otherwise it stays 0.
      if (unit.size > 5 && (unit.bytes[4] & 0x80) != 0) at = 8 + 2 * unit.bytes[5];
      std::uint8_t rgb[3] = {0, 0, 0};
      for (int i = 0; i < 3; ++i)
        if (at + i + 3 <= unit.size) rgb[i] = unit.bytes[at + i];
      char text[48];
      std::snprintf(text, sizeof text, "%.*s:%02x%02x%02x]",
                    static_cast<int>(WithoutClosingBracket(entry.name).size()), entry.name, rgb[0],
                    rgb[1], rgb[2]);
      Emit(text, false);
      return;
    }
    case Renderer::kAttribute: {
      // The low five bits of the second byte choose the attribute; code 0xF2 writes its name in
      // upper case, all others in lower case.
      const char* name = AttributeName(unit.bytes[1] % 32);
      if (name == nullptr) return;  // the reader refuses these
      Emit(unit.code() == 0xF2 ? platform::AsciiUpper(std::string(name)) : Lower(name), false);
      return;
    }
    case Renderer::kCharacter:
      return;  // the reader hands characters on as such
    case Renderer::kFunctionCharacter: {
      // 0x81 stands for the hard space and any other code for the soft hyphen. Without a byte in
      // the code page, the entry's name is written.
      int byte = unit.code() == 0x81 ? table_.hardSpace() : table_.softHyphen();
      if (byte < 0) {
        Emit(entry.name, false);
      } else {
        char c = static_cast<char>(byte);
        Emit(std::string_view(&c, 1), true);
      }
      return;
    }
    case Renderer::kLike:
      // The entry renders as the code it names, in a one-byte unit at the same position. Next is
      // -1, so no soft-space look-ahead applies.
      if (const CodeEntry* like = FindCode(entry.like, 0))
        Render(*like, Unit{&entry.like, 1, unit.first}, -1);
      return;
    case Renderer::kLineEnd: {
      std::uint8_t s = unit.subgroup();
      // Subgroups 1 to 28 map to the single-byte code 0xD0 - s: 1 gives 0xCF and 28 gives 0xB4.
      // Others write nothing.
      if (s < 1 || s > 28) return;
      const std::uint8_t single = static_cast<std::uint8_t>(0xD0 - s);
      if (const CodeEntry* lineEnd = FindCode(single, 0))
        Render(*lineEnd, Unit{&single, 1, unit.first}, -1);
      return;
    }
  }
}

void CodeTextWriter::NoteBegin(const Unit& note, std::uint32_t last) {
  // The note's name comes from the 0xD7 code of its subgroup and follows the note-number entry,
  // with the note's first position and `last`.
  std::string name(WithoutClosingBracket(FindCode(0xD7, note.subgroup())->name));
  Emit(NoteNumberEntry().name, false);
  char text[96];
  std::snprintf(text, sizeof text, "%s : %lu,%lu]", name.c_str(),
                static_cast<unsigned long>(positions_ ? note.first : 0),
                static_cast<unsigned long>(positions_ ? last : 0));
  Emit(text, false);
}

void CodeTextWriter::NoteEnd(std::uint8_t subgroup) {
  Emit(NoteClosingName(subgroup), false);
}

void CodeTextWriter::HeaderBegin(const Unit& header) {
  PositionForm(FindCode(0xD6, header.subgroup())->name, header);
}

void CodeTextWriter::HeaderEnd(std::uint8_t subgroup) {
  std::string closing = HeaderClosingName(subgroup);
  // A header's closing form always ends its line.
  closing += '\n';
  Emit(closing, false);
}

}  // namespace zev::wp
