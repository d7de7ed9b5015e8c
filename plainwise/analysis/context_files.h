// The files of a context: the names of its file list, the places in the
// working folder, and the locks that keep the listed files to this program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zev/plainwise/zevplw.h"
#include "zev/platform/c_buffer.h"

namespace zev::plainwise {

// List entry `index`, or "" outside the list.
std::string_view ListEntry(const PlwContext* context, std::size_t index);
// The list index of a name: the same spelling first, else the same name
// without regard to letter case; -1 when the list does not hold it.
int FindListEntry(const PlwContext* context, std::string_view name);

// A directory of the working folder (ZEV_PATH_SOURCE, ZEV_PATH_SEGSOURCE ...;
// ZEV_PATH_SYSTEM gives the folder itself), "" when no path can be made.
std::string WorkingFolderPath(std::uint16_t kind);

// Copies a text into a fixed field of the context, cut to its size.
template <std::size_t N>
void SetField(char (&field)[N], std::string_view text);

// The status of a file by its exact name (wildcard characters in it are
// taken as they stand); nothing when it does not exist.
std::optional<ZEVFINDDATA> FindFile(const std::string& path);

// Locks list entry `index` (opens it and keeps the handle); a missing
// segmented or results file is created, a missing document is a failure.
// Message 43 when that fails and `report` is set. Locking an entry that is
// locked already succeeds.
bool LockEntry(PlwContext* context, std::size_t index, bool report);
// Closes an entry's handle; a file that its lock created and that is still
// empty is deleted again.
void UnlockEntry(PlwContext* context, std::size_t index);
bool IsLocked(const PlwContext* context, std::size_t index);

// Keeps the working folder to this context until ReleaseWorkingFolder: there
// is one working folder, and a second run in it would copy its document and
// properties over this one's. Message 43 naming the folder when another
// program holds it.
bool HoldWorkingFolder(PlwContext* context, const std::string& folder);
void ReleaseWorkingFolder(PlwContext* context);

// Unlocks a list entry while the library writes or copies over its file, and
// locks it again afterwards (when it was locked).
class UnlockedEntry {
 public:
  UnlockedEntry(PlwContext* context, int index);
  ~UnlockedEntry();
  UnlockedEntry(const UnlockedEntry&) = delete;
  UnlockedEntry& operator=(const UnlockedEntry&) = delete;

 private:
  PlwContext* context_;
  int index_;
  bool wasLocked_;
};

// Releases a block of the core services' allocator and clears the pointer.
template <typename T>
void Release(T*& pointer) {
  void* p = pointer;
  if (p != nullptr) UtlAlloc(&p, 0, 0, ZEV_NOMSG);
  pointer = nullptr;
}

// A zero-filled block of `size` bytes from the core services' allocator, or
// null (message shown).
template <typename T>
T* AllocateZeroed(std::size_t size) {
  void* p = nullptr;
  if (size > 0xFFFFFFFFu || UtlAlloc(&p, 0, static_cast<uint32_t>(size), ZEV_REPORT) == 0)
    return nullptr;
  return static_cast<T*>(p);
}

template <std::size_t N>
void SetField(char (&field)[N], std::string_view text) {
  platform::CopyToBuffer(text, field, N);
}

}  // namespace zev::plainwise
