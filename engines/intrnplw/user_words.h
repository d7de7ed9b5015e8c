// The writer's own words: the term file ("/TRM=", one term per line, lines
// starting with "/*" are comments) and the dictionary ("/DICT=", one word per
// line, same comments). Both are the writer's files and carry no format line.
#pragma once

#include <string>
#include <unordered_set>

namespace zev::intrnplw {

struct UserWords {
  std::unordered_set<std::string> exact;  // as written
  std::unordered_set<std::string> lower;  // ASCII letters folded
  std::size_t longestTerm = 1;            // in words

  bool Knows(const std::string& word) const;  // either spelling
  bool HasExact(const std::string& word) const { return exact.count(word) > 0; }
};

// Adds the lines of a file. A missing term file is an empty one (the library
// creates it when the writer adds the first term); `mustExist` makes a
// missing file an error. False with the reason.
bool LoadUserWords(const std::string& path, bool mustExist, UserWords* words, std::string* error);

void AddUserWord(const std::string& word, UserWords* words);

}  // namespace zev::intrnplw
