// A speller in front of another that remembers its answers and the time they
// took: a document asks about the same words again and again, and Hunspell's
// suggestions are slow.
#pragma once

#include <chrono>
#include <unordered_map>

#include "speller.h"

namespace zev::intrnplw {

class SpellCache : public Speller {
 public:
  explicit SpellCache(Speller& inner) : inner_(inner) {}

  bool Knows(const std::string& word) override;
  std::vector<std::string> Suggest(const std::string& word) override;
  std::vector<std::string> Stems(const std::string& word) override;

  // Processor time spent in the speller.
  std::chrono::nanoseconds time() const { return time_; }

 private:
  Speller& inner_;
  std::unordered_map<std::string, bool> known_;
  std::unordered_map<std::string, std::vector<std::string>> suggestions_, stems_;
  std::chrono::nanoseconds time_{0};
};

}  // namespace zev::intrnplw
