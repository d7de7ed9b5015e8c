// A dictionary the engine has open: the main dictionary (Hunspell) or a word
// list (user and abbreviation dictionaries). Words are UTF-8 here; the
// request layer converts from and to the caller's code page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zev/eflnl26w/request_block.h"

namespace zev::eflnl26w {

struct Analysis {
  std::vector<std::string> baseForms;
  PartOfSpeech partOfSpeech = PartOfSpeech::kUnknown;
  bool operator==(const Analysis&) const = default;
};

// What happened to a change or a save; `cause` says why it failed.
enum class Outcome { kDone, kRefused, kFull, kReorganise, kFailed };
struct Result {
  Outcome outcome = Outcome::kDone;
  std::string cause;
};

class Dictionary {
 public:
  virtual ~Dictionary() = default;

  virtual bool Accepts(const std::string& word) = 0;
  // Proposals for a word, best first.
  virtual std::vector<std::string> Proposals(const std::string& word) = 0;
  // Nothing when the dictionary does not know the word.
  virtual std::optional<std::vector<Analysis>> Analyse(const std::string& word) = 0;
  // Ways to split a compound into its parts; empty for a known word that is
  // no compound, nothing for an unknown word.
  virtual std::optional<std::vector<std::vector<std::string>>> CompoundParts(
      const std::string& word) = 0;

  virtual Result Add(const std::string& word) = 0;
  // The words, sorted, for dictionaries that can list them.
  virtual const std::vector<std::string>* Words() const = 0;
  // Writes the dictionary to its own file (empty path) or to another one.
  virtual Result Save(const std::string& path) = 0;
};

}  // namespace zev::eflnl26w
