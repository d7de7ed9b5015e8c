#include "revision_tags.h"

#include "uim_text.h"

namespace zev::uim {
namespace {

// End (the closing period) of a revision tag whose value is quoted:
// ":REV REFID='x'." The quote must open inside the tag, before any period;
// otherwise apostrophes in the text after the tag would be taken for its value.
std::size_t QuotedFormEnd(std::string_view line, std::size_t colon) {
  std::size_t first = line.find('\'', colon + 1);
  if (first == std::string_view::npos) return first;
  if (line.substr(colon, first - colon).find('.') != std::string_view::npos)
    return std::string_view::npos;
  std::size_t second = line.find('\'', first + 1);
  if (second == std::string_view::npos) return second;
  std::size_t at = SkipBlanks(line, second + 1);
  return at < line.size() && line[at] == '.' ? at : std::string_view::npos;
}

// End of ":REV REFID=value." (blanks allowed around "=" and before ".").
std::size_t RefidFormEnd(std::string_view line, std::size_t colon) {
  std::size_t at = SkipBlanks(line, colon + 5);
  if (!StartsWithNoCase(line.substr(at), "REFID")) return std::string_view::npos;
  at = SkipBlanks(line, at + 5);
  if (at >= line.size() || line[at] != '=') return std::string_view::npos;
  at = SkipBlanks(line, at + 1);
  while (at < line.size() && line[at] != ' ' && line[at] != '.' && line[at] != '\n') ++at;
  at = SkipBlanks(line, at);
  return at < line.size() && line[at] == '.' ? at : std::string_view::npos;
}

}  // namespace

bool RemoveRevisionTags(std::string* line, const platform::LeadByteTable& lead) {
  bool removed = false;
  std::size_t at = 0;
  while (at < line->size()) {
    char c = (*line)[at];
    if (lead(static_cast<unsigned char>(c))) {
      at += 2;
      continue;
    }
    if (c != ':') {
      ++at;
      continue;
    }
    if (StartsWithNoCase(*line, at + 1, "REV ") || StartsWithNoCase(*line, at + 1, "EREV ")) {
      std::size_t end = QuotedFormEnd(*line, at);
      if (end == std::string::npos) end = RefidFormEnd(*line, at);
      if (end != std::string::npos) {
        line->erase(at, end - at + 1);
        removed = true;
        continue;  // look again at the same place
      }
    }
    ++at;
  }
  return removed;
}

}  // namespace zev::uim
