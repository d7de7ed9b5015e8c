// Rules on the words of a sentence and their neighbours.
#include "rules.h"

namespace zev::intrnplw {
namespace {

using plainwise::Rule;

// Punctuation that closes a stretch of words: the double-negative and mixed-conjunction checks
// drop their pending words at one, and CheckPronounCase stops its backward search there.
bool IsClauseBreak(const Token& t) {
  return t.kind == TokenKind::Punct &&
         (t.text == "," || t.text == ";" || t.text == ":" || t.text == "(" || t.text == ")" ||
          t.text == "-" || t.text == "\x96" || t.text == "\x97");
}

// The article a word takes ("an hour", "a user", "an SQL", "an 8-bit").
std::string ArticleFor(const SentenceContext& s, const Token& t) {
  const Language& l = s.language;
  // Numbers and digit-led words such as "8-bit" get their article from the digits, not from the
  // article tables.
  if (t.kind == TokenKind::Number || (t.lower[0] >= '0' && t.lower[0] <= '9')) {
    const std::string& n = t.lower;
    if (n[0] == '8') return "an";
    // Only a leading run of 2 or 5 digits takes "an": "18" and "11000" do, "110" does not, and
    // "18-bit" counts two digits.
    if (n.rfind("11", 0) == 0 || n.rfind("18", 0) == 0) {
      std::size_t digits = n.find_first_not_of("0123456789");
      std::size_t length = digits == std::string::npos ? n.size() : digits;
      if (length == 2 || length == 5) return "an";  // eleven, eighteen, eleven thousand
    }
    return "a";
  }
  // Lookups run from most to least specific: the token as written, the letter-by-letter acronym
  // rule, the lowercase word, prefixes, then the first letter, so an exact-case entry overrides
  // the acronym rule.
  if (auto it = l.articleWords.find(t.text); it != l.articleWords.end()) return it->second;
  // Only all-caps tokens made purely of letters use this rule; one with other marks falls through
  // to the tables.
  if (t.allCaps && t.lower.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos) {
    // Acronyms spoken letter by letter: "an HTML page", "a USB stick".
    return std::string("aefhilmnorsx").find(t.lower[0]) != std::string::npos ? "an" : "a";
  }
  if (auto it = l.articleWords.find(t.lower); it != l.articleWords.end()) return it->second;
  // The first matching prefix in the container's iteration order decides.
  for (const auto& [prefix, article] : l.articlePrefixes)
    if (t.lower.rfind(prefix, 0) == 0) return article;
  return std::string("aeiou").find(t.lower[0]) != std::string::npos ? "an" : "a";
}

// Stops one short of the end because an article needs a following token; quote tokens between the
// article and the word are skipped, and non-ASCII words are not judged.
void CheckArticles(SentenceContext& s) {
  for (std::size_t i = 0; i + 1 < s.tokens.size(); ++i) {
    const Token& t = s.tokens[i];
    if (t.kind != TokenKind::Word || (t.lower != "a" && t.lower != "an")) continue;
    std::size_t next = i + 1;
    while (next < s.tokens.size() && s.tokens[next].kind == TokenKind::Punct &&
           (s.tokens[next].text == "\"" || s.tokens[next].text == "'" ||
            s.tokens[next].text == "\x93"))
      ++next;
    if (next >= s.tokens.size()) continue;
    const Token& w = s.tokens[next];
    if (w.kind != TokenKind::Word && w.kind != TokenKind::Number) continue;
    if (w.kind == TokenKind::Word && !w.ascii) continue;
    std::string expected = ArticleFor(s, w);
    if (expected == t.lower) continue;
    Finding& f =
        s.Add(Rule::An, i, i + 1,
              "Use \"" + expected + "\" before \"" + w.text + "\": the article follows the sound.");
    f.replacements.push_back(MatchInitialCase(expected, t.text));
  }
}

// For "file(s)", paren is 4, the singular keeps the writer's case as "file", and the suggestions
// are "files" and "one or more files".
void CheckPlural(SentenceContext& s) {
  for (std::size_t i = 0; i < s.tokens.size(); ++i) {
    const Token& t = s.tokens[i];
    if (t.kind != TokenKind::Word) continue;
    std::size_t paren = t.lower.find('(');
    // A token starting with "(" has no singular to keep; the tail must be exactly "(s)" or "(es)".
    if (paren == std::string::npos || paren == 0) continue;
    std::string tail = t.lower.substr(paren);
    if (tail != "(s)" && tail != "(es)") continue;
    std::string singular = t.text.substr(0, paren);
    std::string plural = singular + (tail == "(s)" ? "s" : "es");
    Finding& f =
        s.Add(Rule::Plur, i, i + 1, "Do not write the plural as \"(s)\": say how many there are.");
    f.replacements.push_back(plural);
    f.replacements.push_back(MatchInitialCase("one or more ", t.text) + plural);
  }
}

// Matches the single token "and/or" (span 1) or "and" followed by the word "or" (span 2); the
// replacement "or" covers the whole span.
void CheckAndOr(SentenceContext& s) {
  for (std::size_t i = 0; i < s.tokens.size(); ++i) {
    const Token& t = s.tokens[i];
    if (t.kind != TokenKind::Word) continue;
    std::size_t n = 0;
    if (t.lower == "and/or") {
      n = 1;
    } else if (t.lower == "and" && i + 1 < s.tokens.size() && s.tokens[i + 1].lower == "or" &&
               s.tokens[i + 1].kind == TokenKind::Word) {
      n = 2;
    } else {
      continue;
    }
    Finding& f = s.Add(Rule::AndOr, i, i + n,
                       "\"And/or\" is unclear: write \"or\", or \"A or B, or both\".");
    f.replacements.push_back(MatchInitialCase("or", t.text));
  }
}

// Adjacent words equal in lowercase, so "The the" is caught; punctuation between them breaks the
// pair.
void CheckDuplicates(SentenceContext& s) {
  for (std::size_t i = 0; i + 1 < s.tokens.size(); ++i) {
    const Token& a = s.tokens[i];
    const Token& b = s.tokens[i + 1];
    if (a.kind != TokenKind::Word || b.kind != TokenKind::Word || a.lower != b.lower) continue;
    if (a.lower == "that" || a.lower == "had") continue;  // "that that", "had had" can be right
    Finding& f = s.Add(Rule::DupWord, i, i + 2, "The word \"" + a.text + "\" is written twice.");
    f.replacements.push_back(a.text);
    // Skips the second word so "the the the" gives one finding on the first two words, not two
    // overlapping ones.
    ++i;
  }
}

// An adjective in comparedBase already compares ("more better") and is suggested alone; one in
// comparison has a short form, taken from first for "more" and second for "most".
void CheckComparison(SentenceContext& s) {
  for (std::size_t i = 0; i + 1 < s.tokens.size(); ++i) {
    const Token& t = s.tokens[i];
    if (t.kind != TokenKind::Word || (t.lower != "more" && t.lower != "most") || !s.IsWord(i + 1))
      continue;
    const Token& adjective = s.tokens[i + 1];
    bool superlative = t.lower == "most";
    if (auto it = s.language.comparedBase.find(adjective.lower);
        it != s.language.comparedBase.end()) {
      Finding& f = s.Add(Rule::AdjComp, i, i + 2,
                         "Double comparison: \"" + adjective.text + "\" compares already.");
      f.replacements.push_back(MatchInitialCase(adjective.lower, t.text));
      ++i;
      continue;
    }
    auto it = s.language.comparison.find(adjective.lower);
    if (it == s.language.comparison.end()) continue;
    // "more new users": "more" counts the users, it does not compare "new".
    // "most new users" counts the users; "the most simple method" compares.
    bool nounAfter = s.TagStarts(i + 2, "n") || s.TagStarts(i + 2, "s") || s.TagStarts(i + 2, "p");
    bool article = i > 0 && (s.tokens[i - 1].lower == "the" || s.tokens[i - 1].lower == "a" ||
                             s.tokens[i - 1].lower == "an");
    // "more new users" (noun-like tag after, no article) is skipped; "the most simple method" has
    // an article and is flagged.
    if (nounAfter && !article) continue;
    const std::string& form = superlative ? it->second.second : it->second.first;
    Finding& f =
        s.Add(Rule::AdjComp, i, i + 2,
              "Short adjective: write \"" + form + "\" instead of \"" + s.TextOf(i, i + 2) + "\".");
    f.replacements.push_back(MatchInitialCase(form, t.text));
    ++i;
  }
}

// "not", "n't", "never", "cannot": negations of the verb.
bool NegatesVerb(const Token& t) {
  // The length test needs a letter before "n't", so a token that is only "n't" does not match
  // here.
  if (t.lower.size() > 3 && t.lower.compare(t.lower.size() - 3, 3, "n't") == 0) return true;
  return t.lower == "not" || t.lower == "never" || t.lower == "cannot";
}

// Broader than NegatesVerb: any word the language data puts in kNegation counts.
bool IsNegation(const SentenceContext& s, std::size_t i) {
  const Token& t = s.tokens[i];
  if (t.kind != TokenKind::Word) return false;
  if (t.lower.size() > 3 && t.lower.compare(t.lower.size() - 3, 3, "n't") == 0) return true;
  return (s.Classes(i) & kNegation) != 0;
}

// One pending negation per clause; tokens.size() means none, and a clause break or subordinator
// clears it.
void CheckDoubleNegatives(SentenceContext& s) {
  std::size_t negation = s.tokens.size();
  bool neither = false;
  for (std::size_t i = 0; i < s.tokens.size(); ++i) {
    const Token& t = s.tokens[i];
    if (IsClauseBreak(t) || (s.Classes(i) & kSubordinator)) {
      negation = s.tokens.size();
      neither = false;
      continue;
    }
    if (t.kind != TokenKind::Word) continue;
    // "not unusual": a negation before an adjective with a negative prefix.
    if (negation < s.tokens.size() && i - negation <= 3) {
      auto it = s.language.negativeAdjectives.find(t.lower);
      if (it != s.language.negativeAdjectives.end()) {
        Finding& f = s.Add(Rule::DoubleNeg, negation, i + 1,
                           "Double negative: say it positively (\"" + it->second + "\").");
        // The replacement swaps the whole marked span for the positive word, so it is offered only
        // when the two words are adjacent.
        if (i == negation + 1)
          f.replacements.push_back(MatchInitialCase(it->second, s.tokens[negation].text));
        negation = s.tokens.size();
        continue;
      }
    }
    if (!IsNegation(s, i)) continue;
    if (t.lower == "neither") neither = true;
    // "neither ... nor" is one negation, so the nor never pairs with it.
    if (t.lower == "nor" && neither) continue;
    // "no files and no folders" negates twice but says one thing: a double
    // negative needs a negated verb.
    if (negation < s.tokens.size() && (NegatesVerb(t) || NegatesVerb(s.tokens[negation]))) {
      s.Add(Rule::DoubleNeg, negation, i + 1, "Double negative: say it positively.");
      negation = s.tokens.size();
      continue;
    }
    // NegatesVerb(t) can only be true here when nothing is pending, so the clause's first negation
    // stays pending.
    if (negation == s.tokens.size() || NegatesVerb(t)) negation = i;
  }
}

// "between you and I", "Me and the operator".
void CheckPronounCase(SentenceContext& s) {
  const auto& other = s.language.otherCase;
  std::size_t first = s.FirstWordIndex();
  for (std::size_t i = 0; i < s.tokens.size(); ++i) {
    const Token& t = s.tokens[i];
    if (t.kind != TokenKind::Word) continue;
    auto it = other.find(t.lower);
    if (it == other.end()) continue;
    bool subjectForm = (s.Classes(i) & kSubjectPronoun) != 0;
    bool afterAnd = i >= 2 && (s.tokens[i - 1].lower == "and" || s.tokens[i - 1].lower == "or");
    bool beforeAnd = i + 1 < s.tokens.size() &&
                     (s.tokens[i + 1].lower == "and" || s.tokens[i + 1].lower == "or");
    // Subject form after "and"/"or" ("between you and I"): flagged when a preposition or verb tag
    // precedes the pair and no verb-like word follows.
    if (subjectForm && afterAnd) {
      // An object position: a preposition or a verb before the pair, and no
      // verb after it.
      bool objectBefore = false;
      // Token k-1 is tested, covering indices i-2 down to i-5; in "It is between you and I", i is
      // 5 and "between" at 2 is found at k = 3.
      for (std::size_t k = i - 1; k > 0 && k + 5 > i; --k) {
        std::uint32_t c = s.Classes(k - 1);
        if ((c & kPreposition) || s.TagStarts(k - 1, "v")) {
          objectBefore = true;
          break;
        }
        if (IsClauseBreak(s.tokens[k - 1])) break;
      }
      std::size_t next = i + 1;
      bool verbAfter = next < s.tokens.size() &&
                       ((s.Classes(next) & (kModal | kBe | kHave | kDo)) || s.TagStarts(next, "v"));
      if (objectBefore && !verbAfter) {
        Finding& f = s.Add(Rule::PronCase, i, i + 1,
                           "Pronoun after a preposition or verb: use \"" + it->second + "\".");
        f.replacements.push_back(it->second);
      }
      continue;
    }
    // "her", "it" and "you" are excluded, so they are never moved to the subject form.
    if (!subjectForm && t.lower != "her" && t.lower != "it" && t.lower != "you") {
      // Subject place: the sentence's first word before "and"/"or" ("Me and the operator"), or a
      // word after "and"/"or" followed by a modal, be, have or do.
      bool subjectPlace = (i == first && beforeAnd);
      if (!subjectPlace && afterAnd && i + 1 < s.tokens.size()) {
        std::size_t next = i + 1;
        subjectPlace = (s.Classes(next) & (kModal | kBe | kHave | kDo)) != 0;
      }
      if (subjectPlace) {
        Finding& f =
            s.Add(Rule::PronCase, i, i + 1, "Pronoun in the subject: use \"" + it->second + "\".");
        f.replacements.push_back(MatchInitialCase(it->second, t.text));
      }
    }
  }
}

// "Select A and B or C": which items go together is not clear.
void CheckMixedConjunctions(SentenceContext& s) {
  // Last "and" and last counted "or" in the current clause; tokens.size() means not seen.
  std::size_t andAt = s.tokens.size(), orAt = s.tokens.size();
  bool either = false;
  for (std::size_t i = 0; i < s.tokens.size(); ++i) {
    const Token& t = s.tokens[i];
    if (IsClauseBreak(t) || (s.Classes(i) & kSubordinator)) {
      andAt = orAt = s.tokens.size();
      either = false;
      continue;
    }
    if (t.kind != TokenKind::Word) continue;
    // After "either", "whether" or "between", each "or" in the clause is taken as a chosen
    // alternative and ignored.
    if (t.lower == "either" || t.lower == "whether" || t.lower == "between") either = true;
    if (t.lower == "and") andAt = i;
    if (t.lower == "or") {
      // "two or more", "version 2 or later": fixed phrases, not a choice.
      if (i + 1 < s.tokens.size()) {
        const std::string& next = s.tokens[i + 1].lower;
        if (next == "more" || next == "less" || next == "later" || next == "earlier" ||
            next == "higher" || next == "lower" || next == "greater" || next == "fewer" ||
            next == "both" || next == "not")
          continue;
      }
      if (either) continue;
      orAt = i;
    }
    if (andAt < s.tokens.size() && orAt < s.tokens.size()) {
      std::size_t a = std::min(andAt, orAt), b = std::max(andAt, orAt);
      // The span runs one word before the first conjunction to one after the second: "Select A and
      // B or C" has and at 2, or at 4, span 1 to 6, "A and B or C".
      std::size_t from = a > 0 ? a - 1 : a;
      std::size_t to = std::min(b + 2, s.tokens.size());
      s.Add(Rule::Coord1, from, to,
            "\"And\" and \"or\" in one phrase: use a list or repeat the words so that the grouping "
            "is clear.");
      andAt = orAt = s.tokens.size();
    }
  }
}

}  // namespace

// Each check runs only if the profile enables its rule, and all append to the same findings in
// this order.
void CheckTokens(SentenceContext& s) {
  const Profile& p = s.profile;
  if (p.Checks(Rule::Plur)) CheckPlural(s);
  if (p.Checks(Rule::AndOr)) CheckAndOr(s);
  if (p.Checks(Rule::DupWord)) CheckDuplicates(s);
  if (p.Checks(Rule::An)) CheckArticles(s);
  if (p.Checks(Rule::AdjComp)) CheckComparison(s);
  if (p.Checks(Rule::DoubleNeg)) CheckDoubleNegatives(s);
  if (p.Checks(Rule::PronCase)) CheckPronounCase(s);
  if (p.Checks(Rule::Coord1)) CheckMixedConjunctions(s);
}

}  // namespace zev::intrnplw
