/*
 * Hands out the numbered scratch files of a run. With keep set, they are empty files named stem
 * plus extension in the report directory; otherwise they are temporary files registered for
 * removal at a signal and removed by the destructor. Path looks in both tables.
 */
#include "scratch_files.h"

#include <cstdio>

namespace zev::simulators {
namespace {

std::string Extension(int number) {
  char text[8];
  // Three digits at least: 5 gives ".005", 12 gives ".012".
  std::snprintf(text, sizeof text, ".%03d", number);
  return text;
}

}  // namespace

ScratchFiles::ScratchFiles(std::string stem, bool keep, std::string reportDirectory)
    : stem_(std::move(stem)), keep_(keep), directory_(std::move(reportDirectory)) {}

ScratchFiles::~ScratchFiles() {
  for (auto& [number, file] : temporary_) {
    platform::SignalsHeld held;
    std::string path = file.path();
    // The file goes first and its path leaves the removal table after, so an interrupt between the
    // two still finds it listed.
    file.Remove();
    removal_.Forget(path);
  }
}

void ScratchFiles::RemoveAtInterrupt(const std::string& path) {
  removal_.Add(path);
}

std::string ScratchFiles::Create(int number) {
  // Opening with "wb" truncates, so each call empties a kept file anew; its path is never
  // registered for removal.
  if (keep_) {
    std::string path = directory_ + stem_ + Extension(number);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fclose(file) != 0) return {};
    fixed_[number] = path;
    return path;
  }
  auto it = temporary_.find(number);
  if (it != temporary_.end()) return it->second.path();
  platform::SignalsHeld held;
  std::optional<platform::TempFile> file = platform::TempFile::Create(stem_ + Extension(number));
  if (!file) return {};
  // A full table only means that an interrupt leaves this one file behind.
  removal_.Add(file->path());
  std::string path = file->path();
  temporary_.emplace(number, std::move(*file));
  return path;
}

std::string ScratchFiles::Path(int number) const {
  auto fixed = fixed_.find(number);
  if (fixed != fixed_.end()) return fixed->second;
  auto it = temporary_.find(number);
  return it != temporary_.end() ? it->second.path() : std::string();
}

}  // namespace zev::simulators
