// Spelling behind an interface: Hunspell in the engine, a speller that knows
// every word in tests that are not about spelling.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zev::intrnplw {

class Speller {
 public:
  virtual ~Speller() = default;
  // Words are UTF-8.
  virtual bool Knows(const std::string& word) = 0;
  virtual std::vector<std::string> Suggest(const std::string& word) = 0;
  // Base forms by affix rules ("deleted" -> "delete"); empty when none.
  virtual std::vector<std::string> Stems(const std::string& word) = 0;
};

// Nothing, with the reason, when the dictionary cannot be loaded.
std::unique_ptr<Speller> MakeHunspellSpeller(const std::string& affix,
                                             const std::string& dictionary, std::string* error);
std::unique_ptr<Speller> MakeNullSpeller();

// The affix and dictionary files of a Hunspell language ("en_US") in the
// system's dictionary directories; false when there are none.
bool FindHunspellDictionary(const std::string& language, std::string* affix,
                            std::string* dictionary);

}  // namespace zev::intrnplw
