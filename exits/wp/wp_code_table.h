// The WP code table: every WordPerfect function code the exit knows, with the
// bracketed name it takes in the WP code text, how the import renders it and
// how the export writes it back. One table serves both directions.
#pragma once

#include <cstdint>
#include <string_view>

namespace zev::wp {

// The form a code takes in the WP code text.
enum class Renderer : std::uint8_t {
  kDropped,            // nothing
  kName,               // the name as stored
  kPosition,           // "[Name: first,last]"
  kHex,                // "[Name:" and the bytes of the code cut to its non-deletable part
  kColour,             // "[Color:rrggbb]"
  kAttribute,          // the attribute's name, upper case on, lower case off
  kCharacter,          // a code-page byte, else "[XChar:set,number]"
  kFunctionCharacter,  // the code page's no-break space (0x81) or soft hyphen (0x82, 0x83)
  kLike,               // as the single-byte code `like`
  kLineEnd,            // 0xD0 subgroup s as the single-byte code 0xD0 - s
  kNote,               // "[FtN#][Footnote : first,last]" text "[/Footnote]"
  kHeader,             // "[Header A: first,last]" text "[/Header A]" line end
  kRevision,           // handled by the reader
};

// What the export writes for a bracketed name read back.
enum class Writer : std::uint8_t {
  kNone,
  kByte,            // the entry's code byte
  kHardReturn,      // 0xCC
  kParagraph,       // 0xCC times the number after ":"
  kTab,             // a 10-byte tab code
  kHidden,          // a 10-byte hidden-text code
  kAttribute,       // F2/F3 attribute F2/F3
  kCharacter,       // F0 number set F0
  kColour,          // a 13-byte colour code
  kHex,             // the bytes given in hex
  kSingleFunction,  // the byte given in hex
  kCopy,            // the source document's bytes from first to last
  kPrefix,          // the source document's header, index and packets
  kNote,            // the code from the source, its text into its packet
};

struct CodeEntry {
  const char* name;       // as written, some with a line end; "" for nameless entries
  std::uint8_t code;      // 0: found only by name
  std::uint8_t subgroup;  // for multi-byte codes
  Renderer renderer;
  Writer writer;
  std::uint8_t attribute = 0xFF;  // the attribute number of the attribute names
  std::uint8_t like = 0;          // kLike: the code rendered in its place
  // Leading characters of the name that identify it when read back.
  std::size_t matchLength() const;
  std::string_view nameText() const { return name; }
};

// The entry of a code as read from a document (subgroup 0 for single-byte
// codes and 0xF0-0xFE), or null when the table has none.
const CodeEntry* FindCode(std::uint8_t code, std::uint8_t subgroup);

// The entry a bracketed text from "[" through "]" names, as the export reads
// it back: the text is cut at its first ":" when it is 20 characters or
// longer, and matches an entry whose name agrees with it, without regard to
// case, over the shorter of the two match lengths. Null for a text that names
// no code.
const CodeEntry* LookUpName(std::string_view bracketed);

// The attribute names by attribute number (0-17), as "[Bold]".
inline constexpr int kAttributeCount = 18;
const char* AttributeName(int number);

// Whether a line end that directly follows the code read back is dropped:
// after every matched code but the attribute names other than "[Blink]" and
// "[Reverse]".
bool DropsFollowingLineEnd(const CodeEntry& entry);

// Entries the passes refer to by name.
const CodeEntry& DocumentHeadEntry();  // "[WPCDOCHEAD]"
const CodeEntry& ThirdPartyEntry();    // "[ThPty]"
const CodeEntry& ContinuationEntry();  // "[Cont]"
const CodeEntry& NoteNumberEntry();    // "[FtN#]"
const CodeEntry& ColourEntry();        // "[Color]"
const CodeEntry& CharacterEntry();     // "[XChar]"
// The closing names of the notes (D7 01, D7 03) and of the headers, footers
// and watermarks by subgroup 0-5.
const char* NoteClosingName(std::uint8_t noteSubgroup);
const char* HeaderClosingName(std::uint8_t headerSubgroup);

// Every entry, for tests and for the markup table's check.
struct CodeTableView {
  const CodeEntry* entries;
  std::size_t size;
};
CodeTableView AllCodes();

}  // namespace zev::wp
