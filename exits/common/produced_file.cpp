/*
 * Thin helpers that name and create temporary files through the platform layer and store a path
 * into the host's fixed-size output buffer. The file also gives StdioFile its move assignment and
 * its close.
 */
#include "zev/exits/produced_file.h"
#include "zev/platform/c_buffer.h"

#include <cstring>

#include "zev/exits/exit_contract.h"
#include "zev/platform/file_ops.h"

namespace zev::exits {

std::optional<std::string> NewProducedFile(const char* stem) {
  return platform::CreateTempFileName(stem);
}

std::optional<WorkFile> NewWorkFile(const char* stem) {
  return platform::TempFile::Create(stem);
}

void StoreOutputPath(char* outputPath, const std::string& path) {
  platform::CopyToBuffer(path, outputPath, kZevMaxPath);
}

StdioFile& StdioFile::operator=(StdioFile&& other) noexcept {
  if (this != &other) {
    // The handle this object held is closed first, so it is not lost. The moved-from object is
    // emptied, so only one object closes the stream.
    Close();
    file_ = other.file_;
    other.file_ = nullptr;
  }
  return *this;
}

bool StdioFile::Close() {
  std::FILE* file = file_;
  file_ = nullptr;
  // A null file counts as success. file_ is cleared before fclose, so a second Close never closes
  // the same stream again.
  return file == nullptr || std::fclose(file) == 0;
}

}  // namespace zev::exits
