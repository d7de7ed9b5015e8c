// English word forms the proposals need: the base of a verb form, its third
// person, past and -ing forms, and the plural of a noun. Irregular forms come
// from the word lists, the rest from spelling rules checked with the speller.
#pragma once

#include <string>

#include "language.h"
#include "speller.h"

namespace zev::intrnplw {

class Morphology {
 public:
  Morphology(const Language& language, Speller& speller) : language_(language), speller_(speller) {}

  // Base form of a lower-case verb form ("deleted", "written", "copies",
  // "configuring"); a known word without an ending is its own base; empty
  // when none is found.
  std::string VerbBase(const std::string& form) const;
  std::string ThirdPerson(const std::string& base) const;
  std::string Past(const std::string& base) const;
  std::string Participle(const std::string& base) const;
  std::string IngForm(const std::string& base) const;
  std::string Plural(const std::string& noun) const;

  // "deleted" or "written": a past participle by form.
  bool LooksLikeParticiple(const std::string& lower) const;

 private:
  bool Known(const std::string& word) const { return speller_.Knows(word); }
  const Language& language_;
  Speller& speller_;
};

// Writes `word` with the case of `model`'s first letter.
std::string MatchInitialCase(const std::string& word, const std::string& model);
std::string Capitalize(const std::string& word);

}  // namespace zev::intrnplw
