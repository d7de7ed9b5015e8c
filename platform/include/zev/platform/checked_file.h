// Files whose every read, write and close is checked where it reaches the
// system, with the cause kept: a pass reads and writes through the FILE* as
// usual, and closing tells whether all of it reached the disk and, if not,
// why ("No space left on device writing /tmp/vorxpg4-1a2b3c.tmp").
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "zev/platform/api.h"
#include "zev/platform/file_result.h"

namespace zev::platform {

// A file read or written through stdio. The system calls under the stream
// are checked one by one: the first failure is kept with its cause, and the
// stream's error indicator is set, so a pass may also stop early on ferror().
class ZEV_PLATFORM_API CheckedFile {
 public:
  CheckedFile();
  CheckedFile(CheckedFile&& other) noexcept;
  CheckedFile& operator=(CheckedFile&& other) noexcept;
  CheckedFile(const CheckedFile&) = delete;
  CheckedFile& operator=(const CheckedFile&) = delete;
  // Closes the file if it is still open; the outcome is dropped.
  ~CheckedFile();

  static CheckedFile OpenForReading(const std::string& path);
  // Created (0666 less the umask) or emptied.
  static CheckedFile OpenForWriting(const std::string& path);

  std::FILE* get() const;
  explicit operator bool() const { return get() != nullptr; }
  const std::string& path() const;

  // The first failure so far, opening included.
  FileResult status() const;
  // Writes out what is buffered and closes the file: the outcome of
  // everything done with it.
  FileResult Close();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zev::platform
