/*
 * Splits a finding's message in one pass into description, problem text and proposals at the "&%1"
 * to "&%4" markers. Each part runs from just after the previous marker to the next marker or the
 * end, and the marker that closes it, with the one before, picks its role.
 */
#include "zev/plainwise/finding_message.h"

#include "zev/plainwise/rule_table.h"

namespace zev::plainwise {
namespace {

// The marker digit at `pos` ("&%" and 1 to 4), or 0.
int MarkerAt(std::string_view text, std::size_t pos) {
  // All three characters must lie inside the text, so a trailing "&%" gives 0.
  if (pos + 2 < text.size() && text[pos] == '&' && text[pos + 1] == '%' && text[pos + 2] >= '1' &&
      text[pos + 2] <= '4')
    return text[pos + 2] - '0';
  return 0;
}

}  // namespace

FindingMessage SplitFindingMessage(std::string_view message, std::uint16_t rule) {
  FindingMessage m;
  auto propose = [&m](std::string_view part, bool insertion) {
    if (!part.empty()) m.proposals.push_back({std::string(part), insertion});
  };
  int before = 0;  // the marker before the current part (0: the start)
  bool anyMarker = false;
  std::size_t start = 0;
  for (std::size_t pos = 0; pos <= message.size(); ++pos) {
    // -1 marks the end of the message, so the last part is handled once.
    int marker = pos < message.size() ? MarkerAt(message, pos) : -1;
    if (marker == 0) continue;
    std::string_view part = message.substr(start, pos - start);
    switch (marker) {
      case 1:
        m.description = std::string(part);
        m.hasProblem = true;
        break;
      case 2:
        if (before == 1)
          m.problem = std::string(part);
        else
          propose(part, false);
        break;
      case 3:
        propose(part, false);
        break;
      case 4:
        propose(part, true);
        break;
      default:  // the end of the message
        if (!anyMarker) {
          m.description = std::string(part);
        } else if (before == 1) {
          m.problem = std::string(part);
        } else if (before == 3) {
          propose(part, true);
        } else if (before != 4) {
          propose(part, false);
        }
        break;
    }
    if (marker > 0) {
      anyMarker = true;
      before = marker;
      // With the loop's increment, scanning resumes just after the marker. Example: " Use short
      // words&%1utilize&%2use&%3" gives description "Use short words", problem "utilize" and
      // replacement "use", and the empty end part adds nothing.
      pos += 2;
      start = pos + 1;
    }
  }
  // The message begins right after the show field's blank.
  if (!m.description.empty() && m.description.front() == ' ') m.description.erase(0, 1);
  // Added after the parsed proposals, so it is always the last one.
  if (rule == static_cast<std::uint16_t>(Rule::ClauCom)) m.proposals.push_back({",", true});
  return m;
}

}  // namespace zev::plainwise
