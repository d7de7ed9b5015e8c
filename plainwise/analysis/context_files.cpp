/*
 * Tracks the files named on the command line and the locks held on them. Each listed file is
 * locked by keeping a read handle open in lockHandles, and lockCreated marks the files that the
 * open itself created. UnlockEntry closes such a handle and deletes a file only if the lock
 * created it and it is still empty. The working folder gets its own exclusive flock. UnlockedEntry
 * frees one entry's lock for a scope and takes it again on destruction.
 */
#include "context_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>

#include "messages.h"
#include "zev/platform/text_case.h"

namespace zev::plainwise {

std::string_view ListEntry(const PlwContext* context, std::size_t index) {
  if (context == nullptr || context->fileList == nullptr || index >= context->fileCount) return {};
  const char* name = context->fileList[index];
  return name != nullptr ? std::string_view(name) : std::string_view();
}

int FindListEntry(const PlwContext* context, std::string_view name) {
  if (context == nullptr) return -1;
  // An exact match is searched first, so it wins over an earlier entry that differs only in case.
  // For example, with the list "a.txt","A.TXT", a search for "A.TXT" gives 1.
  for (std::size_t i = 0; i < context->fileCount; ++i)
    if (ListEntry(context, i) == name) return static_cast<int>(i);
  for (std::size_t i = 0; i < context->fileCount; ++i)
    if (platform::EqualsNoCase(ListEntry(context, i), name)) return static_cast<int>(i);
  return -1;
}

std::string WorkingFolderPath(std::uint16_t kind) {
  char buffer[ZEV_MAX_PATH];
  // Gives an empty string on failure, so a caller appending "/name" gets a bare "/name".
  if (UtlMakeZEVPath(buffer, 0, kind, PLW_WORKING_FOLDER) == nullptr) return {};
  return buffer;
}

std::optional<ZEVFINDDATA> FindFile(const std::string& path) {
  ZEVFINDDATA found{};
  if (path.empty() || UtlFindFirstLong(path.c_str(), 0, &found, ZEV_NOMSG) != ZEV_NO_ERROR)
    return std::nullopt;
  // The search takes "*" and "?" as wildcards: only the name itself counts.
  if (!platform::EqualsNoCase(found.name, UtlGetFnameFromPath(path.c_str()))) return std::nullopt;
  return found;
}

bool IsLocked(const PlwContext* context, std::size_t index) {
  return context != nullptr && context->lockHandles != nullptr && index < context->fileCount &&
         context->lockHandles[index] != 0;
}

bool LockEntry(PlwContext* context, std::size_t index, bool report) {
  if (context == nullptr || context->lockHandles == nullptr || index >= context->fileCount)
    return true;
  if (context->lockHandles[index] != 0) return true;
  std::string name(ListEntry(context, index));
  ZEVHFILE handle = 0;
  uint16_t action = 0;
  // A document that is missing is reported, not made: an empty one made
  // here would be checked in its place. The segmented file and the results
  // are made again by the run.
  uint16_t openFlag = index % 3 == 0 ? ZEV_OPEN_EXISTING : ZEV_OPEN_OR_CREATE;
  uint16_t code = UtlOpen(name.c_str(), &handle, &action, 0, ZEV_ATTRIBUTE_NORMAL, openFlag,
                          ZEV_MODE_READ, 0, ZEV_NOMSG);
  if (code != ZEV_NO_ERROR) {
    if (report) ShowError(context, kMessageFileMissing, {name});
    return false;
  }
  context->lockHandles[index] = handle;
  if (context->lockCreated != nullptr)
    context->lockCreated[index] = action == ZEV_ACTION_CREATED ? 1 : 0;
  return true;
}

void UnlockEntry(PlwContext* context, std::size_t index) {
  if (!IsLocked(context, index)) return;
  ZEVHFILE& handle = context->lockHandles[index];
  ZEVFILESTATUS status{};
  // The size is read before closing. A failed query counts as not empty, so the file is kept.
  bool empty = UtlQFileInfo(handle, ZEV_FILE_STATUS_LEVEL, &status, sizeof status, ZEV_NOMSG) ==
                   ZEV_NO_ERROR &&
               status.size == 0;
  UtlClose(handle, ZEV_NOMSG);
  handle = 0;
  // Only what the lock itself created goes again: an empty file the writer
  // named is theirs.
  bool created = context->lockCreated != nullptr && context->lockCreated[index] != 0;
  if (context->lockCreated != nullptr) context->lockCreated[index] = 0;
  if (empty && created) {
    std::string name(ListEntry(context, index));
    UtlDelete(name.c_str(), 0, ZEV_NOMSG);
  }
}

bool HoldWorkingFolder(PlwContext* context, const std::string& folder) {
  if (context->folderLock != 0) return true;
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // LOCK_NB makes a folder held by another holder fail at once instead of waiting. This case is
  // reported with the missing-file message.
  if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (fd >= 0) close(fd);
    ShowError(context, kMessageFileMissing, {folder});
    return false;
  }
  // fd + 1 is stored because descriptor 0 is valid, and a field value of 0 must mean no lock.
  context->folderLock = fd + 1;
  return true;
}

void ReleaseWorkingFolder(PlwContext* context) {
  if (context == nullptr || context->folderLock == 0) return;
  // Closing the descriptor also drops the flock taken on it.
  close(context->folderLock - 1);
  context->folderLock = 0;
}

UnlockedEntry::UnlockedEntry(PlwContext* context, int index)
    : context_(context), index_(index), wasLocked_(index >= 0 && IsLocked(context, index)) {
  if (wasLocked_) UnlockEntry(context_, static_cast<std::size_t>(index_));
}

UnlockedEntry::~UnlockedEntry() {
  // The destructor cannot return a failed relock. The failure shows only as the message that
  // LockEntry displays.
  if (wasLocked_) LockEntry(context_, static_cast<std::size_t>(index_), true);
}

}  // namespace zev::plainwise
