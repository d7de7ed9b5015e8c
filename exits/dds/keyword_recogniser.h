// Finds the translatable text of a DDS statement: a quoted constant at the
// start of the keyword area, or the quoted text of DFT, ERRMSG, HLPTITLE,
// MNUBARCHC, CHOICE, TEXT or COLHDG, as far as the record's kind allows.
#pragma once

#include <string>

#include "zev/platform/code_page.h"

namespace zev::dds {

struct FoundText {
  char kind = ' ';          // S D E H M P T C
  std::size_t open = 0;     // the opening quote in the statement
  std::size_t close = 0;    // the closing quote
  std::size_t keyword = 0;  // where the keyword (or the constant) starts
  std::string text;         // between the quotes, doubled quotes reduced
};

// Looks for the text of `statement` under `recordKind`. The statement is
// rewritten as the tagged source holds it: a COLHDG's headings become one
// text with "<COL>" between them, and doubled quotes are reduced. False when
// the statement carries no text.
bool RecogniseText(std::string* statement, char recordKind, const platform::LeadByteTable& lead,
                   FoundText* found);

// Whether a field kind is recognised under a record kind.
bool KindAllowed(char fieldKind, char recordKind);

}  // namespace zev::dds
