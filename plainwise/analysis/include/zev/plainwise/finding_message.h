// The message of a finding, cut into what the writer reads: the rule's
// description, the problem text (the marked words) and the proposals.
// Markers of three characters ("&%1" to "&%4") cut the message into parts;
// the marker that ends a part decides its role:
//   &%1  the description
//   &%2  the problem text when the part follows &%1, else a replacement
//   &%3  a replacement
//   &%4  an insertion
//   end  the description when there is no marker, the problem text after
//        &%1, an insertion after &%3, nothing after &%4, else a replacement
// Empty parts are never proposals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zev::plainwise {

struct Proposal {
  std::string text;
  bool insertion = false;  // inserted at the problem's place, else it replaces the problem text
};

struct FindingMessage {
  std::string description;
  bool hasProblem = false;  // the message holds "&%1": the problem text marks the finding
  std::string problem;
  std::vector<Proposal> proposals;
};

// `rule` is the finding's row in the rule table: a missing clause comma
// (CLAUCOM) always offers "," to insert.
FindingMessage SplitFindingMessage(std::string_view message, std::uint16_t rule);

}  // namespace zev::plainwise
