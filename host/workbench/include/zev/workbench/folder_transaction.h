// A change to a translation folder that happens whole or not at all, also
// across a crash. Every file the change puts in place, replaces or removes
// is named in the folder's journal, which is flushed to the disk before the
// first file moves. The old file is kept aside in the work directory until
// the change is committed; removing the journal is the commit point. A
// change that fails or is abandoned is rolled back at once; one that a
// crash cut short is rolled back by the next command that locks the folder
// (folder_lock.h). Files are at their real places while the change runs, so
// that the exits can read and rewrite them there.
//
// Callers hold the folder's lock exclusively for the life of the change.
// Every target lies inside the folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "zev/platform/durable_file.h"
#include "zev/workbench/folder_lock.h"

namespace zev::workbench {

namespace journal {
struct Entry;
}

class FolderTransaction {
 public:
  // `description` says what the change is ("import orders.uim"), for the
  // repair's report.
  FolderTransaction(const FolderLock& lock, std::string description);
  ~FolderTransaction();  // rolls back unless committed
  FolderTransaction(const FolderTransaction&) = delete;
  FolderTransaction& operator=(const FolderTransaction&) = delete;

  // Names every target the change will touch in the journal at once: one
  // flush of the journal instead of one per target. Optional: a target the
  // plan did not name is journaled when it is first touched.
  [[nodiscard]] bool Plan(const std::vector<std::string>& targets, std::string* error);

  // Puts new content at `target` now (creating its directory when needed).
  [[nodiscard]] bool Write(const std::string& target, std::string_view content, std::string* error);
  // The same, with the content written piece by piece by `produce`.
  using Producer = std::function<platform::FileResult(platform::DurableWriter& out)>;
  [[nodiscard]] bool WriteWith(const std::string& target, const Producer& produce,
                               std::string* error);
  // Puts a copy of the file `from` at `target` now.
  [[nodiscard]] bool Copy(const std::string& from, const std::string& target, std::string* error);
  // Moves a file this command made on the folder's file system (in the work
  // directory, say) to `target` now.
  [[nodiscard]] bool Adopt(const std::string& file, const std::string& target, std::string* error);
  // Changes `target` through a copy: `edit` gets the path of a copy of it
  // (no file there when there is no target) and changes that; the copy then
  // takes the target's place.
  using Editor = std::function<bool(const std::string& path, std::string* error)>;
  [[nodiscard]] bool Edit(const std::string& target, const Editor& edit, std::string* error);
  // Takes `target` away now (no failure when there is none).
  [[nodiscard]] bool Remove(const std::string& target, std::string* error);

  // Keeps the changes: the files in place are flushed, the journal removed
  // and the old files deleted. False (with everything rolled back) when the
  // change could not be made lasting.
  [[nodiscard]] bool Commit(std::string* error);
  // Puts back every file as it was before the first change. False with the
  // reason when a file could not be put back; the journal then stays for the
  // next command (or zevhost folder repair) to finish the work.
  bool Rollback(std::string* error = nullptr);

  // A new empty file in the work directory for something this change makes
  // (it is removed with the change unless adopted).
  [[nodiscard]] bool NewWorkFile(std::string* path, std::string* error);

 private:
  struct Change {
    std::string target;
    std::string aside;   // where the old file is kept; empty when there was none
    std::string staged;  // the new file that was to take its place, if known
    bool moved = false;  // the old file is aside
  };
  bool Journal(const std::vector<std::string>& targets, const std::string& staged,
               std::string* error);
  bool Touch(const std::string& target, const std::string& staged, std::string* error);
  bool Journaled(const std::string& target) const;
  Change* Find(const std::string& target);
  std::vector<journal::Entry> Entries() const;
  bool PutInPlace(const std::string& staged, const std::string& target, std::string* error);
  void Forget();

  std::string folder_;
  std::string description_;
  std::vector<Change> changes_;    // one per target, in the order of the journal
  std::vector<std::string> work_;  // files of this change in the work directory
  bool journalOpen_ = false;
};

}  // namespace zev::workbench
