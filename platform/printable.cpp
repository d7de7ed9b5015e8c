/*
 * Makes text fit for a terminal or a report line by writing each control byte as \xNN, optionally
 * keeping line feeds and tabs.
 */
#include "zev/platform/printable.h"

#include <cstdio>

namespace zev::platform {

std::string Printable(std::string_view text, bool keepLineBreaks) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // A two-byte UTF-8 C1 control (C2 followed by a byte from 80 to 9F) is escaped by its second
    // byte alone, so C2 85 becomes \x85; DEL becomes \x7F.
    bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
              static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    bool kept = keepLineBreaks && (c == '\n' || c == '\t');
    if ((c >= 0x20 || kept) && c != 0x7F && !c1) {
      out += text[i];
      continue;
    }
    if (c1) c = static_cast<unsigned char>(text[++i]);
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02X", c);
    out += escape;
  }
  return out;
}

}  // namespace zev::platform
