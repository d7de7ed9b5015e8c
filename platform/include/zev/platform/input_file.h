// A file a user hands a command, read in pieces: a regular file, or "-" for
// standard input. A directory, a device or a pipe given by name is refused
// (a pipe would wait for a writer, a device never ends), and so is a file
// longer than a limit, also when it arrives on standard input.
#pragma once

#include <cstdint>
#include <string>

#include "zev/platform/api.h"
#include "zev/platform/file_result.h"

namespace zev::platform {

class ZEV_PLATFORM_API InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  FileResult Open(const std::string& path, std::uint64_t maxBytes);
  // Bytes read into `buffer` (0 at the end); -1 with error() set on failure.
  long Read(char* buffer, std::size_t size);
  const FileResult& error() const { return error_; }
  // The path, or "standard input".
  const std::string& name() const { return name_; }
  std::uint64_t bytesRead() const { return read_; }

 private:
  int fd_ = -1;
  bool ownFd_ = false;
  std::string name_;
  std::uint64_t maxBytes_ = 0;
  std::uint64_t read_ = 0;
  FileResult error_;
};

}  // namespace zev::platform
