/*
 * Holds the writer's words in two sets, one as written and one with ASCII capitals folded, and
 * loads them line by line from a file. Knows tries the exact spelling first, then the folded one.
 * AddUserWord also tracks the greatest number of words in any term.
 */
#include "user_words.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace zev::intrnplw {

bool UserWords::Knows(const std::string& word) const {
  if (exact.count(word)) return true;
  std::string folded = word;
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return lower.count(folded) > 0;
}

void AddUserWord(const std::string& word, UserWords* words) {
  std::size_t b = word.find_first_not_of(" \t");
  if (b == std::string::npos) return;
  std::size_t e = word.find_last_not_of(" \t\r\n");
  std::string term = word.substr(b, e - b + 1);
  if (term.empty() || term.rfind("/*", 0) == 0) return;
  std::string folded = term;
  std::size_t count = 1;
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    // Words are counted by spaces: "New York City" counts 3, and two adjacent spaces count twice.
    if (c == ' ') ++count;
  }
  words->exact.insert(term);
  words->lower.insert(folded);
  if (count > words->longestTerm) words->longestTerm = count;
}

bool LoadUserWords(const std::string& path, bool mustExist, UserWords* words, std::string* error) {
  if (path.empty()) return true;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Only a missing file that may be absent is accepted; any other failure to open is reported
    // with the system's error text.
    if (!mustExist && errno == ENOENT) return true;
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  std::string line;
  while (std::getline(in, line)) AddUserWord(line, words);
  if (in.bad()) {
    *error = path + ": read error";
    return false;
  }
  return true;
}

}  // namespace zev::intrnplw
