/*
 * Removes blanks before "=" and before a tag's closing period, compacting each line in place. The
 * state of the walk, whether it is in a tag and inside which quote, lives in the TagTidier and
 * carries over between calls, so the lines of a block must be fed in order. A byte-kind table and
 * a stop mask let the walk skip runs of bytes that cannot change the state. Double-byte characters
 * are copied as pairs, so their second byte is never taken for a colon, quote, period or "=".
 */
#include "tag_tidy.h"

#include <array>
#include <cstring>

#include "uim_text.h"

namespace zev::uim {

namespace {

// What each byte can mean to the walk.
enum : std::uint8_t { kColon = 1, kApostrophe = 2, kQuote = 4, kEndOrEquals = 8 };

// Every other byte has kind 0 and never stops the walk.
constexpr std::array<std::uint8_t, 256> kKinds = [] {
  std::array<std::uint8_t, 256> kinds{};
  kinds[':'] = kColon;
  kinds['\''] = kApostrophe;
  kinds['"'] = kQuote;
  kinds['.'] = kinds['='] = kEndOrEquals;
  return kinds;
}();

}  // namespace

// Outside a tag only a colon matters, inside a quote only the matching quote, and otherwise
// quotes, periods and "=".
std::uint8_t TagTidier::StopMask() const {
  if (!inTag_) return kColon;
  if (quote_ != 0) return quote_ == '\'' ? kApostrophe : kQuote;
  return kApostrophe | kQuote | kEndOrEquals;
}

void TagTidier::Apply(std::string* line, bool atLineStart) {
  std::string& text = *line;
  if (!inTag_ && text.find(':') == std::string::npos) return;
  // Only removes bytes, so the line is compacted in place.
  const std::size_t size = text.size();
  char* bytes = text.data();
  std::size_t write = 0, read = 0;
  while (read < size) {
    const std::uint8_t mask = StopMask();
    std::size_t stop = read;
    if (!anyLead_) {
      while (stop < size && (kKinds[static_cast<unsigned char>(bytes[stop])] & mask) == 0) ++stop;
    } else {
      while (stop < size && (kKinds[static_cast<unsigned char>(bytes[stop])] & mask) == 0 &&
             !lead_(static_cast<unsigned char>(bytes[stop])))
        ++stop;
    }
    // Bytes are only ever dropped, so write never passes read and the overlapping move stays in
    // bounds.
    if (write != read) std::memmove(bytes + write, bytes + read, stop - read);
    write += stop - read;
    read = stop;
    if (read == size) break;
    char c = bytes[read];
    // A lead byte that is the line's last byte has no partner and is handled as a single byte.
    if (anyLead_ && lead_(static_cast<unsigned char>(c)) && read + 1 < size) {
      bytes[write++] = c;
      bytes[write++] = bytes[read + 1];
      read += 2;
      continue;
    }
    if (!inTag_) {
      // A colon opens a tag only before a letter; a colon before a digit or at the line's end does
      // not.
      if (c == ':' && read + 1 < size && IsLetter(bytes[read + 1])) inTag_ = true;
    } else if (quote_ != 0) {
      if (c == quote_) quote_ = 0;
    } else if (c == '\'' || c == '"') {
      quote_ = c;
    } else if (c == '.' || c == '=') {
      std::size_t run = write;
      while (run > 0 && IsBlank(bytes[run - 1])) --run;
      // Trailing blanks before the stop are dropped, so ":A  =1." becomes ":A=1.". A run reaching
      // back to the start of a first piece stays: "  =x" keeps its two blanks.
      if (run > 0 || !atLineStart) write = run;
      // A period closes the tag, while "=" leaves it open for further attributes.
      if (c == '.') inTag_ = false;
    }
    bytes[write++] = c;
    ++read;
  }
  text.resize(write);
}

}  // namespace zev::uim
