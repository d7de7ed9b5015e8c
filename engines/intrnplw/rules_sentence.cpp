// The shape of a sentence: its length, its first letter and its last mark.
#include "rules.h"

namespace zev::intrnplw {
namespace {

using plainwise::Rule;

bool IsEndMark(const Token& t) {
  return t.kind == TokenKind::Punct &&
         (t.text == "." || t.text == "!" || t.text == "?" || t.text == ":" || t.text == ";" ||
          t.text == "..." || t.text == "\x85");
}

bool IsCloser(const Token& t) {
  return t.kind == TokenKind::Punct && (t.text == ")" || t.text == "\"" || t.text == "'" ||
                                        t.text == "]" || t.text == "\x94" || t.text == "\x92");
}

// The mark that ends the sentence, looking through closing brackets and
// quotes; tokens.size() when there is none.
std::size_t EndMark(const SentenceContext& s) {
  std::size_t i = s.tokens.size();
  while (i > 0 && IsCloser(s.tokens[i - 1])) --i;
  if (i > 0 && IsEndMark(s.tokens[i - 1])) return i - 1;
  // "etc." at the end carries the period of the sentence.
  if (i > 0 && s.tokens[i - 1].kind == TokenKind::Word && s.tokens[i - 1].text.back() == '.')
    return i - 1;
  return s.tokens.size();
}

bool HasSubjectVerb(const SentenceContext& s) {
  if (!s.parse || !s.parse->complete) return false;
  for (const ParsedLink& l : s.parse->links)
    if (l.Is("S") && !l.Is("SJ")) return true;
  return false;
}

void CheckLong(SentenceContext& s) {
  int words = s.WordCount();
  if (words <= s.profile.longSentence) return;
  s.Add(Rule::Long, 0, s.tokens.size(),
        "Long sentence: " + std::to_string(words) + " words, more than " +
            std::to_string(s.profile.longSentence) + ". Split it into shorter sentences.");
}

void CheckCapital(SentenceContext& s) {
  std::size_t i = s.FirstWordIndex();
  if (i >= s.tokens.size()) return;
  const Token& t = s.tokens[i];
  if (t.kind != TokenKind::Word || t.innerCaps || t.capitalized) return;
  unsigned char first = static_cast<unsigned char>(t.text[0]);
  if (!(first >= 'a' && first <= 'z')) return;
  // Commands and terms written in small letters stay as they are.
  if (s.userWords.HasExact(t.text)) return;
  // A list item without an end mark is a fragment that continues its header.
  if (s.kind == BlockKind::ListItem && EndMark(s) == s.tokens.size()) return;
  Finding& f = s.Add(Rule::CapIni, i, i + 1, "Start the sentence with a capital letter.");
  f.replacements.push_back(Capitalize(t.text));
}

void CheckPeriod(SentenceContext& s) {
  if (!s.lastInBlock || s.kind == BlockKind::Heading) return;
  if (EndMark(s) != s.tokens.size()) return;
  std::size_t last = s.LastWordIndex();
  if (last >= s.tokens.size()) return;
  // LISTINTRO says what a list header needs.
  if (s.listFollows && s.kind != BlockKind::ListItem) return;
  // Titles, table cells and list fragments carry no period: only a clause
  // with a subject, or the last of several sentences, must end with one.
  bool needs = s.sentencesInBlock > 1;
  if (!needs && s.WordCount() >= 4) {
    if (s.parse) {
      needs = HasSubjectVerb(s);
    } else {
      for (std::size_t i = 1; i < s.tokens.size(); ++i)
        if (s.Classes(i) & (kBePresent | kBePast | kModal)) needs = true;
    }
  }
  if (!needs) return;
  Finding& f = s.Add(Rule::Period, last, last + 1, "The sentence has no period at its end.");
  f.replacements.push_back(s.tokens[last].text + ".");
}

bool LooksLikeQuestion(const SentenceContext& s) {
  std::size_t i = s.FirstWordIndex();
  if (i + 1 >= s.tokens.size() || !s.IsWord(i)) return false;
  std::uint32_t first = s.Classes(i);
  const Token& next = s.tokens[i + 1];
  std::uint32_t second = s.Classes(i + 1);
  if (next.lower == "to") return false;  // "How to install the tool."
  if (first & kQuestionAux) {
    // "Do this first.", "Have the operator check it.": orders, unless a
    // pronoun subject follows.
    if (s.tokens[i].lower == "do" || s.tokens[i].lower == "have")
      return (second & kSubjectPronoun) != 0;
    // "Is the file open", "Can you restart": a subject right after the verb.
    if (second & (kSubjectPronoun | kDeterminer))
      return !(second & kObjectPronoun) || next.lower == "you" || next.lower == "it";
    if (next.kind == TokenKind::Placeholder) return true;
    return false;
  }
  if ((first & kQuestionWord) && !(first & kSubordinator)) {
    // "What is", "Which file does", "How do"
    if (second & (kQuestionAux | kModal | kDo)) return true;
    if (s.IsWord(i + 2) && (s.Classes(i + 2) & (kQuestionAux | kModal | kDo)) &&
        !(second & kPreposition))
      return true;
  }
  if (s.parse && s.parse->complete) {
    for (const ParsedLink& l : s.parse->links)
      if (l.left == 0 && (l.Is("Qd") || l.Is("Wq") || l.Is("Qw") || l.Is("Qe"))) return true;
  }
  return false;
}

void CheckQuestion(SentenceContext& s) {
  std::size_t end = EndMark(s);
  if (end >= s.tokens.size() || s.tokens[end].text != ".") return;
  if (!LooksLikeQuestion(s)) return;
  Finding& f = s.Add(Rule::Quest, end, end + 1,
                     "The sentence asks a question: end it with a question mark.");
  f.replacements.push_back("?");
}

void CheckListIntroduction(SentenceContext& s) {
  std::size_t end = EndMark(s);
  bool endsWithColon = end < s.tokens.size() && s.tokens[end].text == ":";
  if (endsWithColon || s.kind == BlockKind::Heading) return;
  std::size_t last = s.LastWordIndex();
  if (last >= s.tokens.size()) return;
  const std::string& lastWord = s.tokens[last].lower;
  bool announces = lastWord == "following" || lastWord == "follows";
  // An item followed by the next item introduces nothing.
  bool header = s.lastInBlock && s.listFollows && s.kind != BlockKind::ListItem;
  if (!announces && !header) return;
  if (end < s.tokens.size() && s.tokens[end].text == "?") return;
  if (end < s.tokens.size() && s.tokens[end].text == ".") {
    Finding& f = s.Add(Rule::ListIntro, end, end + 1,
                       "A sentence that introduces a list ends with a colon.");
    f.replacements.push_back(":");
  } else if (end == s.tokens.size()) {
    Finding& f = s.Add(Rule::ListIntro, last, last + 1,
                       "A sentence that introduces a list ends with a colon.");
    f.replacements.push_back(s.tokens[last].text + ":");
  }
}

}  // namespace

void CheckSentenceShape(SentenceContext& s) {
  const Profile& p = s.profile;
  if (p.Checks(Rule::Long)) CheckLong(s);
  if (p.Checks(Rule::CapIni)) CheckCapital(s);
  if (p.Checks(Rule::Period)) CheckPeriod(s);
  if (p.Checks(Rule::Quest)) CheckQuestion(s);
  if (p.Checks(Rule::ListIntro)) CheckListIntroduction(s);
}

}  // namespace zev::intrnplw
