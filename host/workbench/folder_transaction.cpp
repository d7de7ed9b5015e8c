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

bool FolderTransaction::Stage(std::string* staged, std::string* error) {
  return NewWorkFile(staged, error);
}

// Names the target in the journal (once) and sets its file aside.
bool FolderTransaction::Journal(const std::string& target, const std::string& staged,
                                std::string* error) {
  if (folder_.empty()) {
    *error = "the folder is not locked for changes";
    return false;
  }
  if (target.compare(0, folder_.size() + 1, folder_ + "/") != 0) {
    *error = target + " lies outside the folder " + folder_;
    return false;
  }
  if (Journaled(target)) return true;
  Change change{target, {}, staged};
  if (platform::FileExists(target) && !NewWorkFile(&change.aside, error)) return false;
  changes_.push_back(change);
  // The journal is on the disk before the first file moves.
  if (!journal::Save(folder_, description_, Entries(), error)) {
    changes_.pop_back();
    return false;
  }
  journalOpen_ = true;
  return change.aside.empty() || Fail(platform::RenamePath(target, change.aside), error);
}

bool FolderTransaction::Journaled(const std::string& target) const {
  for (const Change& c : changes_)
    if (c.target == target) return true;
  return false;
}

bool FolderTransaction::PutInPlace(const std::string& staged, const std::string& target,
                                   std::string* error) {
  if (!Fail(platform::MakeDirectoryPath(platform::DirectoryOf(target)), error) ||
      !Fail(platform::MatchPermissions(staged, target), error))
    return false;
  if (!Journal(target, staged, error)) return false;
  if (!Fail(platform::RenamePath(staged, target), error)) return false;
  work_.erase(std::remove(work_.begin(), work_.end(), staged), work_.end());
  return true;
}

bool FolderTransaction::Write(const std::string& target, std::string_view content,
                              std::string* error) {
  std::string staged;
  return Stage(&staged, error) &&
         FailOn(platform::WriteFileDurably(staged, content), staged, target, error) &&
         PutInPlace(staged, target, error);
}

bool FolderTransaction::WriteWith(const std::string& target, const Producer& produce,
                                  std::string* error) {
  std::string staged;
  if (!Stage(&staged, error)) return false;
  platform::DurableWriter out(staged);
  platform::FileResult r = out.Open();
  if (r) r = produce(out);
  if (r) r = out.Finish();
  return FailOn(r, staged, target, error) && PutInPlace(staged, target, error);
}

bool FolderTransaction::Copy(const std::string& from, const std::string& target,
                             std::string* error) {
  std::string staged;
  return Stage(&staged, error) &&
         FailOn(platform::CopyFileDurably(from, staged), staged, target, error) &&
         PutInPlace(staged, target, error);
}

bool FolderTransaction::Adopt(const std::string& file, const std::string& target,
                              std::string* error) {
  if (!Fail(platform::SyncPath(file), error)) return false;
  work_.push_back(file);
  return PutInPlace(file, target, error);
}

bool FolderTransaction::Edit(const std::string& target, const Editor& edit, std::string* error) {
  std::string staged;
  if (!Stage(&staged, error)) return false;
  platform::FileResult r = platform::FileExists(target) ? platform::CopyFileDurably(target, staged)
                                                        : platform::RemovePath(staged);
  if (!FailOn(r, staged, target, error) || !edit(staged, error)) return false;
  return FailOn(platform::SyncPath(staged), staged, target, error) &&
         PutInPlace(staged, target, error);
}

bool FolderTransaction::Remove(const std::string& target, std::string* error) {
  bool journaled = Journaled(target);
  if (!Journal(target, {}, error)) return false;
  // A file this change put there itself goes; the old one is kept aside.
  return !journaled || Fail(platform::RemovePath(target), error);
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
    if (!c.aside.empty()) platform::RemoveFile(c.aside);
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
