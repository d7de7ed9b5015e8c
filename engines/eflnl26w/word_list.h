// A dictionary that is a list of words: the user dictionary and the
// abbreviation dictionary. On disk it is UTF-8 text, one word per line, each
// line ended by a line feed, sorted by bytes, every word once.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "dictionary.h"

namespace zev::eflnl26w {

class WordList final : public Dictionary {
 public:
  // An empty list that will be saved to `path`; `capacity` words at most
  // (0: no limit).
  WordList(std::string path, std::size_t capacity);

  // Reads the file at `path`. A file in another form (carriage returns, blank
  // lines, words out of order or twice, a byte-order mark) is taken as it is,
  // and the list must then be written out anew before its own file can be
  // overwritten (Outcome::kReorganise). False, with `cause`, when the file
  // cannot be read or is not UTF-8.
  [[nodiscard]] bool Load(std::string& cause);

  bool Accepts(const std::string& word) override;
  // Words of the list one edit away from the word (a letter added, left out,
  // changed, or two neighbours swapped), without regard to letter case.
  std::vector<std::string> Proposals(const std::string& word) override;
  std::optional<std::vector<Analysis>> Analyse(const std::string& word) override;
  std::optional<std::vector<std::vector<std::string>>> CompoundParts(
      const std::string& word) override;
  Result Add(const std::string& word) override;
  const std::vector<std::string>* Words() const override;
  // Saves the words, with those another program has saved to the list's
  // file since (unless the list was made anew to replace its file).
  Result Save(const std::string& path) override;

  // The list replaces its file at the next save instead of adding to it.
  void MakeAnew() { mergeFromDisk_ = false; }

  const std::string& path() const { return path_; }
  bool needsReorganising() const { return needsReorganising_; }

  // Whether a word may stand in a word list: not empty, no control
  // characters, no blank at either end, valid UTF-8.
  static bool IsValidWord(const std::string& word);

 private:
  void Insert(const std::string& word);
  // Adds the words of the list's file as it is on disk now.
  bool MergeFromDisk(std::string& cause);
  // The form a word is found under when written in capitals.
  static std::string Upper(const std::string& word);

  std::string path_;
  std::size_t capacity_;
  std::set<std::string> words_;
  // The words as a list, made again after a change.
  mutable std::vector<std::string> listed_;
  mutable bool listedStale_ = true;
  std::unordered_set<std::string> exact_;
  std::unordered_set<std::string> upper_;
  bool needsReorganising_ = false;
  bool mergeFromDisk_ = true;
};

}  // namespace zev::eflnl26w
