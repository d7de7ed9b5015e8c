// Tag tidying: inside a tag, blanks before "=" and before the closing period
// are removed so that the host's UIM markup table finds tags in one form.
#pragma once

#include <cstdint>
#include <string>

#include "zev/platform/code_page.h"

namespace zev::uim {

// Whether a walk is inside a tag and inside a quoted value; carried from line
// to line within a block.
class TagTidier {
 public:
  explicit TagTidier(const platform::LeadByteTable& lead) : lead_(lead), anyLead_(lead.any()) {}
  // Tidies one line (or piece of a line). A blank run that begins at the
  // line's first character stays; `atLineStart` is false for the second and
  // later pieces of a long line, whose first byte is not the line's first.
  void Apply(std::string* line, bool atLineStart = true);
  // A line without a colon leaves a walk outside a tag unchanged.
  bool inTag() const { return inTag_; }

 private:
  // The walk stops only at bytes that matter in its current state.
  std::uint8_t StopMask() const;

  const platform::LeadByteTable& lead_;
  bool anyLead_;
  bool inTag_ = false;
  char quote_ = 0;
};

}  // namespace zev::uim
