/*
 * Reads the stems of en_US.dic and returns count of them, followed by one misspelling of each.
 */
#include "word_sample.h"

#include <fstream>
#include <random>

namespace zev::bench {

std::vector<std::string> EnglishSample(std::size_t count) {
  std::ifstream in(kEnglishDic);
  std::vector<std::string> stems;
  std::string line;
  std::getline(in, line);  // the word count
  while (std::getline(in, line)) {
    std::string word = line.substr(0, line.find('/'));
    if (!word.empty()) stems.push_back(word);
  }
  if (stems.empty() || count == 0) return {};
  std::vector<std::string> words;
  // Evenly spaced stems: with 1000 stems and a count of 4, this takes indices 0, 250, 500 and 750.
  for (std::size_t i = 0; i < count; ++i) words.push_back(stems[i * stems.size() / count]);
  // With a fixed seed, every run makes the same misspellings.
  std::mt19937 random(26);
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  for (std::size_t i = 0; i < count; ++i) {
    std::string word = words[i];
    std::size_t at = random() % word.size();
    switch (random() % 4) {
      case 0:
        // A one-letter word is kept unchanged, so no misspelling is ever empty.
        if (word.size() > 1) word.erase(at, 1);
        break;
      case 1:
        word.insert(at, 1, word[at]);
        break;
      case 2:
        // When at is the last letter, nothing is swapped and the word stays correct.
        if (at + 1 < word.size()) std::swap(word[at], word[at + 1]);
        break;
      default:
        word[at] = letters[random() % letters.size()];
        break;
    }
    words.push_back(word);
  }
  return words;
}

}  // namespace zev::bench
