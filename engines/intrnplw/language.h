// The checker's language data, built from the compiled word lists: phrase
// lists with their replacements, word classes, verb and adjective forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lexicon.h"

namespace zev::intrnplw {

// Closed word classes (bits).
enum WordClass : std::uint32_t {
  kBe = 1u << 0,
  kBePresent = 1u << 1,
  kBePast = 1u << 2,
  kHave = 1u << 3,
  kDo = 1u << 4,
  kModal = 1u << 5,
  kNegation = 1u << 6,
  kPreposition = 1u << 7,
  kParticle = 1u << 8,
  kSubordinator = 1u << 9,
  kCoordinator = 1u << 10,
  kDeterminer = 1u << 11,
  kSubjectPronoun = 1u << 12,
  kObjectPronoun = 1u << 13,
  kQuestionWord = 1u << 14,
  kQuestionAux = 1u << 15,
  kAdverb = 1u << 16,
  kUnit = 1u << 17,
  kAbbreviation = 1u << 18,
  kFinalAbbreviation = 1u << 19,
  kAgentless = 1u << 20,
  kPronoun = 1u << 21,
  kPluralDeterminer = 1u << 22,
  kSingularDeterminer = 1u << 23,
};

// An entry of a phrase list: its words (lower case, as the tokenizer writes
// them), its replacements and its note.
struct Phrase {
  std::vector<std::string> words;
  std::vector<std::string> replacements;
  std::string note;
};

// Phrases found by their first word, longest first.
class PhraseList {
 public:
  void Add(Phrase phrase);
  const std::vector<Phrase>* StartingWith(const std::string& lowerWord) const;
  std::size_t size() const { return size_; }

 private:
  std::unordered_map<std::string, std::vector<Phrase>> byFirst_;
  std::size_t size_ = 0;
};

struct VerbForms {
  std::string past, participle;
};

struct Language {
  PhraseList abbr, contract, slang, restricted, forbidden, controlled, hyphen;
  std::unordered_map<std::string, std::uint32_t> classes;
  std::unordered_map<std::string, std::pair<std::string, std::string>> comparison;  // adjective
  std::unordered_map<std::string, std::string> comparedBase;    // "faster" -> "fast"
  std::unordered_map<std::string, VerbForms> irregular;         // base
  std::unordered_map<std::string, std::string> participleBase;  // "written" -> "write"
  std::unordered_map<std::string, std::string> pastBase;        // "wrote" -> "write"
  std::unordered_map<std::string, std::string> negativeAdjectives;
  std::unordered_map<std::string, std::string> articleWords;  // exact, lower case or capitals
  std::vector<std::pair<std::string, std::string>> articlePrefixes;  // longest first
  std::unordered_map<std::string, std::string> otherNumber;          // "is" -> "are"
  std::unordered_map<std::string, std::string> otherCase;            // "him" -> "he"
  std::unordered_map<std::string, std::string> parserWords;          // "dialog" -> "dialogue"
  std::unordered_set<std::string> knownAcronyms;
  std::unordered_set<std::string> extraWords;  // lower case

  std::uint32_t ClassesOf(const std::string& lowerWord) const;
  bool Has(const std::string& lowerWord, std::uint32_t wordClass) const {
    return (ClassesOf(lowerWord) & wordClass) != 0;
  }
};

// Builds the language data; false with the reason when a section the
// engine needs is missing or an entry cannot be understood.
bool BuildLanguage(const Lexicon& lexicon, Language* language, std::string* error);

std::vector<std::string> SplitWords(std::string_view text);

}  // namespace zev::intrnplw
