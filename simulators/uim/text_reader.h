// The text reader: collects the text that belongs to the tag just read, with
// symbols replaced, message references filled in, lines joined and shift
// bytes put around double-byte runs. It stops at the next tag, which it hands
// back to the unit source.
#pragma once

#include <string>

#include "zev/platform/code_page.h"
#include "zev/uimsim/message_source.h"
#include "zev/uimsim/unit_source.h"

namespace zev::uimsim {

class TextReader {
 public:
  TextReader(UnitSource& source, MessageSource* messages, const platform::LeadByteTable& lead)
      : source_(source), messages_(messages), lead_(lead) {}

  // Reads the text behind the tag just read. In line mode (inside :LINES,
  // :XMP and :FIG) one source line is one text and keeps its leading blanks,
  // and "&CONT." joins the next line. False when there is no text.
  bool Read(bool lineMode = false);

  const std::string& text() const { return text_; }
  // The unit and line of the text's first unit.
  SourceRef ref() const { return ref_; }

  // Replaces the symbols of one unit (exposed for tests).
  std::string ReplaceSymbols(std::string_view unit, bool lineMode, bool* joinNext);

 private:
  UnitSource& source_;
  MessageSource* messages_;
  const platform::LeadByteTable& lead_;
  std::string text_;
  SourceRef ref_;
};

}  // namespace zev::uimsim
