/*
 * Keeps a word list backed by a UTF-8 file of one word per line, and answers acceptance and
 * one-edit proposals. Load and MergeFromDisk read the file through ReadWhole and ParseWords and
 * feed each word to Insert. Insert keeps exact_, words_ and upper_ in step and marks the cached
 * Words() vector stale. Save writes words_ under a directory lock, first merging the file on disk
 * once the list has been saved to its own file.
 */
#include "word_list.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "zev/platform/code_page_table.h"
#include "zev/platform/file_ops.h"

namespace zev::eflnl26w {
namespace {

using platform::NextUtf8;

std::u32string Decode(const std::string& utf8) {
  std::u32string out;
  std::size_t pos = 0;
  while (auto c = NextUtf8(utf8, pos)) out.push_back(*c);
  return out;
}

std::string Encode(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) platform::AppendUtf8(c, out);
  return out;
}

std::u32string Folded(const std::string& utf8) {
  std::u32string text = Decode(utf8);
  for (char32_t& c : text) c = platform::UnicodeLower(c);
  return text;
}

// At most one edit (insertion, deletion, substitution, swap of neighbours).
bool OneEditApart(const std::u32string& a, const std::u32string& b) {
  // Equal words are not one edit apart, so a listed word differing only in case is never proposed.
  // Remainders of at most one code point each mean one insertion, deletion or substitution. Two
  // crossed ones mean a swap: "form" and "from" leave "or" against "ro".
  if (a == b) return false;
  std::size_t la = a.size(), lb = b.size();
  if (la > lb + 1 || lb > la + 1) return false;
  std::size_t prefix = 0;
  while (prefix < la && prefix < lb && a[prefix] == b[prefix]) ++prefix;
  std::size_t suffix = 0;
  // The suffix never overlaps the prefix, so the subtractions below cannot wrap.
  while (suffix < la - prefix && suffix < lb - prefix && a[la - 1 - suffix] == b[lb - 1 - suffix])
    ++suffix;
  std::size_t restA = la - prefix - suffix, restB = lb - prefix - suffix;
  if (restA <= 1 && restB <= 1) return true;
  return restA == 2 && restB == 2 && a[prefix] == b[prefix + 1] && a[prefix + 1] == b[prefix];
}

bool IsValidUtf8(const std::string& text) {
  std::size_t pos = 0;
  while (pos < text.size())
    if (!NextUtf8(text, pos)) return false;
  return true;
}

}  // namespace

WordList::WordList(std::string path, std::size_t capacity)
    : path_(std::move(path)), capacity_(capacity) {}

// Refusing control bytes, line feed and carriage return among them, keeps each word on one line of
// the file.
bool WordList::IsValidWord(const std::string& word) {
  if (word.empty() || word.front() == ' ' || word.back() == ' ') return false;
  for (char c : word)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return IsValidUtf8(word);
}

std::string WordList::Upper(const std::string& word) {
  std::u32string text = Decode(word);
  for (char32_t& c : text) c = platform::UnicodeUpper(c);
  return Encode(text);
}

namespace {

// The words of a word list file as read, and whether it is in another form
// than the one a save writes. False, with `cause`, for a file that is not
// UTF-8 text of words.
bool ParseWords(std::string content, const std::string& path, std::vector<std::string>& read,
                bool& anotherForm, std::string& cause) {
  // A byte-order mark, an unterminated last line, a carriage return, an empty line or a word not
  // strictly above the one before sets anotherForm. Only an invalid word fails the parse, and line
  // numbers count empty lines.
  anotherForm = false;
  if (content.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    content.erase(0, 3);
    anotherForm = true;
  }
  std::size_t start = 0;
  int lineNumber = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) {
      end = content.size();
      anotherForm = true;  // last line without its line feed
    }
    std::string line = content.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
      anotherForm = true;
    }
    if (line.empty()) {
      anotherForm = true;
      continue;
    }
    if (!WordList::IsValidWord(line)) {
      cause = path + " line " + std::to_string(lineNumber) + " is not a word in UTF-8";
      return false;
    }
    if (!read.empty() && line <= read.back()) anotherForm = true;
    read.push_back(std::move(line));
  }
  return true;
}

// Reads a whole file; a missing file is empty.
bool ReadWhole(const std::string& path, std::string& content, bool& missing, std::string& cause) {
  missing = false;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Load treats a missing file as an error; MergeFromDisk treats it as nothing to merge.
    if (errno == ENOENT) {
      missing = true;
      return true;
    }
    cause = std::string(std::strerror(errno)) + " reading " + path;
    return false;
  }
  content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    cause = "Read error in " + path;
    return false;
  }
  return true;
}

// Holds an exclusive lock on a directory while a list in it is merged and
// saved, so that two programs saving the same list take turns.
class DirectoryLock {
 public:
  // If the directory cannot be opened, fd_ stays negative and no lock is held. Closing the
  // descriptor releases the lock.
  explicit DirectoryLock(const std::string& directory)
      : fd_(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0)
      while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~DirectoryLock() {
    if (fd_ >= 0) close(fd_);
  }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  int fd_;
};

}  // namespace

// Parsing finishes before anything is cleared, so a failure leaves the current words intact.
bool WordList::Load(std::string& cause) {
  std::string content;
  bool missing = false;
  if (!ReadWhole(path_, content, missing, cause)) return false;
  if (missing) {
    cause = std::string(std::strerror(ENOENT)) + " reading " + path_;
    return false;
  }
  std::vector<std::string> read;
  bool anotherForm = false;
  if (!ParseWords(std::move(content), path_, read, anotherForm, cause)) return false;
  needsReorganising_ = anotherForm;
  words_.clear();
  listedStale_ = true;
  exact_.clear();
  upper_.clear();
  for (const std::string& word : read) Insert(word);
  return true;
}

bool WordList::MergeFromDisk(std::string& cause) {
  std::string content;
  bool missing = false;
  if (!ReadWhole(path_, content, missing, cause)) return false;
  if (missing) return true;
  std::vector<std::string> read;
  bool anotherForm = false;
  if (!ParseWords(std::move(content), path_, read, anotherForm, cause)) return false;
  // Words are only added here; needsReorganising_ stays as it was.
  for (const std::string& word : read) Insert(word);
  return true;
}

void WordList::Insert(const std::string& word) {
  // exact_ decides duplicates, so a repeated word changes nothing.
  if (!exact_.insert(word).second) return;
  words_.insert(word);
  upper_.insert(Upper(word));
  listedStale_ = true;
}

const std::vector<std::string>* WordList::Words() const {
  // Rebuilt only after an insert or load; the pointer always addresses listed_, whose contents a
  // later call may refresh.
  if (listedStale_) {
    listed_.assign(words_.begin(), words_.end());
    listedStale_ = false;
  }
  return &listed_;
}

bool WordList::Accepts(const std::string& word) {
  if (exact_.count(word) != 0) return true;
  std::u32string text = Decode(word);
  if (text.empty()) return false;
  // Written with a capital first: the word as listed with a small one.
  if (platform::UnicodeUpper(text[0]) == text[0] && platform::UnicodeLower(text[0]) != text[0]) {
    std::u32string lowered = text;
    lowered[0] = platform::UnicodeLower(text[0]);
    if (exact_.count(Encode(lowered)) != 0) return true;
  }
  // Written in capitals: any listed word in capitals.
  bool allUpper = std::all_of(text.begin(), text.end(),
                              [](char32_t c) { return platform::UnicodeUpper(c) == c; });
  return allUpper && upper_.count(word) != 0;
}

std::vector<std::string> WordList::Proposals(const std::string& word) {
  std::vector<std::string> proposals;
  std::u32string folded = Folded(word);
  for (const std::string& listed : words_)
    if (OneEditApart(Folded(listed), folded)) proposals.push_back(listed);
  return proposals;
}

std::optional<std::vector<Analysis>> WordList::Analyse(const std::string& word) {
  if (!Accepts(word)) return std::nullopt;
  // nullopt means not accepted.
  return std::vector<Analysis>{Analysis{{word}, PartOfSpeech::kUnknown}};
}

std::optional<std::vector<std::vector<std::string>>> WordList::CompoundParts(
    const std::string& word) {
  if (!Accepts(word)) return std::nullopt;
  // An empty vector means accepted without compound parts.
  return std::vector<std::vector<std::string>>{};
}

Result WordList::Add(const std::string& word) {
  if (!IsValidWord(word)) return {Outcome::kRefused, "Not a word: \"" + word + "\""};
  // A listed word succeeds without a capacity check; capacity_ zero means no limit.
  if (exact_.count(word) != 0) return {};
  if (capacity_ != 0 && words_.size() >= capacity_)
    return {Outcome::kFull, path_ + " holds " + std::to_string(capacity_) + " words already"};
  Insert(word);
  return {};
}

Result WordList::Save(const std::string& path) {
  const std::string& target = path.empty() ? path_ : path;
  // Only a save to the list's own file is refused here; a save to an explicit path goes ahead and
  // clears the flag.
  if (path.empty() && needsReorganising_)
    return {Outcome::kReorganise, path_ + " must be written out anew"};
  // The host's dictionary directory may not be there before the first word.
  std::string directory = platform::DirectoryOf(target);
  if (!platform::DirectoryExists(directory) && !platform::MakeDirectories(directory))
    return {Outcome::kFailed, std::string(std::strerror(errno)) + " creating " + directory};
  // Another program may have added words to the list's file since it was
  // read: they are kept, not overwritten. A list made anew replaces its file.
  DirectoryLock lock(platform::DirectoryOf(path_));
  std::string cause;
  if (mergeFromDisk_ && !MergeFromDisk(cause)) return {Outcome::kFailed, cause};
  auto replacement = platform::ReplacementFile::For(target);
  if (!replacement)
    return {Outcome::kFailed,
            std::string(std::strerror(errno)) + " creating a file beside " + target};
  std::string content;
  // Each word ends with a line feed. If words_ iterates in strictly ascending order, ParseWords
  // reads the file back without setting anotherForm.
  for (const std::string& word : words_) content.append(word).push_back('\n');
  std::ofstream out(replacement->path(), std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.flush();
  if (!out) return {Outcome::kFailed, std::string(std::strerror(errno)) + " writing " + target};
  out.close();
  if (!out) return {Outcome::kFailed, std::string(std::strerror(errno)) + " writing " + target};
  if (!replacement->Commit())
    return {Outcome::kFailed, std::string(std::strerror(errno)) + " replacing " + target};
  needsReorganising_ = false;
  if (target == path_) mergeFromDisk_ = true;
  return {};
}

}  // namespace zev::eflnl26w
