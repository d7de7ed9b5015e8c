// Every change this library makes to files and directories (inside the
// host's folders or anywhere else) goes through here, so that locking and
// journalling of folder changes can be added in this one place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "outcome.h"
#include "zev/host/folder_layout.h"

namespace zev::zevdll {

// Puts new content in place of `path` in one step (readers see the old file
// or the new one).
Outcome ReplaceFileContent(const std::string& path, std::string_view content);
// Several files of the folder at `folderPath` that change together: all or
// none of them, also across a crash. The folder's lock is held exclusively
// meanwhile (a command of zevhost on the folder is waited for a bounded time);
// `description` names the change in the folder's journal.
struct FileChange {
  std::string path;
  std::string content;
  bool remove = false;  // take the file away instead
  std::string from;     // when set, a copy of this file instead of `content`
};
Outcome ChangeFilesTogether(const std::string& folderPath, const std::string& description,
                            const std::vector<FileChange>& changes);

// A copy of `from` replaces `to` in one step.
Outcome CopyFileOver(const std::string& from, const std::string& to);
// Renames; an existing target is ZEV_ERROR_FILE_EXISTS.
Outcome MoveFile(const std::string& from, const std::string& to);
Outcome DeleteFile(const std::string& path);
Outcome MakeDirectories(const std::string& path);
// Removes an empty directory, or with `wholeTree` everything below it too.
Outcome RemoveDirectory(const std::string& path, bool wholeTree);

// Opens a file to write in it, or creating it (open(2) flags and
// permissions).
Outcome OpenFileToChange(const std::string& path, int flags, unsigned permissions, int* fd);

// A folder's or a document's property file.
Outcome WriteFolderPropertyFile(const std::string& folderPath, const host::Properties& properties,
                                const std::string& memory);
Outcome WriteDocumentPropertyFile(const std::string& folderPath, const std::string& document,
                                  const host::Properties& properties);

}  // namespace zev::zevdll
