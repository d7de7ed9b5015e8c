// UtlInitError, UtlError and UtlErrorHwnd: numbered host messages.
#include <string>
#include <vector>

#include "host_messages.h"
#include "zev/exits/entry_guard.h"

using zev::exits::GuardEntry;

namespace {

// Each insert becomes a string, and a null entry becomes empty. A null array means no inserts,
// whatever insertCount says. ZEV_ANSWER_CANCEL is the fallback passed to GuardEntry.
uint16_t Show(uint16_t id, uint16_t style, uint16_t insertCount, const char* const* inserts,
              uint16_t kind) {
  return GuardEntry<uint16_t>(ZEV_ANSWER_CANCEL, [&] {
    std::vector<std::string> texts;
    for (uint16_t i = 0; inserts != nullptr && i < insertCount; ++i)
      texts.emplace_back(inserts[i] != nullptr ? inserts[i] : "");
    return zev::zevdll::ShowMessage(id, style, kind, texts);
  });
}

}  // namespace

// The module handle and both uintptr_t values are not used. A null file name is passed on as an
// empty one, and FILE_NOT_FOUND is returned when UseMessageFile refuses the file.
extern "C" uint16_t UtlInitError(ZEVHMODULE, uintptr_t, uintptr_t, const char* messageFile) {
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&] {
    bool ok = zev::zevdll::UseMessageFile(messageFile != nullptr ? messageFile : "");
    return static_cast<uint16_t>(ok ? ZEV_NO_ERROR : ZEV_ERROR_FILE_NOT_FOUND);
  });
}

extern "C" uint16_t UtlError(uint16_t id, uint16_t style, uint16_t insertCount,
                             const char* const* inserts, uint16_t kind) {
  return Show(id, style, insertCount, inserts, kind);
}

extern "C" uint16_t UtlErrorHwnd(uint16_t id, uint16_t style, uint16_t insertCount,
                                 const char* const* inserts, uint16_t kind, ZEVHWND) {
  // The window handle is ignored, so this behaves exactly like UtlError.
  return Show(id, style, insertCount, inserts, kind);
}
