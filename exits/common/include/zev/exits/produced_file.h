// Files an entry point produces for the host.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "zev/platform/temp_file.h"

namespace zev::exits {

// A new, empty file for the host to read, created safely in the temporary
// directory; `stem` is the exit's fixed name ("vorxpg4.tmp"), used only as
// the start of the name. Nothing when no file could be created.
std::optional<std::string> NewProducedFile(const char* stem);

// A produced or work file that is removed on every path unless kept.
using WorkFile = platform::TempFile;
std::optional<WorkFile> NewWorkFile(const char* stem);

// Copies a path into the host's `outputPath` buffer (room for the longest
// path of the platform), always terminated.
void StoreOutputPath(char* outputPath, const std::string& path);

// A FILE* that is closed on every path.
class StdioFile {
 public:
  StdioFile() = default;
  StdioFile(const std::string& path, const char* mode) : file_(std::fopen(path.c_str(), mode)) {}
  // Takes over a stream opened elsewhere (may be null).
  explicit StdioFile(std::FILE* file) : file_(file) {}
  StdioFile(StdioFile&& other) noexcept : file_(other.file_) { other.file_ = nullptr; }
  StdioFile& operator=(StdioFile&& other) noexcept;
  StdioFile(const StdioFile&) = delete;
  StdioFile& operator=(const StdioFile&) = delete;
  ~StdioFile() { Close(); }

  std::FILE* get() const { return file_; }
  explicit operator bool() const { return file_ != nullptr; }
  // Closes the file; false when buffered output could not be written.
  bool Close();

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace zev::exits
