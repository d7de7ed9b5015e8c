/*
 * Swaps between the entity "&YUAN." and the single byte kYuanSign. RestoreYuanSign turns each
 * entity, in any letter case, into the byte. WriteYuanPlaceholders turns each such byte back into
 * "&yuan.", except where the byte is the second byte of a double-byte character.
 */
#include "zev/exits/yuan_sign.h"

#include <string_view>

#include "zev/platform/text_case.h"

namespace zev::exits {

namespace {
constexpr std::string_view kYuanEntity = "&YUAN.";
}

std::size_t RestoreYuanSign(std::string* line) {
  std::size_t count = 0;
  std::size_t at = 0;
  while ((at = platform::FindNoCase(*line, kYuanEntity, at)) != std::string::npos) {
    line->replace(at, kYuanEntity.size(), 1, kYuanSign);
    // The search goes on after the inserted byte; for example, "&yuan.&YUAN." becomes two bytes
    // and the count is 2.
    ++at;
    ++count;
  }
  return count;
}

void WriteYuanPlaceholders(std::string* text, const platform::LeadByteTable& lead) {
  // Without the byte, the text is left untouched and no copy is made.
  if (text->find(kYuanSign) == std::string::npos) return;
  std::string out;
  out.reserve(text->size() + 16);
  for (std::size_t i = 0; i < text->size(); ++i) {
    unsigned char c = static_cast<unsigned char>((*text)[i]);
    // A lead byte and its follower are copied together, so a second byte equal to kYuanSign is
    // kept.
    if (lead(c) && i + 1 < text->size()) {
      out.append(*text, i, 2);
      ++i;
    } else if ((*text)[i] == kYuanSign) {
      out += "&yuan.";
    } else {
      out += (*text)[i];
    }
  }
  text->swap(out);
}

}  // namespace zev::exits
