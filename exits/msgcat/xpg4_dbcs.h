// Double-byte characters in catalogue text: where characters start, and the
// double-byte sentence ends of the keyboard code page.
#pragma once

#include <cstddef>
#include <string_view>

#include "zev/platform/code_page.h"

namespace zev::msgcat {

// The two-byte sentence-end characters of one code page (none for most).
struct SentenceEnds {
  unsigned short pairs[4] = {};
  int count = 0;
  bool Match(unsigned char first, unsigned char second) const {
    unsigned short pair = static_cast<unsigned short>(first << 8 | second);
    for (int i = 0; i < count; ++i)
      if (pairs[i] == pair) return true;
    return false;
  }
};

SentenceEnds SentenceEndsOf(int codePage);

// The set of the keyboard code page, looked up once per code page.
SentenceEnds KeyboardSentenceEnds();

// True when walking `text` from its start by characters (two bytes for a
// lead byte, else one) reaches `pos` exactly.
bool IsCharStart(std::string_view text, std::size_t pos, const platform::LeadByteTable& lead);

// True when the two bytes ending at `pos` form a sentence end of `ends` and
// the first of them starts a character.
bool IsDbcsSentenceEnd(std::string_view text, std::size_t pos, const SentenceEnds& ends,
                       const platform::LeadByteTable& lead);

}  // namespace zev::msgcat
