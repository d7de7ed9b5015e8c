/*
 * Reads the next, previous or current segment of a host document through the host's segment calls
 * into a zeroed buffer. The text is copied into the string only when the call returns ZEV_API_OK;
 * otherwise the string is left empty.
 */
#include "zev/exits/segment_read.h"

#include <algorithm>
#include <vector>

namespace zev::exits {

std::uint16_t ReadHostSegment(ZEVHDOC document, SegmentRead kind, std::uint16_t* number,
                              std::string* text, std::size_t length) {
  // The extra zero byte past `length` still ends the text when the host fills all the room it is
  // given.
  std::vector<char> buffer(length + 1, '\0');
  // The host call takes a 16-bit room, so lengths above 0xFFFF are cut to 65535.
  std::uint16_t room = static_cast<std::uint16_t>(std::min<std::size_t>(length, 0xFFFF));
  // A kind outside the switch returns this code and reads nothing.
  std::uint16_t code = ZEV_API_BAD_ARGUMENT;
  switch (kind) {
    case SegmentRead::Next:
      code = ZEVGETNEXTSEG(document, number, buffer.data(), &room);
      break;
    case SegmentRead::Previous:
      code = ZEVGETPREVSEG(document, number, buffer.data(), &room);
      break;
    case SegmentRead::Current:
      code = ZEVGETCURSEG(document, number, buffer.data(), &room);
      break;
  }
  text->clear();
  if (code == ZEV_API_OK) text->assign(buffer.data());
  return code;
}

}  // namespace zev::exits
