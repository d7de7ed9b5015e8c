// Rules whose words come from the shipped lists.
#include "rules.h"

namespace zev::intrnplw {
namespace {

using plainwise::Rule;

// Length in tokens of `phrase` at token `i`, or 0.
std::size_t MatchAt(const SentenceContext& s, std::size_t i, const Phrase& phrase) {
  // Every word of the phrase must equal, in lowercase, a word token in order, and each token after
  // the first must have a space before it. A phrase that runs past the end matches nothing.
  std::size_t k = i;
  for (const std::string& word : phrase.words) {
    if (k >= s.tokens.size()) return 0;
    const Token& t = s.tokens[k];
    if (t.kind != TokenKind::Word || t.lower != word) return 0;
    if (k > i && !t.spaceBefore) return 0;
    ++k;
  }
  return k - i;
}

const Phrase* Longest(const SentenceContext& s, std::size_t i, const PhraseList& list,
                      std::size_t* length) {
  // Tries the phrases that start with this token's lowercase word, in the list's order, and
  // returns the first match. That order decides which of two overlapping phrases wins.
  const std::vector<Phrase>* candidates = list.StartingWith(s.tokens[i].lower);
  if (!candidates) return nullptr;
  for (const Phrase& p : *candidates) {
    if (std::size_t n = MatchAt(s, i, p)) {
      *length = n;
      return &p;
    }
  }
  return nullptr;
}

std::vector<std::string> CasedLike(const std::vector<std::string>& words, const Token& model) {
  std::vector<std::string> out;
  // Each replacement takes the initial case of the matched token, so a match at the start of the
  // sentence gets a capitalized replacement.
  for (const std::string& w : words) out.push_back(MatchInitialCase(w, model.text));
  return out;
}

// Pairs a rule with the Language member that holds its phrases, through a pointer to member.
struct ListRule {
  Rule rule;
  const PhraseList Language::*list;
  const char* description;
};

// A word to leave out cannot be proposed as an empty text: the proposal
// takes the word with its neighbour and gives back the neighbour alone.
void AddDeletion(SentenceContext& s, Rule rule, std::size_t i, std::size_t n,
                 const std::string& description) {
  std::size_t next = i + n;
  // Prefers to take in the next non-punctuation token and give it back alone, capitalized when the
  // deleted word began the sentence. Failing that, it takes the previous token. If neither works,
  // the finding has no replacement.
  if (next < s.tokens.size() && s.tokens[next].kind != TokenKind::Punct) {
    Finding& f = s.Add(rule, i, next + 1, description);
    std::string rest = s.tokens[next].text;
    f.replacements.push_back(i == s.FirstWordIndex() ? Capitalize(rest) : rest);
    return;
  }
  if (i > 0 && s.tokens[i - 1].kind != TokenKind::Punct) {
    Finding& f = s.Add(rule, i - 1, i + n, description);
    f.replacements.push_back(s.tokens[i - 1].text);
    return;
  }
  s.Add(rule, i, i + n, description);
}

}  // namespace

void CheckWordLists(SentenceContext& s) {
  // The table order is the priority: at each token, the first enabled rule with a match reports
  // it, and the rules after it are not tried there.
  static const ListRule kRules[] = {
      {Rule::Abbr, &Language::abbr, "Latin abbreviation: write it out in plain English."},
      {Rule::Contract, &Language::contract, "Contraction: write the full form."},
      {Rule::Slang, &Language::slang, "Informal word: use a neutral word."},
      {Rule::RWords, &Language::restricted, "Restricted word: check its sense."},
      {Rule::XWords, &Language::forbidden, "Word not to use."},
      {Rule::CvWord, &Language::controlled, "Word outside the controlled vocabulary."},
  };
  std::size_t first = s.FirstWordIndex();
  for (std::size_t i = 0; i < s.tokens.size(); ++i) {
    const Token& t = s.tokens[i];
    // Words in all capitals are skipped.
    if (t.kind != TokenKind::Word || t.allCaps) continue;
    // A capital in mid-sentence makes a name ("May", "Via Rail").
    if (t.capitalized && i != first) continue;
    for (const ListRule& r : kRules) {
      if (!s.profile.Checks(r.rule)) continue;
      std::size_t n = 0;
      const Phrase* p = Longest(s, i, s.language.*r.list, &n);
      if (!p) continue;
      std::string description =
          p->note.empty() ? r.description : std::string(r.description) + " " + p->note;
      if (r.rule == Rule::XWords && p->replacements.empty()) {
        AddDeletion(s, r.rule, i, n, description);
      } else {
        Finding& f = s.Add(r.rule, i, i + n, description);
        f.replacements = CasedLike(p->replacements, t);
      }
      // Jumps past the rest of the matched phrase so its words are not matched again.
      i += n - 1;
      break;
    }
  }

  if (!s.profile.Checks(Rule::MissHyphen)) return;
  for (std::size_t i = 0; i + 1 < s.tokens.size(); ++i) {
    const Token& t = s.tokens[i];
    std::size_t n = 0;
    const Phrase* p = t.kind == TokenKind::Word ? Longest(s, i, s.language.hyphen, &n) : nullptr;
    if (p && !p->replacements.empty()) {
      // A phrase noted "noun" needs a noun after it. The next token must be a word outside the
      // function-word classes, and its tag, if any, must start with "n", "s" or "p". An untagged
      // next word is accepted only when there is no complete parse.
      bool beforeNoun = p->note == "noun";
      if (beforeNoun) {
        std::size_t next = i + n;
        if (next >= s.tokens.size() || !s.IsWord(next)) continue;
        const std::uint32_t notNoun = kPreposition | kDeterminer | kCoordinator | kSubordinator |
                                      kBe | kModal | kAdverb | kPronoun | kHave | kDo;
        if (s.Classes(next) & notNoun) continue;
        std::string tag = s.Tag(next);
        if (!tag.empty() && tag[0] != 'n' && tag[0] != 's' && tag[0] != 'p') continue;
        if (tag.empty() && s.parse && s.parse->complete) continue;
      }
      Finding& f =
          s.Add(Rule::MissHyphen, i, i + n, "Compound modifier: join the words with a hyphen.");
      f.replacements = CasedLike(p->replacements, t);
      i += n - 1;
      continue;
    }
    // "a 10 second delay": a number and a unit before a noun make one modifier.
    if (t.kind == TokenKind::Number && i + 2 < s.tokens.size() && s.IsWord(i + 1) &&
        s.IsWord(i + 2) && (s.Classes(i + 1) & kUnit) &&
        t.lower.find_first_not_of("0123456789") == std::string::npos) {
      const std::uint32_t notNoun = kPreposition | kDeterminer | kCoordinator | kSubordinator |
                                    kBe | kModal | kAdverb | kPronoun;
      if (s.Classes(i + 2) & notNoun) continue;
      std::string tag = s.Tag(i + 2);
      if (!tag.empty() && tag[0] != 'n' && tag[0] != 's' && tag[0] != 'p') continue;
      Finding& f = s.Add(Rule::MissHyphen, i, i + 2,
                         "Number and unit before a noun: join them with a hyphen.");
      f.replacements.push_back(t.text + "-" + s.tokens[i + 1].text);
    }
  }
}

}  // namespace zev::intrnplw
