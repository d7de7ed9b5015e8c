// WordPerfect characters and the bytes that stand for them: the low character
// table of the text stream (bytes 0x00-0x20) and the code-page character
// tables (bytes 0x80-0xFE of the system's OEM code page). Import and export
// use the same tables.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace zev::wp {

// A WordPerfect character: its number within its character set.
struct WpCharacter {
  std::uint8_t number = 0;
  std::uint8_t set = 0;
  bool operator==(const WpCharacter&) const = default;
};

// The character a byte 0x00-0x20 of the text stream stands for.
WpCharacter LowCharacter(std::uint8_t byte);
// The byte 0x00-0x20 that stands for a character, or -1.
int LowByteOf(WpCharacter character);

// One entry of a code-page character table, as the tables are laid out.
struct CodePageEntry {
  std::uint8_t number;
  std::uint8_t set;
  std::uint8_t byte;
};

// The character a code page's bytes 0x80-0xFE stand for. A byte with no
// counterpart stands for a blank (set 0, 0x20).
class CodePageTable {
 public:
  // The table of OEM code page 437, 813 or 869, else the one of 850.
  static const CodePageTable& ForOemCodePage(int codePage);
  // The table of the process's OEM code page, as a pass chooses it.
  static const CodePageTable& Current();

  int codePage() const { return codePage_; }
  std::span<const CodePageEntry, 127> entries() const { return entries_; }
  // The character of a byte 0x80-0xFE (a blank for any other byte).
  WpCharacter CharacterOf(std::uint8_t byte) const;
  // The byte that stands for a character, or -1. Bytes without a counterpart
  // stand for no character, so that a blank never turns into one of them.
  int ByteOf(WpCharacter character) const { return bytes_[Key(character)]; }
  // The code page's no-break space and soft hyphen, which stand for the hard
  // space and the soft hyphen of the text stream; -1 when it has none.
  int hardSpace() const { return hardSpace_; }
  int softHyphen() const { return softHyphen_; }

  CodePageTable(int codePage, std::span<const CodePageEntry, 127> entries, int hardSpace,
                int softHyphen);

 private:
  static std::size_t Key(WpCharacter c) { return c.set * 256u + c.number; }
  int codePage_;
  std::span<const CodePageEntry, 127> entries_;
  int hardSpace_;
  int softHyphen_;
  std::array<std::int16_t, 256 * 256> bytes_;
};

}  // namespace zev::wp
