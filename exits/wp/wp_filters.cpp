/*
 * Looks up colours and extended characters in tables that end with an all-zero entry. It also
 * recognises two kinds of code the filters leave out: colour codes, by where their colour bytes
 * stand, and segment markers, by their application data type.
 */
#include "wp_filters.h"

#include "wp_document.h"

namespace zev::wp {

int ColourList::Find(const std::uint8_t* rgb) const {
  if (entries_ == nullptr) return -1;
  for (int i = 0;; ++i) {
    const std::uint8_t* e = entries_ + 4 * i;
    if (e[0] == 0 && e[1] == 0 && e[2] == 0 && e[3] == 0) return -1;
    // Only the first three bytes of an entry are matched, so the fourth byte never affects which
    // position is found.
    if (e[0] == rgb[0] && e[1] == rgb[1] && e[2] == rgb[2]) return i;
  }
}

bool CharacterList::Contains(WpCharacter c) const {
  if (entries_ == nullptr) return false;
  for (const std::uint8_t* e = entries_;; e += 3) {
    if (e[0] == 0 && e[1] == 0 && e[2] == 0) return false;
    if (e[0] == c.number && e[1] == c.set) return true;
  }
}

std::optional<std::size_t> ColourBytes(const Unit& unit) {
  if (unit.code() != 0xD4 || unit.subgroup() != 0x18 || unit.size < 5) return std::nullopt;
  std::size_t at = 7;
  // When bit 0x80 of byte 4 is set, byte 5 counts two-byte items before the colour: a count of 3
  // puts the colour at 8 + 6 = 14 instead of 7.
  if ((unit.bytes[4] & 0x80) != 0) at = 8 + 2 * std::size_t{unit.bytes[5]};
  if (at + 3 + 3 > unit.size) return std::nullopt;
  return at;
}

bool IsSegmentMarker(const Unit& unit) {
  if (unit.code() != 0xE1 || unit.subgroup() != 0x0B || unit.size < 9) return false;
  std::uint16_t type = Get16(unit.bytes + 7);
  return type == 222 || type == 223;
}

}  // namespace zev::wp
