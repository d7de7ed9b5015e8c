/*
 * Finds the synonym name of an ":ISCHSYN" tag line and joins the tag lines of a synonym list into
 * one line. The accumulator takes its first line whole, appends the rest of each further tag
 * behind a blank, and EndLine trims the end of the joined line.
 */
#include "synonym_merge.h"

#include "uim_text.h"

namespace zev::uim {

std::optional<std::string> SynonymName(std::string_view line) {
  std::size_t colon = line.find(':');
  // The search for "=" starts nine bytes after the colon, past the eight bytes of ":ISCHSYN" and
  // one more, so a shorter line has no name.
  if (colon == std::string_view::npos || colon + 9 > line.size()) return std::nullopt;
  std::size_t equals = line.find('=', colon + 9);
  if (equals == std::string_view::npos) return std::nullopt;
  std::size_t quote = line.find_first_of("'\"", equals + 1);
  if (quote == std::string_view::npos) return std::nullopt;
  std::string name;
  // A value with no closing quote ends at the line's end or at kSynonymNameMax. A terminator right
  // after the quote gives an empty name, not nothing.
  for (std::size_t at = quote + 1; at < line.size() && name.size() < kSynonymNameMax; ++at) {
    char c = line[at];
    if (c == '"' || c == '\'' || c == ' ' || c == '.') break;
    name.push_back(Upper(c));
  }
  return name;
}

void SynonymAccumulator::AddTagLine(std::string_view line) {
  if (line_.empty()) {
    line_.assign(line);
    return;
  }
  // The collected line feed goes so that the next tag's text continues the same line.
  if (line_.back() == '\n') line_.pop_back();
  line_.push_back(' ');
  std::size_t period = line.find('.');
  // A tag line without a period keeps its whole text rather than losing it.
  line_.append(period == std::string_view::npos ? line.substr(SkipBlanks(line, 0))
                                                : line.substr(period + 1));
}

void SynonymAccumulator::EndLine() {
  TrimLineEnd(&line_);
}

}  // namespace zev::uim
