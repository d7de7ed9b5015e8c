// Synonym lists: consecutive ":ISCHSYN" tags with the same name become one
// line at import (the export splits long ones again).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zev::uim {

inline constexpr std::size_t kSynonymNameMax = 30;

// The synonym name of an ":ISCHSYN" tag line: the quoted value after the
// first "=" behind the tag name, up to a quote, blank or period, in upper
// case (at most 30 characters). Nothing when the line has no "=" followed by
// a quote.
std::optional<std::string> SynonymName(std::string_view line);

// Collects the tag lines of a merged synonym list into one line.
class SynonymAccumulator {
 public:
  // Adds a physical line (or the first piece of a long one) that starts with
  // a tag: the first is taken whole, each further one adds a blank and its
  // text after the first period in place of the line end collected so far.
  void AddTagLine(std::string_view line);
  // Adds the second or later piece of a long line as it is.
  void AddContinuation(std::string_view piece) { line_.append(piece); }
  // Trims the trailing whitespace, keeping one line end.
  void EndLine();
  const std::string& line() const { return line_; }
  bool empty() const { return line_.empty(); }

 private:
  std::string line_;
};

}  // namespace zev::uim
