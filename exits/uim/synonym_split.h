// Splits a synonym-list tag line into lines of less than 80 characters, each
// starting with the tag up to its first period, so that the UIM compiler
// accepts them.
#pragma once

#include <string>
#include <string_view>

#include "zev/platform/code_page.h"

namespace zev::uim {

inline constexpr std::size_t kSynonymLineLimit = 80;

// True when the line (after leading whitespace) starts with ":ISCHSYN".
bool IsSynonymLine(std::string_view line);

class SynonymSplitter {
 public:
  explicit SynonymSplitter(const platform::LeadByteTable& lead) : lead_(lead) {}
  // Starts a line with its prefix (the tag through its first period).
  void Begin(std::string_view prefix);
  // Feeds the text after the prefix, piece by piece; a word may run over a
  // piece boundary. Finished lines are appended to `out`; at the line's end
  // the last collected line is appended with a line end.
  void Feed(std::string_view text, bool lineEnds, std::string* out);

 private:
  void AddWord(std::string* out);

  const platform::LeadByteTable& lead_;
  std::string prefix_, line_, word_;
  bool hasWord_ = false;
};

}  // namespace zev::uim
