// PLWLockFileList, PLWUnLockFileList and PLWFileLock: every listed file is
// kept to this program while the context lives, so that a second program
// checking the same files is refused.
#include "context_files.h"
#include "zev/exits/entry_guard.h"

using namespace zev::plainwise;

extern "C" int32_t PLWLockFileList(PlwContext* context) {
  if (context == nullptr) return 0;
  return zev::exits::GuardEntry<int32_t>(0, [&] {
    for (std::size_t i = 0; i < context->fileCount; ++i)
      if (!LockEntry(context, i, true)) return 0;
    return 1;
  });
}

extern "C" int32_t PLWUnLockFileList(PlwContext* context) {
  if (context == nullptr) return 0;
  return zev::exits::GuardEntry<int32_t>(0, [&] {
    for (std::size_t i = 0; i < context->fileCount; ++i) UnlockEntry(context, i);
    ReleaseWorkingFolder(context);
    return 1;
  });
}

extern "C" int32_t PLWFileLock(PlwContext* context, uint16_t index, uint16_t lock) {
  if (context == nullptr) return 0;
  return zev::exits::GuardEntry<int32_t>(0, [&] {
    if (index >= context->fileCount) return 1;
    if (lock == 0) {
      UnlockEntry(context, index);
      return 1;
    }
    return LockEntry(context, index, true) ? 1 : 0;
  });
}
