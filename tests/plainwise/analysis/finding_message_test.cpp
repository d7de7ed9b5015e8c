// A finding's message cut into description, problem text and proposals.
#include <gtest/gtest.h>

#include "zev/plainwise/finding_message.h"

namespace zev::test {
namespace {

using plainwise::SplitFindingMessage;

// Encodes each proposal as its kind ("+" insertion, "=" replacement), its text and ";", so one
// string comparison checks the order, the kinds and the texts together.
std::string Proposals(const plainwise::FindingMessage& m) {
  std::string out;
  for (const plainwise::Proposal& p : m.proposals) out += (p.insertion ? "+" : "=") + p.text + ";";
  return out;
}

TEST(FindingMessage, PartsAndProposals) {
  struct Case {
    const char* message;
    uint16_t rule;
    const char* description;
    bool hasProblem;
    const char* problem;
    const char* proposals;  // "=" replaces, "+" inserts
  };
  // Cases are each a message with its rule number; the text before "&%1" is the description, the
  // text up to the next "&%2" is the problem, and each further "&%2" starts a proposal, with "&%3"
  // marking an insertion. An empty proposal yields nothing for rule 26 but an inserted comma for
  // rule 10.
  const Case cases[] = {
      {" Passive.&%1is made&%2", 26, "Passive.", true, "is made", ""},
      {" Twice.&%1the the&%2the", 17, "Twice.", true, "the the", "=the;"},
      {" Latin.&%1e.g.&%2for example&%2such as", 1, "Latin.", true, "e.g.",
       "=for example;=such as;"},
      {" No markers at all", 19, "No markers at all", false, "", ""},
      {" Missing that.&%1the&%2&%3that", 39, "Missing that.", true, "the", "+that;"},
      {" Comma.&%1and&%2", 10, "Comma.", true, "and", "+,;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    plainwise::FindingMessage m = SplitFindingMessage(c.message, c.rule);
    EXPECT_EQ(m.description, c.description);
    EXPECT_EQ(m.hasProblem, c.hasProblem);
    EXPECT_EQ(m.problem, c.problem);
    EXPECT_EQ(Proposals(m), c.proposals);
  }
}

}  // namespace
}  // namespace zev::test
