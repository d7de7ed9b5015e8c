// The main dictionary: a Hunspell dictionary (an .aff and a .dic file).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "dictionary.h"

class Hunspell;

namespace zev::platform {
class CodePageTable;
}

namespace zev::eflnl26w {

class HunspellDictionary final : public Dictionary {
 public:
  // Opens the pair; nothing, with `cause`, when a file cannot be read or the
  // dictionary's character set is unknown.
  static std::unique_ptr<HunspellDictionary> Open(const std::string& affPath,
                                                  const std::string& dicPath, std::string& cause);
  ~HunspellDictionary() override;

  bool Accepts(const std::string& word) override;
  std::vector<std::string> Proposals(const std::string& word) override;
  // One analysis per analysis Hunspell gives: its base forms (Hunspell's
  // stems of it; for a compound, the word with its last part replaced by that
  // part's stem) and its part of speech (the "po:" field, when the
  // dictionary has them). A known word without analyses is its own base form.
  // Base forms Hunspell does not accept as words are left out, unless no
  // other base form remains.
  std::optional<std::vector<Analysis>> Analyse(const std::string& word) override;
  // The parts Hunspell names ("pa:" fields) of a word it accepts as a
  // compound; when it names none, the splits into parts it accepts one by
  // one (in dictionaries that build compounds from flags).
  std::optional<std::vector<std::vector<std::string>>> CompoundParts(
      const std::string& word) override;
  // Added for the life of the dictionary only: Hunspell's files are not ours
  // to write.
  Result Add(const std::string& word) override;
  const std::vector<std::string>* Words() const override { return nullptr; }
  Result Save(const std::string& path) override;

 private:
  HunspellDictionary() = default;
  // Between UTF-8 and the dictionary's own character set; false when the
  // word cannot be written in it.
  bool ToDictionary(const std::string& utf8, std::string& out) const;
  std::string FromDictionary(const std::string& bytes) const;
  bool AcceptsPart(const std::string& part, bool last);
  void SplitSearch(const std::u32string& word, std::size_t start, std::vector<std::string>& parts,
                   std::vector<std::vector<std::string>>& found);

  std::unique_ptr<Hunspell> hunspell_;
  const platform::CodePageTable* charset_ = nullptr;  // null: UTF-8
  bool flagCompounds_ = false;                        // COMPOUNDFLAG or COMPOUNDBEGIN in the .aff
  std::size_t compoundMin_ = 3;
  std::string scratch_;
  // Whether the piece from, to of the word in SplitSearch is a part.
  std::map<std::pair<std::size_t, std::size_t>, bool> partMemo_;
};

// Maps a Hunspell "po:" value to a part of speech.
PartOfSpeech PartOfSpeechOf(const std::string& value);

}  // namespace zev::eflnl26w
