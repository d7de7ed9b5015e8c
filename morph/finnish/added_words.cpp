#include "added_words.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The file's directory, made when it is not there yet (a new system root).
bool MakeDirectoryOf(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "there is no dictionary directory for the added words";
    return false;
  }
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  std::string directory = path.substr(0, slash);
  if (platform::MakeDirectories(directory)) return true;
  error = directory + ": " + std::strerror(errno);
  return false;
}

bool FitsOnALine(std::string_view word, std::string& error) {
  if (word.empty() || word.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos) {
    error = "an added word must be one line of text";
    return false;
  }
  // The host's term lists give a term a 16-bit length: a longer word could
  // never be listed again, and would stop the listing of all the others.
  if (word.size() > 0xFFFF) {
    error = "an added word must be shorter than 65536 bytes";
    return false;
  }
  return true;
}

// Appends the word as a line of its own: after a last line that lacks its
// line end (a file edited by hand) one is put first, or the two words would
// run together. A write that fails (a full disk) is taken back whole, so that
// no cut word is left for the next one to run into.
bool AppendLine(const std::string& path, std::string_view word) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  std::string line;
  if (ok && st.st_size > 0) {
    char last = '\n';
    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ok = in >= 0 && ::pread(in, &last, 1, st.st_size - 1) == 1;
    if (in >= 0) ::close(in);
    if (last != '\n' && last != '\r') line.push_back('\n');
  }
  line.append(word);
  line.push_back('\n');
  std::size_t done = 0;
  while (ok && done < line.size()) {
    const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  const int saved = errno;
  if (!ok && done > 0 && ::ftruncate(fd, st.st_size) != 0) {
    // Nothing more can be done; the error of the write is the one to tell.
  }
  if (::close(fd) != 0 && ok) return false;
  errno = saved;
  return ok;
}

}  // namespace

bool AddedWords::Add(std::string_view word, std::string& error) {
  if (!FitsOnALine(word, error)) return false;
  if (Contains(word)) return true;
  if (!MakeDirectoryOf(path_, error)) return false;
  if (!AppendLine(path_, word)) {
    error = path_ + ": " + std::strerror(errno);
    return false;
  }
  Reload();
  return true;
}

bool AddedWords::Replace(const std::vector<std::string>& words, std::string& error) {
  for (const std::string& w : words)
    if (!FitsOnALine(w, error)) return false;
  if (!MakeDirectoryOf(path_, error)) return false;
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
