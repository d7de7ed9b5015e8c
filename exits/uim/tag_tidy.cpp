#include "tag_tidy.h"

#include <cstring>

#include "uim_text.h"
#include "zev/exits/byte_stops.h"

namespace zev::uim {
namespace {

// The bytes that matter inside a tag and outside quotes.
const exits::ByteStops& TagStops() {
  static const exits::ByteStops stops = [] {
    exits::ByteStops s;
    for (unsigned char c : {'\'', '"', '.', '='}) s.Add(c);
    return s;
  }();
  return stops;
}

}  // namespace

void TagTidier::Apply(std::string* line, bool atLineStart) {
  std::string& text = *line;
  if (!inTag_ && text.find(':') == std::string::npos) return;
  // Only removes bytes, so the line is compacted in place. Without double-byte
  // characters the bytes between those that matter move in one go.
  const bool byteByByte = lead_.any();
  std::size_t write = 0;
  for (std::size_t read = 0; read < text.size(); ++read) {
    if (!byteByByte) {
      std::size_t next = !inTag_       ? text.find(':', read)
                         : quote_ != 0 ? text.find(quote_, read)
                                       : TagStops().Next(text, read);
      if (next == std::string::npos) next = text.size();
      if (write != read) std::memmove(&text[write], &text[read], next - read);
      write += next - read;
      read = next;
      if (read == text.size()) break;
    }
    char c = text[read];
    if (lead_(static_cast<unsigned char>(c)) && read + 1 < text.size()) {
      text[write++] = c;
      text[write++] = text[++read];
      continue;
    }
    if (!inTag_) {
      if (c == ':' && read + 1 < text.size() && IsLetter(text[read + 1])) inTag_ = true;
    } else if (quote_ != 0) {
      if (c == quote_) quote_ = 0;
    } else if (c == '\'' || c == '"') {
      quote_ = c;
    } else if (c == '.' || c == '=') {
      std::size_t run = write;
      while (run > 0 && IsBlank(text[run - 1])) --run;
      if (run > 0 || !atLineStart) write = run;
      if (c == '.') inTag_ = false;
    }
    text[write++] = c;
  }
  text.resize(write);
}

}  // namespace zev::uim
