// Tag tidying: inside a tag, blanks before "=" and before the closing period
// are removed so that the host's UIM markup table finds tags in one form.
#pragma once

#include <string>

#include "zev/platform/code_page.h"

namespace zev::uim {

// Whether a walk is inside a tag and inside a quoted value; carried from line
// to line within a block.
class TagTidier {
 public:
  explicit TagTidier(const platform::LeadByteTable& lead) : lead_(lead) {}
  // Tidies one line (or piece of a line). A blank run that begins at the
  // line's first character stays; `atLineStart` is false for the second and
  // later pieces of a long line, whose first byte is not the line's first.
  void Apply(std::string* line, bool atLineStart = true);

 private:
  const platform::LeadByteTable& lead_;
  bool inTag_ = false;
  char quote_ = 0;
};

}  // namespace zev::uim
