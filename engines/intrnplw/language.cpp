/*
 * Builds the Language tables from the sections of a loaded Lexicon. BuildLanguage loads the seven
 * phrase sections through LoadPhrases, checks that the ten other sections all exist before filling
 * any of them, then fills word classes, comparison and verb forms, article words and the plain
 * lookup maps. Phrase keys are lower-cased and split on spaces, and values are split on '|' into
 * replacements. PhraseList groups phrases by first word and keeps each group longest first. The
 * first missing section or unreadable entry stops the build with an error text, and the partly
 * filled Language is left as it is.
 */
#include "language.h"

#include <algorithm>
#include <array>
#include <map>

namespace zev::intrnplw {
namespace {

std::vector<std::string> SplitOn(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The `<=` lets a final part after the last separator be read. Empty parts are dropped: "a||b|"
  // gives {"a","b"}, and an empty text gives no parts.
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view part = text.substr(start, end - start);
    if (!part.empty()) parts.emplace_back(part);
    start = end + 1;
  }
  return parts;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // Lowers ASCII letters only; every other byte is kept as it is.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

bool IsCapitals(std::string_view text) {
  // True for an empty text too, because all_of over nothing is true.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Built once, on first use, and maps the class names used in CLASSES values to WordClass bits.
const std::map<std::string_view, std::uint32_t>& ClassNames() {
  static const std::map<std::string_view, std::uint32_t> kNames = {
      {"be", kBe},
      {"bepres", kBePresent},
      {"bepast", kBePast},
      {"have", kHave},
      {"do", kDo},
      {"modal", kModal},
      {"neg", kNegation},
      {"prep", kPreposition},
      {"particle", kParticle},
      {"subord", kSubordinator},
      {"coord", kCoordinator},
      {"det", kDeterminer},
      {"subjpron", kSubjectPronoun},
      {"objpron", kObjectPronoun},
      {"qword", kQuestionWord},
      {"qaux", kQuestionAux},
      {"adverb", kAdverb},
      {"unit", kUnit},
      {"abbr", kAbbreviation},
      {"finalabbr", kFinalAbbreviation},
      {"agentless", kAgentless},
      {"pronoun", kPronoun},
      {"plural-det", kPluralDeterminer},
      {"singular-det", kSingularDeterminer},
  };
  return kNames;
}

bool LoadPhrases(const Lexicon& lexicon, std::string_view section, PhraseList* list,
                 std::string* error) {
  if (!lexicon.HasSection(section)) {
    *error = "the word lists lack the section " + std::string(section);
    return false;
  }
  for (const LexEntry& e : lexicon.Section(section)) {
    Phrase phrase;
    // The key is lower-cased and then split on spaces: "Due To" becomes {"due","to"}.
    phrase.words = SplitWords(Lower(e.key));
    phrase.replacements = SplitOn(e.value, '|');
    phrase.note = std::string(e.note);
    list->Add(std::move(phrase));
  }
  return true;
}

// "faster|fastest", "wrote|written": a value of exactly two forms.
bool TwoForms(const LexEntry& e, const char* what, std::string* first, std::string* second,
              std::string* error) {
  // Empty parts are dropped before the count, so "a||b" also passes as two forms.
  std::vector<std::string> forms = SplitOn(e.value, '|');
  if (forms.size() != 2) {
    *error = std::string(what) + " \"" + std::string(e.key) + "\" needs two forms";
    return false;
  }
  *first = forms[0];
  *second = forms[1];
  return true;
}

}  // namespace

std::vector<std::string> SplitWords(std::string_view text) {
  return SplitOn(text, ' ');
}

void PhraseList::Add(Phrase phrase) {
  // A phrase without words is neither stored nor counted in size_.
  if (phrase.words.empty()) return;
  std::vector<Phrase>& list = byFirst_[phrase.words.front()];
  list.push_back(std::move(phrase));
  // The stable sort after each insert keeps longer phrases first and phrases of equal length in
  // the order they were added.
  std::stable_sort(list.begin(), list.end(), [](const Phrase& a, const Phrase& b) {
    return a.words.size() > b.words.size();
  });
  ++size_;
}

const std::vector<Phrase>* PhraseList::StartingWith(const std::string& lowerWord) const {
  // Returns null when no phrase begins with the word; the word must already be lower case.
  auto it = byFirst_.find(lowerWord);
  return it == byFirst_.end() ? nullptr : &it->second;
}

std::uint32_t Language::ClassesOf(const std::string& lowerWord) const {
  auto it = classes.find(lowerWord);
  // An unknown word has no class bits: 0.
  return it == classes.end() ? 0 : it->second;
}

bool BuildLanguage(const Lexicon& lexicon, Language* language, std::string* error) {
  const std::array<std::pair<std::string_view, PhraseList*>, 7> phraseSections = {{
      {"ABBR", &language->abbr},
      {"CONTRACT", &language->contract},
      {"SLANG", &language->slang},
      {"R_WORDS", &language->restricted},
      {"X_WORDS", &language->forbidden},
      {"CVWORD", &language->controlled},
      {"MISSHYPHEN", &language->hyphen},
  }};
  // Phrase sections are checked and loaded one at a time, so earlier lists may already be filled
  // when a later section turns out to be missing.
  for (const auto& [section, list] : phraseSections)
    if (!LoadPhrases(lexicon, section, list, error)) return false;

  for (std::string_view section : {"CLASSES", "ADJCOMP", "VERBS", "NEGADJ", "ARTICLE", "ACRONYMS",
                                   "WORDS", "AGREEMENT", "PRONOUNS", "PARSER"}) {
    if (!lexicon.HasSection(section)) {
      *error = "the word lists lack the section " + std::string(section);
      return false;
    }
  }
  for (const LexEntry& e : lexicon.Section("CLASSES")) {
    std::uint32_t bits = 0;
    // The value is a space-separated list of class names whose bits are OR'd together: "be bepres"
    // gives kBe|kBePresent. One unknown name fails the whole build, and a repeated key overwrites
    // the earlier one.
    for (const std::string& name : SplitWords(e.value)) {
      auto it = ClassNames().find(name);
      if (it == ClassNames().end()) {
        *error = "word class \"" + name + "\" of \"" + std::string(e.key) + "\" is not known";
        return false;
      }
      bits |= it->second;
    }
    language->classes[Lower(e.key)] = bits;
  }
  for (const LexEntry& e : lexicon.Section("ADJCOMP")) {
    std::string comparative, superlative, base = Lower(e.key);
    if (!TwoForms(e, "comparison of", &comparative, &superlative, error)) return false;
    // Comparison is stored in both directions; a repeated adjective or form overwrites the earlier
    // entry.
    language->comparison[base] = {comparative, superlative};
    language->comparedBase[comparative] = base;
    language->comparedBase[superlative] = base;
  }
  for (const LexEntry& e : lexicon.Section("VERBS")) {
    std::string past, participle, base = Lower(e.key);
    if (!TwoForms(e, "verb", &past, &participle, error)) return false;
    language->irregular[base] = {past, participle};
    // emplace keeps the first base when two verbs share a participle or past form, whereas
    // irregular takes the last entry for a repeated base.
    language->participleBase.emplace(participle, base);
    language->pastBase.emplace(past, base);
  }
  for (const LexEntry& e : lexicon.Section("NEGADJ"))
    language->negativeAdjectives[Lower(e.key)] = std::string(e.value);
  for (const LexEntry& e : lexicon.Section("ARTICLE")) {
    std::string key(e.key);
    // A trailing '*' marks a prefix: "eu*" stores the prefix "eu". A lone "*" is taken as an exact
    // word.
    if (key.size() > 1 && key.back() == '*') {
      key.pop_back();
      language->articlePrefixes.push_back({Lower(key), std::string(e.value)});
    } else {
      // A key in capitals is kept as written, so "PDF" stays distinct from "pdf"; any other key is
      // lower-cased.
      language->articleWords[IsCapitals(key) ? key : Lower(key)] = std::string(e.value);
    }
  }
  // Prefixes are sorted longest first; std::sort is not stable, so the order of prefixes of equal
  // length is not fixed.
  std::sort(language->articlePrefixes.begin(), language->articlePrefixes.end(),
            [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  for (const LexEntry& e : lexicon.Section("AGREEMENT"))
    language->otherNumber[std::string(e.key)] = std::string(e.value);
  for (const LexEntry& e : lexicon.Section("PRONOUNS"))
    language->otherCase[std::string(e.key)] = std::string(e.value);
  for (const LexEntry& e : lexicon.Section("PARSER"))
    language->parserWords[Lower(e.key)] = std::string(e.value);
  // Acronyms keep their case, while extra words are stored in lower case.
  for (const LexEntry& e : lexicon.Section("ACRONYMS")) language->knownAcronyms.emplace(e.key);
  for (const LexEntry& e : lexicon.Section("WORDS")) language->extraWords.insert(Lower(e.key));
  return true;
}

}  // namespace zev::intrnplw
