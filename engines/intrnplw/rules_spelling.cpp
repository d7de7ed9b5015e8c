// Unknown words (Hunspell, with its suggestions) and acronyms on their first
// use.
#include "rules.h"

namespace zev::intrnplw {
namespace {

using plainwise::Rule;

constexpr std::size_t kMaxSuggestions = 4;

bool Unknown(SentenceContext& s, const std::string& part) {
  if (part.empty()) return false;
  std::string lower = part;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  if (s.language.extraWords.count(lower) || s.userWords.Knows(part)) return false;
  return !s.speller.Knows(s.decoder.ToUtf8(part));
}

void CheckUnknown(SentenceContext& s) {
  for (std::size_t i = 0; i < s.tokens.size(); ++i) {
    const Token& t = s.tokens[i];
    // Names written in capitals or with inner capitals are product names,
    // acronyms and identifiers: the term file is the place for them.
    if (t.kind != TokenKind::Word || t.allCaps || t.innerCaps) continue;
    if (t.lower.find('.') != std::string::npos) continue;  // "e.g.": ABBR's business
    if (s.userWords.Knows(t.text)) continue;
    std::string word = t.text;
    if (std::size_t paren = word.find('('); paren != std::string::npos) word.resize(paren);
    // "input/output": each part on its own.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= word.size()) {
      std::size_t slash = word.find('/', start);
      if (slash == std::string::npos) slash = word.size();
      parts.push_back(word.substr(start, slash - start));
      start = slash + 1;
    }
    bool unknown = false;
    for (const std::string& part : parts) unknown = unknown || Unknown(s, part);
    if (!unknown) continue;
    Finding& f = s.Add(Rule::Unknown, i, i + 1,
                       "Unknown word: correct it, or add it to the term file if it is right.");
    if (parts.size() != 1) continue;
    for (const std::string& utf8 : s.speller.Suggest(s.decoder.ToUtf8(word))) {
      std::string suggestion;
      if (!s.decoder.FromUtf8(utf8, &suggestion) || suggestion.empty()) continue;
      f.replacements.push_back(suggestion);
      if (f.replacements.size() == kMaxSuggestions) break;
    }
  }
}

bool IsAcronym(const Token& t) {
  if (t.kind != TokenKind::Word || !t.ascii) return false;
  std::string letters = t.text;
  if (letters.size() > 2 && letters.back() == 's') letters.pop_back();  // "APIs"
  if (letters.size() < 2 || letters.size() > 6) return false;
  for (char c : letters)
    if (c < 'A' || c > 'Z') return false;
  return true;
}

// Defined where it stands: "Domain Name System (DNS)", or "DNS (Domain Name
// System)".
bool DefinedHere(const SentenceContext& s, std::size_t i) {
  bool inParentheses = i > 0 && s.tokens[i - 1].IsPunct("(") && i + 1 < s.tokens.size() &&
                       s.tokens[i + 1].IsPunct(")");
  if (inParentheses) return i >= 2 && s.tokens[i - 2].kind == TokenKind::Word;
  if (i + 2 < s.tokens.size() && s.tokens[i + 1].IsPunct("(") && s.IsWord(i + 2)) {
    // The letters of the acronym start the words in the parentheses.
    return std::toupper(static_cast<unsigned char>(s.tokens[i + 2].text[0])) == s.tokens[i].text[0];
  }
  return false;
}

void CheckAcronyms(SentenceContext& s) {
  for (std::size_t i = 0; i < s.tokens.size(); ++i) {
    const Token& t = s.tokens[i];
    if (!IsAcronym(t)) continue;
    std::string key = t.text;
    if (key.size() > 2 && key.back() == 's') key.pop_back();
    if (s.language.knownAcronyms.count(key) || s.userWords.HasExact(key)) continue;
    if (!s.document.acronymsSeen.insert(key).second) continue;
    if (DefinedHere(s, i)) continue;
    s.Add(Rule::Acro, i, i + 1,
          "First use of \"" + key +
              "\": write the words in full and the abbreviation in parentheses.");
  }
}

}  // namespace

void CheckSpelling(SentenceContext& s) {
  if (s.profile.Checks(Rule::Unknown)) CheckUnknown(s);
  if (s.profile.Checks(Rule::Acro)) CheckAcronyms(s);
}

}  // namespace zev::intrnplw
