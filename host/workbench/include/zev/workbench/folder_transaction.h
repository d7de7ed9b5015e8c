// Changes to a translation folder that a command either completes or takes
// back: each new file is written beside its place under a temporary name and
// then moved in, the file it replaces is kept aside until the command has
// succeeded, and a command that fails puts every file back as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zev::workbench {

class FolderTransaction {
 public:
  FolderTransaction() = default;
  ~FolderTransaction();  // takes everything back unless committed
  FolderTransaction(const FolderTransaction&) = delete;
  FolderTransaction& operator=(const FolderTransaction&) = delete;

  // Puts new content at `target` now (creating its directory when needed).
  bool Write(const std::string& target, std::string_view content, std::string* error);
  // Puts a copy of the file `from` at `target` now.
  bool Copy(const std::string& from, const std::string& target, std::string* error);
  // Takes `target` away now. A rollback puts it back as it was, and removes
  // a file that someone else wrote there in the meantime.
  bool Remove(const std::string& target, std::string* error);

  // Keeps the changes: the files set aside are deleted.
  void Commit();
  // Puts back every file as it was before the first change, last change first.
  void Rollback();

 private:
  struct Change {
    std::string target;
    std::string aside;  // the old file, or empty when there was none
  };
  bool SetAside(const std::string& target, std::string* aside, std::string* error);
  bool PutInPlace(const std::string& staged, const std::string& target, std::string* error);

  std::vector<Change> changes_;
};

}  // namespace zev::workbench
