// What ZEVUNPREP2 and WPtoZEV leave out of a document: the colours and
// extended characters that the WordPerfect editor mode and the host's
// editing put in (given as tables), hidden tags, bookmarks and the segment
// markers of the editor mode.
#pragma once

#include <cstdint>
#include <optional>

#include "wp_characters.h"
#include "wp_reader.h"

namespace zev::wp {

// A table of colours: entries of three colour bytes and a 0, ended by an
// all-zero entry. A null table lists nothing.
class ColourList {
 public:
  explicit ColourList(const std::uint8_t* entries) : entries_(entries) {}
  // The position of a colour in the table, or -1.
  int Find(const std::uint8_t* rgb) const;
  // The colour at a position (the replacement colours parallel to a table).
  const std::uint8_t* At(int index) const { return entries_ + 4 * index; }

 private:
  const std::uint8_t* entries_;
};

// A table of extended characters: entries of character number, set and a
// 0, ended by an all-zero entry.
class CharacterList {
 public:
  explicit CharacterList(const std::uint8_t* entries) : entries_(entries) {}
  bool Contains(WpCharacter c) const;

 private:
  const std::uint8_t* entries_;
};

// Where the three colour bytes of a colour code ("[Color]", D4 18) stand,
// or nothing for another code.
std::optional<std::size_t> ColourBytes(const Unit& unit);
// A segment marker of the editor mode: application data (E1 0B) of type
// 222 or 223.
bool IsSegmentMarker(const Unit& unit);

// A stretch of codes left out: from a code that opens it up to and with the
// next code whose second byte closes it.
class SkippedStretch {
 public:
  void Open(std::uint8_t closingSecondByte) {
    open_ = true;
    closing_ = closingSecondByte;
  }
  bool open() const { return open_; }
  // Takes a code inside the stretch; the stretch ends with it when its
  // second byte closes it.
  void Take(const Unit& unit) {
    if (unit.size > 1 && unit.bytes[1] == closing_) open_ = false;
  }

 private:
  bool open_ = false;
  std::uint8_t closing_ = 0;
};

}  // namespace zev::wp
