// Two main clauses in one sentence: the parser reads each part on its own,
// and a part that is a whole sentence by itself is a main clause.
#include "rules.h"

namespace zev::intrnplw {
namespace {

using plainwise::Rule;

constexpr int kMaxCandidates = 2;

bool IsComma(const Token& t) {
  return t.kind == TokenKind::Punct && t.text == ",";
}

// A whole statement (or, where allowed, an order) with a subject and its verb.
bool IsMainClause(const std::optional<ParseResult>& p, bool orderToo) {
  if (!p || !p->complete) return false;
  bool statement = false, order = false, subject = false;
  for (const ParsedLink& l : p->links) {
    if (l.left == 0 && l.Is("Wd")) statement = true;
    if (l.left == 0 && (l.Is("Wi") || l.Is("Wg"))) order = true;
    if (l.Is("S") && !l.Is("SJ")) subject = true;
  }
  return (statement && subject) || (orderToo && order);
}

bool StartsSubject(const SentenceContext& s, std::size_t i) {
  if (i >= s.tokens.size()) return false;
  const Token& t = s.tokens[i];
  if (t.kind == TokenKind::Placeholder) return true;
  if (t.kind != TokenKind::Word) return false;
  std::uint32_t c = s.Classes(i);
  if (c & kQuestionWord) return false;  // "which", "what": a relative or a question
  if (c & (kSubjectPronoun | kDeterminer)) return t.lower != "that";
  return t.capitalized || s.TagStarts(i, "n");
}

void CheckClauseComma(SentenceContext& s) {
  int tried = 0;
  for (std::size_t c = 2; c + 2 < s.tokens.size() && tried < kMaxCandidates; ++c) {
    const std::string& w = s.tokens[c].lower;
    if (!s.IsWord(c) || (w != "and" && w != "but" && w != "or" && w != "so" && w != "yet"))
      continue;
    if (IsComma(s.tokens[c - 1]) || !StartsSubject(s, c + 1)) continue;
    ++tried;
    if (!IsMainClause(s.parseTokens(0, c, {}), false)) continue;
    if (!IsMainClause(s.parseTokens(c + 1, s.tokens.size(), {}), false)) continue;
    s.AddAt(Rule::ClauCom, s.tokens[c - 1].end, s.tokens[c].end,
            "Two main clauses joined by \"" + s.tokens[c].text + "\": put a comma before it.");
  }
}

void CheckSplice(SentenceContext& s) {
  std::size_t first = s.FirstWordIndex();
  if (!s.IsWord(first)) return;
  const Token& opener = s.tokens[first];
  // An opening clause or phrase ends with a comma by right.
  if ((s.Classes(first) & (kSubordinator | kPreposition)) ||
      (opener.lower.size() > 4 && opener.lower.compare(opener.lower.size() - 3, 3, "ing") == 0))
    return;
  int tried = 0;
  for (std::size_t k = first + 2; k + 2 < s.tokens.size() && tried < kMaxCandidates; ++k) {
    if (!IsComma(s.tokens[k]) || !StartsSubject(s, k + 1)) continue;
    if (s.Classes(k + 1) & kCoordinator) continue;
    ++tried;
    if (!IsMainClause(s.parseTokens(0, k, {}), true)) continue;
    if (!IsMainClause(s.parseTokens(k + 1, s.tokens.size(), {}), false)) continue;
    Finding& f = s.Add(
        Rule::Splice, k, k + 1,
        "Two sentences joined by a comma: use a period or a semicolon, or join them with \"and\".");
    f.replacements.push_back(";");
    return;
  }
}

}  // namespace

void CheckClauses(SentenceContext& s) {
  if (!s.parseTokens) return;
  if (s.profile.Checks(Rule::ClauCom)) CheckClauseComma(s);
  if (s.profile.Checks(Rule::Splice)) CheckSplice(s);
}

void RunRules(SentenceContext& s) {
  CheckWordLists(s);
  CheckTokens(s);
  CheckSpelling(s);
  CheckSentenceShape(s);
  CheckGrammar(s);
  CheckClauses(s);
}

}  // namespace zev::intrnplw
