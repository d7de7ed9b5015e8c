#include "zev/workbench/folder_transaction.h"

#include <filesystem>
#include <fstream>

#include "zev/platform/file_ops.h"
#include "zev/platform/temp_file.h"

namespace zev::workbench {
namespace {

namespace fs = std::filesystem;

// Staged and set-aside files start with a period, so that listings of the
// folder's documents pass over them.
constexpr const char* kStageStem = ".zevstage.tmp";
constexpr const char* kAsideStem = ".zevaside.tmp";

bool Move(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

}  // namespace

FolderTransaction::~FolderTransaction() {
  Rollback();
}

bool FolderTransaction::SetAside(const std::string& target, std::string* aside,
                                 std::string* error) {
  aside->clear();
  if (!platform::FileExists(target)) return true;
  std::optional<std::string> name =
      platform::CreateTempFileName(kAsideStem, platform::DirectoryOf(target));
  if (!name || !Move(target, *name)) {
    if (name) platform::RemoveFile(*name);
    *error = "cannot set " + target + " aside";
    return false;
  }
  *aside = *name;
  return true;
}

bool FolderTransaction::PutInPlace(const std::string& staged, const std::string& target,
                                   std::string* error) {
  std::string aside;
  if (!SetAside(target, &aside, error)) {
    platform::RemoveFile(staged);
    return false;
  }
  if (!Move(staged, target)) {
    platform::RemoveFile(staged);
    if (!aside.empty()) Move(aside, target);
    *error = "cannot move the new " + target + " into place";
    return false;
  }
  if (!aside.empty()) {
    std::error_code ec;
    fs::permissions(target, fs::status(aside, ec).permissions(), ec);
  }
  changes_.push_back({target, aside});
  return true;
}

bool FolderTransaction::Write(const std::string& target, std::string_view content,
                              std::string* error) {
  std::string directory = platform::DirectoryOf(target);
  if (!platform::MakeDirectories(directory)) {
    *error = "cannot create " + directory;
    return false;
  }
  std::optional<std::string> staged = platform::CreateTempFileName(kStageStem, directory);
  if (!staged) {
    *error = "cannot create a file in " + directory;
    return false;
  }
  {
    std::ofstream out(*staged, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.flush();
    if (!out) {
      platform::RemoveFile(*staged);
      *error = "cannot write " + target + " (disk full?)";
      return false;
    }
  }
  std::error_code ec;
  fs::permissions(*staged,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::others_read,
                  ec);
  return PutInPlace(*staged, target, error);
}

bool FolderTransaction::Copy(const std::string& from, const std::string& target,
                             std::string* error) {
  std::ifstream in(from, std::ios::binary);
  if (!in) {
    *error = "cannot read " + from;
    return false;
  }
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    *error = "cannot read " + from;
    return false;
  }
  return Write(target, content, error);
}

bool FolderTransaction::Remove(const std::string& target, std::string* error) {
  std::string aside;
  if (!SetAside(target, &aside, error)) return false;
  // Recorded even when there was no file: a rollback then removes whatever
  // was written there afterwards.
  changes_.push_back({target, aside});
  return true;
}

void FolderTransaction::Commit() {
  for (const Change& change : changes_)
    if (!change.aside.empty()) platform::RemoveFile(change.aside);
  changes_.clear();
}

void FolderTransaction::Rollback() {
  for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) {
    platform::RemoveFile(it->target);
    if (!it->aside.empty()) Move(it->aside, it->target);
  }
  changes_.clear();
}

}  // namespace zev::workbench
