#include "added_words.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "alphabet.h"
#include "zev/platform/file_ops.h"

namespace zev::suomi {

void AddedWords::Reload() {
  words_.clear();
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;
  std::ostringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  std::string word;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      if (!word.empty()) words_.push_back(word);
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words_.push_back(word);
}

bool AddedWords::Contains(std::string_view word) const {
  for (const std::string& w : words_)
    if (EqualsFinnishNoCase(w, word)) return true;
  return false;
}

namespace {

bool FitsOnALine(std::string_view word, std::string& error) {
  if (word.empty() || word.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos) {
    error = "an added word must be one line of text";
    return false;
  }
  return true;
}

}  // namespace

bool AddedWords::Add(std::string_view word, std::string& error) {
  if (!FitsOnALine(word, error)) return false;
  if (Contains(word)) return true;
  std::ofstream out(path_, std::ios::binary | std::ios::app);
  out << word << '\n';
  if (!out.flush()) {
    error = path_ + ": " + std::strerror(errno);
    return false;
  }
  out.close();
  Reload();
  return true;
}

bool AddedWords::Replace(const std::vector<std::string>& words, std::string& error) {
  for (const std::string& w : words)
    if (!FitsOnALine(w, error)) return false;
  auto file = platform::ReplacementFile::For(path_);
  if (!file) {
    error = path_ + ": cannot create a file beside it";
    return false;
  }
  {
    std::ofstream out(file->path(), std::ios::binary | std::ios::trunc);
    for (const std::string& w : words) out << w << '\n';
    if (!out.flush()) {
      error = file->path() + ": " + std::strerror(errno);
      return false;
    }
  }
  if (!file->Commit()) {
    error = path_ + ": cannot replace";
    return false;
  }
  Reload();
  return true;
}

std::vector<std::string> ParseTermList(const char* list, int list_kind) {
  std::vector<std::string> words;
  if (!list) return words;
  auto strings = [&](const char* p) {
    while (*p) {
      words.emplace_back(p);
      p += std::strlen(p) + 1;
    }
  };
  if (list_kind != 5) {
    strings(list);
    return words;
  }
  for (const char* block = list; block;) {
    const char* next;
    std::memcpy(&next, block, sizeof next);
    strings(block + sizeof next);
    block = next;
  }
  return words;
}

}  // namespace zev::suomi
