#include "zev/workbench/folder_transaction.h"

#include <algorithm>
#include <set>

#include "folder_journal.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/temp_file.h"

namespace zev::workbench {

namespace {

bool Fail(const platform::FileResult& r, std::string* error) {
  if (r) return true;
  *error = r.message();
  return false;
}

// A failure on the staged copy of a target is told as one on the target:
// that is the file the user knows.
bool FailOn(const platform::FileResult& r, const std::string& staged, const std::string& target,
            std::string* error) {
  if (r) return true;
  *error = r.message();
  std::size_t at = error->find(staged);
  if (at != std::string::npos) error->replace(at, staged.size(), target);
  return false;
}

std::string Relative(const std::string& folder, const std::string& path) {
  return path.empty() ? path : path.substr(folder.size() + 1);
}

}  // namespace

std::vector<journal::Entry> FolderTransaction::Entries() const {
  std::vector<journal::Entry> entries;
  for (const Change& c : changes_)
    entries.push_back({Relative(folder_, c.target), Relative(folder_, c.aside),
                       Relative(folder_, c.staged), !c.aside.empty()});
  return entries;
}

FolderTransaction::FolderTransaction(const FolderLock& lock, std::string description)
    : folder_(lock.held() && lock.mode() == LockMode::Exclusive ? lock.folder() : std::string()),
      description_(std::move(description)) {}

FolderTransaction::~FolderTransaction() {
  Rollback();
}

bool FolderTransaction::NewWorkFile(std::string* path, std::string* error) {
  if (folder_.empty()) {
    *error = "the folder is not locked for changes";
    return false;
  }
  std::optional<std::string> name =
      platform::CreateTempFileName("change", FolderWorkDirectory(folder_));
  if (!name) {
    *error = "cannot create a file in " + FolderWorkDirectory(folder_);
    return false;
  }
  work_.push_back(*name);
  *path = *name;
  return true;
}

bool FolderTransaction::Journaled(const std::string& target) const {
  for (const Change& c : changes_)
    if (c.target == target) return true;
  return false;
}

FolderTransaction::Change* FolderTransaction::Find(const std::string& target) {
  for (Change& c : changes_)
    if (c.target == target) return &c;
  return nullptr;
}

bool FolderTransaction::Plan(const std::vector<std::string>& targets, std::string* error) {
  return Journal(targets, {}, error);
}

bool FolderTransaction::Journal(const std::vector<std::string>& targets, const std::string& staged,
                                std::string* error) {
  if (folder_.empty()) {
    *error = "the folder is not locked for changes";
    return false;
  }
  std::size_t added = 0;
  for (const std::string& target : targets) {
    if (target.compare(0, folder_.size() + 1, folder_ + "/") != 0) {
      *error = target + " lies outside the folder " + folder_;
      changes_.resize(changes_.size() - added);
      return false;
    }
    if (Journaled(target)) continue;
    Change change;
    change.target = target;
    change.staged = staged;
    // The old file's place is only named here; nothing may stand there
    // until the file itself moves, as the rollback takes what stands there
    // for the old file.
    if (platform::FileExists(target))
      change.aside = FolderWorkDirectory(folder_) + "/aside-" + std::to_string(changes_.size() + 1);
    changes_.push_back(change);
    ++added;
  }
  if (added == 0) return true;
  // The journal is on the disk before the first file moves.
  if (!journal::Save(folder_, description_, Entries(), error)) {
    changes_.resize(changes_.size() - added);
    return false;
  }
  journalOpen_ = true;
  return true;
}

// Journals the target (when no plan named it) and sets its old file aside
// the first time the change touches it.
bool FolderTransaction::Touch(const std::string& target, const std::string& staged,
                              std::string* error) {
  if (!Journal({target}, staged, error)) return false;
  Change* change = Find(target);
  if (change->aside.empty() || change->moved) return true;
  if (!Fail(platform::RenamePath(target, change->aside), error)) return false;
  change->moved = true;
  return true;
}

bool FolderTransaction::PutInPlace(const std::string& staged, const std::string& target,
                                   std::string* error) {
  if (!Fail(platform::MakeDirectoryPath(platform::DirectoryOf(target)), error) ||
      !Fail(platform::MatchPermissions(staged, target), error) || !Touch(target, staged, error) ||
      !Fail(platform::RenamePath(staged, target), error))
    return false;
  work_.erase(std::remove(work_.begin(), work_.end(), staged), work_.end());
  return true;
}

bool FolderTransaction::WriteWith(const std::string& target, const Producer& produce,
                                  std::string* error) {
  std::string staged;
  if (!NewWorkFile(&staged, error)) return false;
  platform::DurableWriter out(staged);
  platform::FileResult r = out.Open();
  if (r) r = produce(out);
  // Flushed with the other files of the change at its commit.
  if (r) r = out.Finish(platform::DurableWriter::Flush::Later);
  return FailOn(r, staged, target, error) && PutInPlace(staged, target, error);
}

bool FolderTransaction::Write(const std::string& target, std::string_view content,
                              std::string* error) {
  return WriteWith(
      target, [content](platform::DurableWriter& out) { return out.Write(content); }, error);
}

bool FolderTransaction::Copy(const std::string& from, const std::string& target,
                             std::string* error) {
  return WriteWith(
      target,
      [&from](platform::DurableWriter& out) { return platform::WriteFileContent(from, out); },
      error);
}

bool FolderTransaction::Adopt(const std::string& file, const std::string& target,
                              std::string* error) {
  work_.push_back(file);
  return PutInPlace(file, target, error);
}

bool FolderTransaction::Edit(const std::string& target, const Editor& edit, std::string* error) {
  std::string staged;
  if (!NewWorkFile(&staged, error)) return false;
  platform::FileResult r;
  if (platform::FileExists(target)) {
    platform::DurableWriter out(staged);
    r = out.Open();
    if (r) r = platform::WriteFileContent(target, out);
    if (r) r = out.Finish(platform::DurableWriter::Flush::Later);
  } else {
    r = platform::RemovePath(staged);
  }
  return FailOn(r, staged, target, error) && edit(staged, error) &&
         PutInPlace(staged, target, error);
}

bool FolderTransaction::Remove(const std::string& target, std::string* error) {
  // The old file goes aside; a file this change put there itself goes.
  return Touch(target, {}, error) && Fail(platform::RemovePath(target), error);
}

bool FolderTransaction::Commit(std::string* error) {
  if (!journalOpen_) {
    Rollback();
    return true;
  }
  // Everything in place reaches the disk before the journal goes.
  std::set<std::string> directories = {FolderWorkDirectory(folder_)};
  platform::FileResult r;
  for (const Change& c : changes_) {
    directories.insert(platform::DirectoryOf(c.target));
    if (r && platform::FileExists(c.target)) r = platform::SyncPath(c.target);
  }
  for (const std::string& directory : directories)
    if (r && platform::DirectoryExists(directory)) r = platform::SyncPath(directory);
  if (r) r = platform::RemovePath(FolderJournalPath(folder_));
  if (!r) {
    *error = "the change could not be made lasting: " + r.message();
    std::string why;
    if (!Rollback(&why)) *error += "; " + why;
    return false;
  }
  // The commit point is passed. Should the removal of the journal not reach
  // the disk, a power cut rolls the change back whole at the next command;
  // the old files left here are tidied up by the next command too.
  platform::FileResult flushed = platform::SyncPath(FolderControlDirectory(folder_));
  static_cast<void>(flushed);
  for (const Change& c : changes_)
    if (c.moved) platform::RemoveFile(c.aside);
  Forget();
  return true;
}

void FolderTransaction::Forget() {
  for (const std::string& file : work_) platform::RemoveFile(file);
  changes_.clear();
  work_.clear();
  journalOpen_ = false;
}

bool FolderTransaction::Rollback(std::string* error) {
  bool ok = true;
  if (journalOpen_) {
    std::string why;
    ok = journal::RollBack(folder_, Entries(), &why);
    if (!ok && error != nullptr)
      *error = why + "; zevhost folder repair puts the folder back as it was";
  }
  if (!ok) {
    // The journal stays for the repair; so do the files it names.
    changes_.clear();
    work_.clear();
    journalOpen_ = false;
    return false;
  }
  Forget();
  return true;
}

}  // namespace zev::workbench
