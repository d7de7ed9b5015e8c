// Small text rules of the XPG4 catalogue exit, shared by its import and export
// passes so that both read a catalogue line the same way.
#pragma once

#include <cstddef>
#include <string_view>

#include "zev/platform/text_case.h"

namespace zev::msgcat {

// Whitespace as the catalogue tools see it: blank, tab, line feed, vertical
// tab, form feed and carriage return.
inline bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

using platform::StartsWithNoCase;

// The next token from `*pos` on: tokens are runs of anything but blank, tab,
// carriage return, line feed and comma. Empty when none is left; `*pos` ends
// after the token.
std::string_view NextToken(std::string_view text, std::size_t* pos);

struct QuoteState {
  bool on = false;
  char ch = '\0';
};

// "$quote c" or "$$quote c" (any letter case) switches quoting on with the
// one character c; the directive with nothing or with more than one
// character after it switches quoting off. False, and the state untouched,
// when the text does not start with such a directive.
bool ApplyQuoteDirective(std::string_view text, QuoteState* state);

}  // namespace zev::msgcat
