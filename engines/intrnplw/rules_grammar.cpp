// Rules that read the parser's linkage (and fall back to the words where
// the parser gave none).
#include <algorithm>
#include <set>

#include "rules.h"

namespace zev::intrnplw {
namespace {

using plainwise::Rule;

// Only a punctuation token whose whole text is "," counts as a comma.
bool IsComma(const Token& t) {
  return t.kind == TokenKind::Punct && t.text == ",";
}

// A string shorter than the tail never matches, so EndsWith("s", "ss") is false. Callers pass the
// lowercased token text.
bool EndsWith(const std::string& s, const char* tail) {
  std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Maps a parse word index to its token index. A negative word index stays -1, so callers test for
// < 0. It reads s.parse, which must be set.
int TokenOf(const SentenceContext& s, int word) {
  return word < 0 ? -1 : s.parse->words[static_cast<std::size_t>(word)].token;
}

// A word in the adverb class always counts. Any other word counts only if it has more than four
// letters, ends in "ly", and is not tagged as a verb or an adjective. A four-letter word such as
// "only" can pass only through its class.
bool IsAdverb(const SentenceContext& s, std::size_t i) {
  if (!s.IsWord(i)) return false;
  if (s.Classes(i) & kAdverb) return true;
  const std::string& w = s.tokens[i].lower;
  return EndsWith(w, "ly") && w.size() > 4 && !s.TagStarts(i, "v") && !s.TagStarts(i, "a");
}

// A tag starting "v-d" decides yes at once. An adjective, noun or "g" tag rules the word out.
// Other verb tags, other tags and untagged words fall back to the spelling test of the morphology.
bool IsParticiple(const SentenceContext& s, std::size_t j) {
  if (!s.IsWord(j)) return false;
  std::string tag = s.Tag(j);
  if (!tag.empty()) {
    if (tag.rfind("v-d", 0) == 0) return true;
    if (tag[0] == 'a' || tag[0] == 'n' || tag[0] == 'g') return false;
    if (tag[0] == 'v') return s.morphology.LooksLikeParticiple(s.tokens[j].lower);
  }
  return s.morphology.LooksLikeParticiple(s.tokens[j].lower);
}

// Decides the number of the agent phrase for the rewrite, from the phrase's first word (its
// determiner) and its last word (its head).
bool IsPlural(const SentenceContext& s, std::size_t first, std::size_t head) {
  const std::string& w = s.tokens[head].lower;
  // Pronouns that take the plain verb: "they read", "I read".
  if (w == "they" || w == "them" || w == "we" || w == "us" || w == "you" || w == "i" || w == "me")
    return true;
  // A determiner's number outweighs the head's spelling: "this series" is singular and "these
  // data" is plural.
  if (s.Classes(first) & kSingularDeterminer) return false;
  if (s.Classes(first) & kPluralDeterminer) return true;
  // Without a determiner, a trailing "s" marks a plural unless the word ends in "ss", "us" or
  // "is": "servers" is plural, while "class", "status" and "analysis" are not.
  return EndsWith(w, "s") && !EndsWith(w, "ss") && !EndsWith(w, "us") && !EndsWith(w, "is");
}

// "The file is read by the server" -> "The server reads the file".
std::string ActiveForm(const SentenceContext& s, std::size_t subjectFirst, std::size_t verbFirst,
                       std::size_t be, std::size_t participle, std::size_t by,
                       std::size_t agentEnd) {
  const Morphology& m = s.morphology;
  // A rewrite is built only when the subject starts the sentence and is one to six tokens long. An
  // empty string tells the caller to offer no replacement.
  if (subjectFirst != s.FirstWordIndex() || verbFirst <= subjectFirst ||
      verbFirst - subjectFirst > 6)
    return {};
  // Punctuation, a clause word, a modal, a form of "be" or a verb-tagged token inside the subject
  // means it is not a plain noun phrase, so no rewrite is made.
  for (std::size_t k = subjectFirst; k < verbFirst; ++k) {
    const Token& t = s.tokens[k];
    if (t.kind == TokenKind::Punct || (s.Classes(k) & (kSubordinator | kModal | kBe)) ||
        s.TagStarts(k, "v"))
      return {};
  }
  // Every tense below is built from the participle's base, so a participle with no known base
  // gives no rewrite.
  std::string base = m.VerbBase(s.tokens[participle].lower);
  if (base.empty()) return {};
  // The agent runs from the word after "by" up to agentEnd, and its last token is taken as its
  // head.
  std::size_t agentFirst = by + 1, agentHead = agentEnd - 1;
  bool plural = IsPlural(s, agentFirst, agentHead);
  const std::string& beWord = s.tokens[be].lower;
  std::string verb;
  // The agent's number, not the old subject's, picks the present form. "is read by the server"
  // gives ThirdPerson("read") = "reads", and "is read by users" gives "read".
  if (beWord == "is" || beWord == "are" || beWord == "am") {
    verb = plural ? base : m.ThirdPerson(base);
  } else if (beWord == "was" || beWord == "were") {
    // The past tense ignores number, so both "was read by" and "were read by" give Past("read").
    verb = m.Past(base);
  } else if (beWord == "be" && verbFirst < be && (s.Classes(verbFirst) & kModal)) {
    verb = s.tokens[verbFirst].text + " " + base;
  } else if (beWord == "been" && verbFirst < be && (s.Classes(verbFirst) & kHave)) {
    verb = std::string(plural ? "have" : "has") + " " + m.Participle(base);
  } else {
    return {};
  }
  // An adverb between "be" and the participle moves in front of the new verb: "is often read"
  // gives "often reads".
  for (std::size_t k = be + 1; k < participle; ++k)
    verb = s.tokens[k].text + " " + verb;  // adverbs
  // The verb phrase always comes after the agent, so its first letter is lowered.
  verb[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(verb[0])));

  std::string agent = s.TextOf(agentFirst, agentEnd);
  // A one-word agent that is an object pronoun with an entry in the otherCase table takes its
  // other case. "by us" becomes "we", which Capitalize at the end turns into "We".
  if (agentEnd - agentFirst == 1) {
    auto it = s.language.otherCase.find(s.tokens[agentFirst].lower);
    if (it != s.language.otherCase.end() && (s.Classes(agentFirst) & kObjectPronoun))
      agent = it->second;
  }
  // The old subject, the tokens from the first word up to the verb group, becomes the object.
  std::string object = s.TextOf(subjectFirst, verbFirst);
  const Token& head = s.tokens[subjectFirst];
  // A one-word pronoun subject switches case the same way ("he" becomes "him"), or is just
  // lowercased when the table has no entry for it.
  if (verbFirst - subjectFirst == 1 && (s.Classes(subjectFirst) & kSubjectPronoun)) {
    auto it = s.language.otherCase.find(head.lower);
    object = it != s.language.otherCase.end() ? it->second : head.lower;
  } else if (head.capitalized && !head.allCaps && !head.innerCaps && head.kind == TokenKind::Word &&
             s.speller.Knows(head.lower)) {
    object[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(object[0])));
  }
  // Words between the participle and "by" follow the object. "The file is read daily by the
  // server" gives "The server reads the file daily".
  std::string after;
  for (std::size_t k = participle + 1; k < by; ++k) after += " " + s.tokens[k].text;
  return Capitalize(agent) + " " + verb + " " + object + after;
}

void CheckPassives(SentenceContext& s) {
  // PASS (a passive with no agent) and SIMPLEPASS (a passive with an agent) share one scan. Each
  // of them reports only if the profile enables it.
  bool pass = s.profile.Checks(Rule::Pass), simple = s.profile.Checks(Rule::SimplePass);
  if (!pass && !simple) return;
  for (std::size_t i = 0; i < s.tokens.size(); ++i) {
    // Each form of "be" may start a passive. Up to two adverbs may sit between it and the
    // participle.
    if (!s.IsWord(i) || !(s.Classes(i) & kBe)) continue;
    std::size_t j = i + 1;
    while (j < s.tokens.size() && j < i + 3 && IsAdverb(s, j)) ++j;
    // j is the first token after the skipped adverbs. If j is not a participle, there is no
    // passive here.
    if (!IsParticiple(s, j)) continue;
    std::size_t verbFirst = i;
    // A modal or a form of "have" just before "be" or "been" belongs to the verb group, so the
    // finding starts there, as in "must be read" and "has been read".
    if (i > 0 && (s.Classes(i - 1) & (kModal | kHave)) &&
        (s.tokens[i].lower == "be" || s.tokens[i].lower == "been"))
      verbFirst = i - 1;
    // An agent: "by" and a noun phrase ("by the server"), not "by default"
    // or "by using".
    std::size_t by = j + 1;
    while (by < s.tokens.size() && by < j + 3 && IsAdverb(s, by)) ++by;
    // An agent needs "by" within two adverbs after the participle, followed by a word or
    // placeholder. That word must not be in the agentless class and must not end in "ing".
    bool agent = by + 1 < s.tokens.size() && s.tokens[by].lower == "by" &&
                 (s.IsWord(by + 1) || s.tokens[by + 1].kind == TokenKind::Placeholder) &&
                 !(s.Classes(by + 1) & kAgentless) && !EndsWith(s.tokens[by + 1].lower, "ing");
    // "by hand", "by mail": a bare singular noun tells how, not who.
    if (agent && s.IsWord(by + 1)) {
      const Token& a = s.tokens[by + 1];
      // A bare noun has no determiner or pronoun class, is lowercase, and is not a plural in "s"
      // (words ending in "ss" still count as bare).
      bool bare = !(s.Classes(by + 1) & (kDeterminer | kPronoun)) && !a.capitalized &&
                  !(EndsWith(a.lower, "s") && !EndsWith(a.lower, "ss"));
      // The phrase has ended when the sentence ends, when punctuation follows, or when a
      // preposition, clause word or coordinator follows. So "by hand." is not an agent, but "by
      // hand tools" is.
      bool phraseEnds = by + 2 >= s.tokens.size() || !s.IsWord(by + 2) ||
                        (s.Classes(by + 2) & (kPreposition | kSubordinator | kCoordinator));
      if (bare && phraseEnds) agent = false;
    }
    // With no agent only PASS applies, because SIMPLEPASS needs the agent to build its rewrite.
    if (!agent) {
      if (pass)
        s.Add(Rule::Pass, verbFirst, j + 1,
              "Passive without an agent: say who or what does the action (\"" +
                  s.TextOf(verbFirst, j + 1) + "\").");
      // Scanning resumes after the participle, so each verb group is reported once.
      i = j;
      continue;
    }
    if (!simple) continue;
    std::size_t agentEnd = by + 1;
    const std::uint32_t stop = kPreposition | kSubordinator | kCoordinator | kBe | kModal | kHave;
    // The agent phrase takes at most five tokens after "by": words, placeholders and numbers. It
    // stops at a verb tag, or, after its first word, at a preposition, clause word, coordinator or
    // auxiliary. In "by the server and the client" it ends before "and".
    while (agentEnd < s.tokens.size() && agentEnd < by + 6 &&
           (s.IsWord(agentEnd) || s.tokens[agentEnd].kind == TokenKind::Placeholder ||
            s.tokens[agentEnd].kind == TokenKind::Number) &&
           !(agentEnd > by + 1 && (s.Classes(agentEnd) & stop)) && !s.TagStarts(agentEnd, "v"))
      ++agentEnd;
    // The finding covers only the verb group at first. When a rewrite exists, the span is widened
    // from the first word to the end of the agent, the text that the replacement stands for.
    Finding& f = s.Add(Rule::SimplePass, verbFirst, j + 1,
                       "Passive voice: make the agent the subject of the sentence.");
    std::string active = ActiveForm(s, s.FirstWordIndex(), verbFirst, i, j, by, agentEnd);
    if (!active.empty()) {
      f.begin = s.tokens[s.FirstWordIndex()].begin;
      f.end = s.tokens[agentEnd - 1].end;
      f.replacements.push_back(active);
    }
    i = j;
  }
}

// The parse that failed becomes whole when one verb takes the other number:
// the verb does not agree with its subject.
void CheckAgreement(SentenceContext& s) {
  // Runs only when a reparse function exists and the sentence parse is missing or incomplete.
  // Sentences of fewer than three words are not tried.
  if (!s.parseTokens || (s.parse && s.parse->complete) || s.WordCount() < 3) return;
  std::vector<std::pair<std::size_t, std::string>> candidates;
  // Collects at most four candidates in token order. A word found in the otherNumber table gets
  // its listed counterpart, in the token's initial case.
  for (std::size_t i = 0; i < s.tokens.size() && candidates.size() < 4; ++i) {
    if (!s.IsWord(i)) continue;
    const std::string& w = s.tokens[i].lower;
    if (auto it = s.language.otherNumber.find(w); it != s.language.otherNumber.end()) {
      candidates.push_back({i, MatchInitialCase(it->second, s.tokens[i].text)});
      continue;
    }
    std::string tag = s.Tag(i);
    // Any other candidate must have a tag that starts with "v" but not "v-d". The sentence's first
    // word is skipped.
    bool verbLike = tag.rfind("v", 0) == 0 && tag.rfind("v-d", 0) != 0;
    if (!verbLike || i == s.FirstWordIndex()) continue;
    std::string base = s.morphology.VerbBase(w);
    if (base.empty()) continue;
    // A third-person form switches to its base ("reads" becomes "read"), and a base switches to
    // its third person. Other forms, such as a past form whose base differs, are skipped.
    if (base != w && s.morphology.ThirdPerson(base) == w)
      candidates.push_back({i, base});
    else if (base == w)
      candidates.push_back({i, s.morphology.ThirdPerson(base)});
  }
  // Only the first three candidates are reparsed, each with its one token replaced. The first
  // complete reparse that also yields a usable subject decides, so a sentence gets at most one
  // AGREE finding.
  for (std::size_t k = 0; k < candidates.size() && k < 3; ++k) {
    auto [index, form] = candidates[k];
    std::optional<ParseResult> repaired = s.parseTokens(0, s.tokens.size(), {{index, form}});
    if (!repaired || !repaired->complete) continue;
    // The subject is the word on the left of the verb's S link; a name or a
    // placeholder has no number the rule can trust.
    int verbWord = repaired->WordOf(static_cast<int>(index));
    int subject = -1;
    // The subject is the left end of an S link that ends at the verb, or the right end of an SI
    // link that starts at the verb. Links that are also SJ are skipped. A later link overwrites an
    // earlier one.
    for (const ParsedLink& l : repaired->links) {
      if (!l.Is("S") || l.Is("SJ")) continue;
      if (l.right == verbWord) subject = repaired->words[static_cast<std::size_t>(l.left)].token;
      if (l.left == verbWord && l.Is("SI"))
        subject = repaired->words[static_cast<std::size_t>(l.right)].token;
    }
    if (subject < 0) continue;
    const Token& t = s.tokens[static_cast<std::size_t>(subject)];
    // If no subject is found, or the subject is not a word, is capitalized but is not the first
    // word, or is all capitals, this candidate is dropped and the next one is tried.
    if (t.kind != TokenKind::Word ||
        (t.capitalized && static_cast<std::size_t>(subject) != s.FirstWordIndex()) || t.allCaps)
      continue;
    Finding& f = s.Add(Rule::Agree, index, index + 1,
                       "The verb does not agree with its subject \"" + t.text + "\".");
    f.replacements.push_back(form);
    return;
  }
}

void CheckMissingSubject(SentenceContext& s) {
  std::size_t i = s.FirstWordIndex();
  // At least one token must follow the first word.
  if (!s.IsWord(i) || i + 1 >= s.tokens.size()) return;
  // Any "?" in the sentence ends the check, so questions that open with a verb are not reported.
  for (const Token& t : s.tokens)
    if (t.IsPunct("?")) return;
  const Token& t = s.tokens[i];
  const std::string& w = t.lower;
  // A finite auxiliary as the first word is reported only if a participle or an adjective-tagged
  // word follows it, after any adverbs: "Was not found." is reported, but "Has the file..." is
  // not.
  bool finiteAux = w == "is" || w == "are" || w == "was" || w == "were" || w == "has" ||
                   w == "had" || w == "does" || w == "did";
  if (finiteAux) {
    std::size_t j = i + 1;
    while (j < s.tokens.size() && IsAdverb(s, j)) ++j;
    if (IsParticiple(s, j) || s.TagStarts(j, "a")) {
      s.Add(Rule::MisSubj, i, i + 1,
            "The sentence has no subject: say who or what \"" + t.text + "\".");
    }
    return;
  }
  // Otherwise the first word must look like a third-person verb: at least four letters, ending in
  // "s" but not "ss", and equal to ThirdPerson of its base. "Returns" qualifies and "Class" does
  // not.
  if (!EndsWith(w, "s") || EndsWith(w, "ss") || w.size() < 4) return;
  std::string base = s.morphology.VerbBase(w);
  if (base.empty() || base == w || s.morphology.ThirdPerson(base) != w) return;
  // Nouns such as "Files" can pass that test too, so the tag must also start with "v". With no
  // tag, the next token decides: a determiner, object pronoun, number or placeholder ("Returns the
  // value", "Takes 5 seconds") points to a verb.
  std::string tag = s.Tag(i);
  bool verb = tag.rfind("v", 0) == 0;
  if (tag.empty()) {
    std::uint32_t next = s.Classes(i + 1);
    verb = (next & (kDeterminer | kObjectPronoun)) || s.tokens[i + 1].kind == TokenKind::Number ||
           s.tokens[i + 1].kind == TokenKind::Placeholder;
  }
  if (!verb) return;
  s.Add(Rule::MisSubj, i, i + 1,
        "The sentence has no subject: say who or what \"" + t.text + "\".");
}

void CheckNounStrings(SentenceContext& s) {
  if (!s.parse) return;
  const ParseResult& p = *s.parse;
  std::set<int> reported;
  // Each word that does not itself modify another word through an AN link may be the head of a
  // noun string.
  for (std::size_t h = 0; h < p.words.size(); ++h) {
    bool modifiesFurther = false;
    std::set<int> members{static_cast<int>(h)};
    for (const ParsedLink& l : p.links)
      if (l.Is("AN") && l.left == static_cast<int>(h)) modifiesFurther = true;
    if (modifiesFurther) continue;
    // Gathers, until nothing new is added, every word linked by AN to the head or to a word
    // already gathered.
    bool grew = true;
    while (grew) {
      grew = false;
      for (const ParsedLink& l : p.links)
        if (l.Is("AN") && members.count(l.right) && !members.count(l.left)) {
          members.insert(l.left);
          grew = true;
        }
    }
    // members is a sorted set, so begin() is its leftmost word.
    int first = *members.begin();
    int length = static_cast<int>(h) - first + 1;
    // The run must reach the profile's minimum length and have no gaps. For example, members
    // {2,3,5} with head 5 give a length of 4 but only 3 members, so the run is skipped.
    if (length < s.profile.nounString || static_cast<int>(members.size()) != length) continue;
    int from = TokenOf(s, first), to = TokenOf(s, static_cast<int>(h));
    // Each starting token is reported at most once.
    if (from < 0 || to < from || reported.count(from)) continue;
    std::string run;
    for (int k = from; k <= to; ++k)
      run += (k > from ? " " : "") + s.tokens[static_cast<std::size_t>(k)].lower;
    // A run listed in the user's terms, as lowercase words joined by single spaces, is accepted.
    if (s.userWords.Knows(run)) continue;
    reported.insert(from);
    s.Add(Rule::NoTech, static_cast<std::size_t>(from), static_cast<std::size_t>(to) + 1,
          "Long noun string: " + std::to_string(length) +
              " nouns in a row are hard to read. Use prepositions, or add the term to the term "
              "file.");
  }
}

void CheckPrepositionAtEnd(SentenceContext& s) {
  std::size_t last = s.LastWordIndex();
  // The last word must be a preposition in a sentence of at least four words.
  if (!s.IsWord(last) || !(s.Classes(last) & kPreposition) || s.WordCount() < 4) return;
  // With a parse, the preposition is not stranded if it is dropped, if it has a K link (particle
  // use, as in "log in"), or if it has a J link to an object on its right.
  if (s.parse) {
    int w = s.parse->WordOf(static_cast<int>(last));
    if (w < 0 || s.parse->words[static_cast<std::size_t>(w)].dropped) return;
    for (const ParsedLink* l : s.parse->LinksAt(w)) {
      if (l->Is("K")) return;                  // a particle: "log in"
      if (l->left == w && l->Is("J")) return;  // it has its object
    }
  } else if (s.Classes(last) & kParticle) {
    return;
  }
  s.Add(Rule::PrepEnd, last, last + 1,
        "The sentence ends with the preposition \"" + s.tokens[last].text +
            "\": put it before its object.");
}

void CheckMissingThat(SentenceContext& s) {
  if (!s.Complete()) return;
  const ParseResult& p = *s.parse;
  for (const ParsedLink& l : p.links) {
    // Each Ce link is taken to join a word on its left to a clause. If that word is already a
    // clause word such as "that" or "if", nothing is missing.
    if (!l.Is("Ce")) continue;
    int verb = TokenOf(s, l.left);
    if (verb < 0) continue;
    const std::string& v = s.tokens[static_cast<std::size_t>(verb)].lower;
    if (v == "that" || v == "whether" || v == "if" || v == "so" || v == "because" || v == "when")
      continue;
    std::string tag = p.words[static_cast<std::size_t>(l.left)].tag;
    // Only verb-tagged left words count, plus "sure", as in "Make sure the disk is empty".
    if (tag.rfind("v", 0) != 0 && v != "sure") continue;
    std::size_t next = static_cast<std::size_t>(verb) + 1;
    // A clause must start with a word: a name or code after the verb is more
    // often the verb's object than a subject.
    if (next >= s.tokens.size() || s.tokens[next].kind != TokenKind::Word) continue;
    // The finding sits on the token right after the left word, with "that" as the text to insert:
    // "Check the file exists" becomes "Check that the file exists".
    Finding& f = s.Add(Rule::That, next, next + 1,
                       "Write \"that\" after \"" + s.tokens[static_cast<std::size_t>(verb)].text +
                           "\" to show where the clause starts.");
    f.insertion = "that";
  }
}

void CheckPrepositionChains(SentenceContext& s) {
  if (!s.parse) return;
  const ParseResult& p = *s.parse;
  std::set<int> inChain;
  // Chains start from each word that is not yet part of a reported chain.
  for (std::size_t n = 0; n < p.words.size(); ++n) {
    if (inChain.count(static_cast<int>(n))) continue;
    int count = 0, current = static_cast<int>(n), last = current;
    std::set<int> seen{current};
    // From the current word, follow an Mp, Mf or Mj link to a preposition, then that preposition's
    // J link to its object, and repeat from the object. Only the first matching pair is taken each
    // round, and seen prevents loops.
    for (bool more = true; more;) {
      more = false;
      for (const ParsedLink& l : p.links) {
        if (l.left != current || !(l.Is("Mp") || l.Is("Mf") || l.Is("Mj"))) continue;
        for (const ParsedLink& j : p.links) {
          if (j.left == l.right && j.Is("J") && !seen.count(j.right)) {
            ++count;
            current = last = j.right;
            seen.insert(current);
            more = true;
            break;
          }
        }
        if (more) break;
      }
    }
    // A chain of three or more phrases is reported: "the size of the cache of the disk of the
    // server" counts three.
    if (count < 3) continue;
    // Words in a reported chain never start another chain, so its tail is not reported again as a
    // shorter one.
    inChain.insert(seen.begin(), seen.end());
    int start = static_cast<int>(n);
    for (const ParsedLink& l : p.links)
      if (l.right == static_cast<int>(n) && l.Is("D") && l.left < start) start = l.left;
    int from = TokenOf(s, start), to = TokenOf(s, last);
    if (from < 0 || to < from) continue;
    s.Add(Rule::ManyPreps, static_cast<std::size_t>(from), static_cast<std::size_t>(to) + 1,
          "Awkward noun phrase: " + std::to_string(count) +
              " prepositional phrases in a row. Split it up.");
  }
}

void CheckSubordinateComma(SentenceContext& s) {
  if (!s.Complete()) return;
  std::size_t i = s.FirstWordIndex();
  // The sentence must have a complete parse and begin with a subordinator.
  if (!s.IsWord(i) || !(s.Classes(i) & kSubordinator)) return;
  const ParseResult& p = *s.parse;
  int opener = p.WordOf(static_cast<int>(i));
  int head = -1;
  // The right end of the opener's CO link is taken as the head of the main clause. If there is no
  // such link, nothing is reported.
  for (const ParsedLink& l : p.links)
    if (l.left == opener && l.Is("CO")) head = l.right;
  if (head < 0) return;
  int m = head;
  // The start moves left while the word just before it has a D, A, G, Y or E link to a word
  // between it and the head. "When it fails the server stops" moves the start from "server" to
  // "the".
  for (bool grew = true; grew;) {
    grew = false;
    for (const ParsedLink& l : p.links) {
      if (l.left == m - 1 && l.right >= m && l.right <= head &&
          (l.Is("D") || l.Is("A") || l.Is("G") || l.Is("Y") || l.Is("E"))) {
        --m;
        grew = true;
        break;
      }
    }
  }
  int main = TokenOf(s, m);
  // If the main clause starts within two tokens of the opening word, nothing is reported.
  if (main < 0 || static_cast<std::size_t>(main) <= i + 2) return;
  // A comma anywhere after the opening word: the writer has marked a
  // boundary, and a parse that puts the main clause elsewhere is more likely
  // wrong than the writer.
  for (std::size_t k = i; k < s.tokens.size(); ++k)
    if (IsComma(s.tokens[k])) return;
  std::size_t mk = static_cast<std::size_t>(main);
  // The finding runs from the end of the token before the main clause to the end of its first
  // token, with "," to insert.
  Finding& f = s.AddAt(Rule::SComma, s.tokens[mk - 1].end, s.tokens[mk].end,
                       "Put a comma after the opening clause \"" + s.TextOf(i, mk) + "\".");
  f.insertion = ",";
}

bool IsImperative(const SentenceContext& s, std::size_t m) {
  if (!s.IsWord(m)) return false;
  const std::string& w = s.tokens[m].lower;
  // "please", "do" and "be" always count. Determiners, pronouns and prepositions never do. Any
  // other word counts if it has no tag or a verb tag and is its own base form.
  if (w == "please" || w == "do" || w == "be") return true;
  if (s.Classes(m) & (kDeterminer | kPronoun | kSubjectPronoun | kPreposition)) return false;
  std::string tag = s.Tag(m);
  if (!tag.empty() && tag[0] != 'v') return false;
  return s.morphology.VerbBase(w) == w;
}

void CheckDanglingOpener(SentenceContext& s) {
  std::size_t i = s.FirstWordIndex();
  if (!s.IsWord(i) || i + 2 >= s.tokens.size()) return;
  const Token& t = s.tokens[i];
  bool opener = false;
  // There are three kinds of opener: an -ing verb form not tagged as a noun ("Running the test,
  // ..."), "to" plus a base verb ("To install it, ..."), or a word such as "after" or "by"
  // followed by an -ing word.
  if (EndsWith(t.lower, "ing") && !(s.Classes(i) & (kPreposition | kSubordinator)) &&
      !s.morphology.VerbBase(t.lower).empty() && !s.TagStarts(i, "n"))
    opener = true;
  if (t.lower == "to" && s.IsWord(i + 1) &&
      s.morphology.VerbBase(s.tokens[i + 1].lower) == s.tokens[i + 1].lower)
    opener = true;
  if ((t.lower == "after" || t.lower == "before" || t.lower == "when" || t.lower == "while" ||
       t.lower == "by" || t.lower == "on" || t.lower == "upon" || t.lower == "without") &&
      s.IsWord(i + 1) && EndsWith(s.tokens[i + 1].lower, "ing"))
    opener = true;
  if (!opener) return;
  // The opening phrase ends at the first comma after the first word. With no comma, m runs past
  // the end and nothing is reported.
  std::size_t comma = i + 1;
  while (comma < s.tokens.size() && !IsComma(s.tokens[comma])) ++comma;
  std::size_t m = comma + 1;
  if (m >= s.tokens.size()) return;
  const Token& main = s.tokens[m];
  // A main clause with "you" or an imperative as its first word is not reported.
  if (main.lower == "you" || IsImperative(s, m)) return;
  // The first word after the comma must look like a subject: a determiner, a subject pronoun, a
  // placeholder, a noun-tagged word or a capitalized word.
  bool subject = (s.Classes(m) & (kDeterminer | kSubjectPronoun)) ||
                 main.kind == TokenKind::Placeholder || s.TagStarts(m, "n") ||
                 (main.capitalized && main.kind == TokenKind::Word);
  if (!subject) return;
  // The subject's words: its determiner and modifiers up to the noun.
  std::size_t head = m;
  // The quoted subject reaches past leading determiners to the next word. For "the server", "the"
  // is a determiner without a noun tag, so head moves on to "server" and stops there.
  while (head + 1 < s.tokens.size() && s.IsWord(head + 1) && !s.TagStarts(head, "n") &&
         (s.Classes(head) & (kDeterminer)) != 0)
    ++head;
  // The finding covers the opener up to the comma, without the comma itself.
  s.Add(Rule::NonFinWarn, i, comma,
        "The opening phrase has no subject of its own: it seems to say that \"" +
            s.TextOf(m, head + 1) + "\" does it. Make the doer the subject.");
}

enum class VerbForm { None, Ing, Base };

// Determiners, prepositions, pronouns, modals, forms of "be" and "have", adverbs, and words with
// no verb base are all None.
VerbForm FormOf(const SentenceContext& s, std::size_t i) {
  if (!s.IsWord(i)) return VerbForm::None;
  const std::string& w = s.tokens[i].lower;
  std::string tag = s.Tag(i);
  if (s.Classes(i) & (kDeterminer | kPreposition | kPronoun | kModal | kBe | kHave | kAdverb))
    return VerbForm::None;
  std::string base = s.morphology.VerbBase(w);
  if (base.empty()) return VerbForm::None;
  // Ing: the word ends in "ing", differs from its base, and is untagged or tagged "g" or "v".
  if (EndsWith(w, "ing") && base != w && (tag.empty() || tag[0] == 'g' || tag[0] == 'v'))
    return VerbForm::Ing;
  // Base: the word is its own base and either has a verb tag or is untagged while a parse exists.
  if (base == w && (tag.rfind("v", 0) == 0 || (tag.empty() && s.parse))) return VerbForm::Base;
  return VerbForm::None;
}

void CheckParallelism(SentenceContext& s) {
  if (!s.parse) return;
  for (std::size_t c = 1; c + 1 < s.tokens.size(); ++c) {
    const std::string& w = s.tokens[c].lower;
    if (!s.IsWord(c) || (w != "and" && w != "or")) continue;
    // The right side is the first verb form after "and" or "or", with adverbs skipped.
    std::size_t r = c + 1;
    while (r < s.tokens.size() && IsAdverb(s, r)) ++r;
    VerbForm right = FormOf(s, r);
    if (right == VerbForm::None) continue;
    VerbForm left = VerbForm::None;
    // Looks back at most six tokens for the nearest verb form. It stops at punctuation other than
    // a comma, or at a clause word.
    for (std::size_t k = c; k > 0 && k + 6 > c; --k) {
      std::size_t l = k - 1;
      if (s.tokens[l].kind == TokenKind::Punct && !IsComma(s.tokens[l])) break;
      if (s.Classes(l) & kSubordinator) break;
      left = FormOf(s, l);
      if (left != VerbForm::None) break;
    }
    // Reports only when both sides have a form and the forms differ. In "start and stopping the
    // server", "start" is Base and "stopping" is Ing.
    if (left == VerbForm::None || left == right) continue;
    std::string base = s.morphology.VerbBase(s.tokens[r].lower);
    Finding& f = s.Add(Rule::CFeas, r, r + 1,
                       "The joined phrases do not have the same form: write \"" + s.tokens[r].text +
                           "\" like the verb before \"" + s.tokens[c].text + "\".");
    // The replacement takes the left side's form: the base of the right word ("stop"), or its -ing
    // form when the left side is Ing.
    if (!base.empty())
      f.replacements.push_back(left == VerbForm::Ing ? s.morphology.IngForm(base) : base);
  }
}

bool IsAdjectiveLink(const ParsedLink& l) {
  // Labels that start with "A" count as adjective links, except those that start with "AN".
  return l.label[0] == 'A' && (l.label.size() == 1 || l.label[1] != 'N');
}

void CheckModifierScope(SentenceContext& s) {
  if (!s.Complete()) return;
  const ParseResult& p = *s.parse;
  // Looks for two nouns joined by a conjunction: an SJl link from the first noun to the
  // conjunction and an SJr link from it to the second noun. The second noun must come right after
  // the conjunction.
  for (const ParsedLink& left : p.links) {
    if (!left.Is("SJl")) continue;
    int n1 = left.left, conj = left.right, n2 = -1;
    for (const ParsedLink& l : p.links)
      if (l.left == conj && l.Is("SJr")) n2 = l.right;
    if (n2 != conj + 1) continue;
    // The first noun must have an adjective link from the word just before it. The second noun
    // must have no left link other than SJ, so nothing of its own modifies it, as in "new servers
    // and clients".
    int adjective = -1;
    for (const ParsedLink& l : p.links)
      if (l.right == n1 && IsAdjectiveLink(l) && l.left == n1 - 1) adjective = l.left;
    if (adjective < 0) continue;
    bool bare = true;
    for (const ParsedLink& l : p.links)
      if (l.right == n2 && l.left < n2 && !l.Is("SJ")) bare = false;
    if (!bare) continue;
    int a = TokenOf(s, adjective), b = TokenOf(s, n2), c = TokenOf(s, conj);
    if (a < 0 || b < 0 || c < 0) continue;
    auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b),
         uc = static_cast<std::size_t>(c);
    Finding& f = s.Add(Rule::Coord2, ua, ub + 1,
                       "Does \"" + s.tokens[ua].text + "\" apply to \"" + s.tokens[ub].text +
                           "\" too? Repeat it, or change the order.");
    // The replacement repeats the adjective before the second noun: "new servers and clients"
    // becomes "new servers and new clients".
    f.replacements.push_back(s.TextOf(ua, uc) + " " + s.tokens[uc].text + " " + s.tokens[ua].lower +
                             " " + s.tokens[ub].text);
  }
}

// "A, B and C": lists of nouns take a comma before the last "and" or "or".
// The parser marks the conjunction of a noun list ("and.j-n"); the comma
// before the last item but one comes from the words.
void CheckSerialComma(SentenceContext& s) {
  if (!s.parse) return;
  std::size_t first = s.FirstWordIndex();
  bool opener = s.IsWord(first) && (s.Classes(first) & (kSubordinator | kPreposition));
  bool firstComma = true;
  for (std::size_t c = 2; c < s.tokens.size(); ++c) {
    if (!s.IsWord(c) || (s.tokens[c].lower != "and" && s.tokens[c].lower != "or")) continue;
    std::string tag = s.Tag(c);
    // The conjunction must carry a "j-n" or "j-a" tag, and there must be no comma before it
    // already.
    if (tag.rfind("j-n", 0) != 0 && tag.rfind("j-a", 0) != 0) continue;
    if (IsComma(s.tokens[c - 1])) continue;
    // The comma that starts the last item but one: at most four words back,
    // with no verb, preposition or clause word in between.
    std::size_t k = c - 1;
    bool plain = true;
    // Walks back at most four tokens to the previous comma. The tokens in between must have no
    // punctuation, verb tag, preposition, clause word or auxiliary: "disks, memory and network"
    // qualifies.
    while (k > 0 && !IsComma(s.tokens[k]) && c - k <= 4) {
      if (s.tokens[k].kind == TokenKind::Punct || s.TagStarts(k, "v") ||
          (s.Classes(k) & (kPreposition | kSubordinator | kBe | kModal | kHave)))
        plain = false;
      --k;
    }
    // If there is no such comma, an item is not plain, or the comma is the sentence's first token,
    // there is no list.
    if (!plain || !IsComma(s.tokens[k]) || k == 0) continue;
    // An opening phrase ends at the first comma: "If the disk is full, the
    // server and the client stop".
    for (std::size_t j = first; j < k; ++j)
      if (IsComma(s.tokens[j])) firstComma = false;
    // When the sentence opens with a subordinator or preposition and no comma lies before this
    // one, this comma is taken to end the opener rather than a list item.
    if (opener && firstComma) continue;
    const Token& before = s.tokens[k - 1];
    // The item before the comma must be noun-like (tagged "n", "s" or "p", a placeholder or code)
    // or adjective-tagged.
    bool noun = s.TagStarts(k - 1, "n") || s.TagStarts(k - 1, "s") || s.TagStarts(k - 1, "p") ||
                before.kind == TokenKind::Placeholder || before.kind == TokenKind::Code;
    if (!noun && !s.TagStarts(k - 1, "a")) continue;
    // The finding runs from the end of the token before the conjunction to the end of the
    // conjunction, with "," to insert.
    Finding& f =
        s.AddAt(Rule::ConjCom, s.tokens[c - 1].end, s.tokens[c].end,
                "In a list of three or more, put a comma before \"" + s.tokens[c].text + "\".");
    f.insertion = ",";
  }
}

}  // namespace

void CheckGrammar(SentenceContext& s) {
  const Profile& p = s.profile;
  // CheckPassives checks its two rules itself. Each other check runs only if its rule is enabled.
  // All of them add findings to s in this order.
  CheckPassives(s);
  if (p.Checks(Rule::Agree)) CheckAgreement(s);
  if (p.Checks(Rule::MisSubj)) CheckMissingSubject(s);
  if (p.Checks(Rule::NoTech)) CheckNounStrings(s);
  if (p.Checks(Rule::PrepEnd)) CheckPrepositionAtEnd(s);
  if (p.Checks(Rule::That)) CheckMissingThat(s);
  if (p.Checks(Rule::ManyPreps)) CheckPrepositionChains(s);
  if (p.Checks(Rule::SComma)) CheckSubordinateComma(s);
  if (p.Checks(Rule::NonFinWarn)) CheckDanglingOpener(s);
  if (p.Checks(Rule::CFeas)) CheckParallelism(s);
  if (p.Checks(Rule::Coord2)) CheckModifierScope(s);
  if (p.Checks(Rule::ConjCom)) CheckSerialComma(s);
}

}  // namespace zev::intrnplw
