// The user's added words ("suomi.add"): one word a line, read whole, compared
// without regard to the case of Finnish letters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zev::suomi {

class AddedWords {
 public:
  explicit AddedWords(std::string path) : path_(std::move(path)) {}

  // Reads the file again; a missing file gives an empty list.
  void Reload();
  bool Contains(std::string_view word) const;
  const std::vector<std::string>& words() const { return words_; }

  // Appends a word not yet in the list and reads the list again. False with
  // the reason when the word cannot be a line of the file or the file cannot
  // be written; nothing is added then.
  bool Add(std::string_view word, std::string& error);
  // Writes the file anew with these words (atomically) and reads it again.
  bool Replace(const std::vector<std::string>& words, std::string& error);

 private:
  std::string path_;
  std::vector<std::string> words_;
};

// The words of a term list as the host passes it: zero-terminated strings
// ended by an empty string, or with list kind 5 a chain of such blocks, each
// starting with a pointer to the next.
std::vector<std::string> ParseTermList(const char* list, int list_kind);

}  // namespace zev::suomi
