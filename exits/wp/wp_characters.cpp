/*
 * Maps WordPerfect characters to and from bytes in two ranges: a fixed table for text-stream bytes
 * 0x00-0x20, searched linearly for the reverse direction, and one table per code page for bytes
 * 0x80-0xFE. Each CodePageTable reads its entry span for the forward lookup and builds a dense
 * reverse array once, at construction. Four such tables are built together on first use and chosen
 * by OEM code page.
 */
#include "wp_characters.h"

#include "code_page_tables.inc"
#include "zev/platform/code_page.h"

namespace zev::wp {
namespace {

// Byte, set, number of the characters 0x00-0x20 in the text stream.
constexpr std::uint8_t kLow[33][2] = {{0, 0},  {1, 35}, {1, 34}, {1, 37}, {1, 36}, {1, 31}, {1, 30},
                                      {1, 27}, {1, 33}, {1, 29}, {1, 77}, {1, 76}, {1, 39}, {1, 38},
                                      {1, 45}, {1, 41}, {1, 40}, {1, 47}, {1, 43}, {1, 49}, {1, 57},
                                      {1, 56}, {1, 81}, {1, 80}, {1, 83}, {1, 82}, {1, 63}, {1, 62},
                                      {1, 71}, {1, 70}, {1, 67}, {1, 73}, {1, 23}};

// Set 0, number 0x20: what an out-of-range byte maps to, and the one character the reverse table
// never records.
constexpr WpCharacter kBlank{0x20, 0};

}  // namespace

WpCharacter LowCharacter(std::uint8_t byte) {
  // Bytes above 0x20 have no row in kLow, so they read as the blank instead of indexing past the
  // 33 rows.
  if (byte > 0x20) return kBlank;
  // Rows store the set first, so the pair is swapped into WpCharacter's number-then-set order;
  // byte 0 gives set 0, number 0.
  return {kLow[byte][1], kLow[byte][0]};
}

int LowByteOf(WpCharacter character) {
  // Linear scan that returns the lowest matching byte; the blank, which no row holds, gives -1.
  for (int b = 0; b <= 0x20; ++b)
    if (kLow[b][0] == character.set && kLow[b][1] == character.number) return b;
  return -1;
}

CodePageTable::CodePageTable(int codePage, std::span<const CodePageEntry, 127> entries,
                             int hardSpace, int softHyphen)
    : codePage_(codePage), entries_(entries), hardSpace_(hardSpace), softHyphen_(softHyphen) {
  // -1 marks a character that no byte stands for; all 65,536 set/number keys start there.
  bytes_.fill(-1);
  // The first byte of a character wins, so that the lookup is the same
  // whatever order a search would take.
  for (const CodePageEntry& e : entries) {
    WpCharacter c{e.number, e.set};
    // Skipping rows that map to the blank keeps ByteOf(kBlank) at -1, so a blank is never written
    // as one of the code page's unmapped bytes.
    if (c == kBlank) continue;
    if (bytes_[Key(c)] < 0) bytes_[Key(c)] = e.byte;
  }
}

WpCharacter CodePageTable::CharacterOf(std::uint8_t byte) const {
  // The 127 entries cover 0x80-0xFE, so byte - 0x80 runs 0-126 (0xA0 reads entries_[0x20]); lower
  // bytes and 0xFF have no slot.
  if (byte < 0x80 || byte == 0xFF) return kBlank;
  const CodePageEntry& e = entries_[byte - 0x80];
  return {e.number, e.set};
}

const CodePageTable& CodePageTable::ForOemCodePage(int codePage) {
  // Function-local statics: all four tables, each with its own 65,536-entry reverse array, are
  // built on the first call and live for the rest of the process.
  static const CodePageTable t437(437, generated::kCodePage437, generated::kHardSpace437,
                                  generated::kSoftHyphen437);
  static const CodePageTable t813(813, generated::kCodePage813, generated::kHardSpace813,
                                  generated::kSoftHyphen813);
  static const CodePageTable t869(869, generated::kCodePage869, generated::kHardSpace869,
                                  generated::kSoftHyphen869);
  static const CodePageTable t850(850, generated::kCodePage850, generated::kHardSpace850,
                                  generated::kSoftHyphen850);
  // Any other code page, unknown ones included, falls back to the 850 table.
  switch (codePage) {
    case 437:
      return t437;
    case 813:
      return t813;
    case 869:
      return t869;
    default:
      return t850;
  }
}

const CodePageTable& CodePageTable::Current() {
  // The platform is asked on every call, but the tables themselves are built only once.
  return ForOemCodePage(platform::OemCodePage());
}

}  // namespace zev::wp
