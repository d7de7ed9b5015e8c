// The languages the host knows, the files of a user language, and the
// identifiers of the morphology calls.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "host_messages.h"
#include "languages.h"
#include "lifecycle.h"
#include "zev/exits/entry_guard.h"
#include "zev/platform/c_buffer.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/text_case.h"
#include "zev/workbench/language_codes.h"

using zev::exits::GuardEntry;

namespace zev::zevdll {
namespace {

// The exchange code of a language the host knows, or empty.
std::string KnownCode(const char* language) {
  // A null or empty name is unknown before the code lookup is even tried.
  if (language == nullptr || *language == '\0') return {};
  std::string code = workbench::LanguageCode(language);
  // A code of "und", or any code that begins with "x-" (rfind at position 0 is a prefix test),
  // counts as unknown, so callers get an empty result and treat the language as one the host does
  // not know.
  if (code == "und" || code.rfind("x-", 0) == 0) return {};
  return code;
}

// The mutex guards names. An identifier is the index of a language's name in names and stays valid
// until ForgetLanguages clears the list.
struct LanguageIds {
  std::mutex mutex;
  std::vector<std::string> names;  // an identifier is a position here
};

LanguageIds& Ids() {
  static LanguageIds ids;
  return ids;
}

}  // namespace

// After this, earlier identifiers fail IsLanguageId, and numbering in MorphGetLanguageID starts
// again at 0.
void ForgetLanguages() {
  LanguageIds& ids = Ids();
  std::lock_guard<std::mutex> lock(ids.mutex);
  ids.names.clear();
}

// An id is valid only in the range 0 to names.size()-1, so negative values and all ids after
// ForgetLanguages are rejected.
bool IsLanguageId(std::int16_t id) {
  LanguageIds& ids = Ids();
  std::lock_guard<std::mutex> lock(ids.mutex);
  return id >= 0 && static_cast<std::size_t>(id) < ids.names.size();
}

}  // namespace zev::zevdll

using namespace zev;
using namespace zev::zevdll;

// Returns 1 for a known language and 0 otherwise. properties may be null, which only tests whether
// the language is known.
extern "C" int32_t UtlGetLangProp(const char* language, ZEVLANGPROP* properties) {
  return GuardEntry<int32_t>(0, [&] {
    std::string code = KnownCode(language);
    if (code.empty()) return 0;
    if (properties != nullptr) {
      *properties = ZEVLANGPROP{};
      // The struct was zeroed first, so bytes past the copied text are zero. name gets the
      // caller's spelling and code gets the exchange code.
      zev::platform::CopyToBuffer(language, properties->name, sizeof properties->name);
      zev::platform::CopyToBuffer(code, properties->code, sizeof properties->code);
    }
    return 1;
  });
}

extern "C" int32_t UtlQuerySysLangFile(const char* language, char* messageFile,
                                       char* resourceLibrary, char* helpName) {
  return GuardEntry<int32_t>(0, [&] {
    std::string file = MessageFileFor(language != nullptr ? language : "");
    // The language the message file is in names the other two.
    std::string name = zev::platform::FileNameOf(file);
    // For example, "zev-abc.msg" (11 characters) gives substr(4, 3) = "abc", which yields
    // "zevres-abc" and "zevhelp-abc".
    std::string primary = name.substr(4, name.size() - 8);  // "zev-" ... ".msg"
    zev::platform::CopyToBuffer(file, messageFile, ZEV_MAX_PATH);
    zev::platform::CopyToBuffer("zevres-" + primary, resourceLibrary, ZEV_MAX_PATH);
    zev::platform::CopyToBuffer("zevhelp-" + primary, helpName, ZEV_MAX_PATH);
    // All three buffers are filled even when the message file is missing. Only the return value
    // tells whether the file exists.
    return zev::platform::FileExists(file) ? 1 : 0;
  });
}

extern "C" uint16_t MorphGetLanguageID(const char* language, int16_t* id) {
  // *id is set to -1 before any other work, so every failing path below leaves -1.
  if (id == nullptr) return ZEV_ERROR_INVALID_PARAMETER;
  *id = -1;
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint16_t {
    if (KnownCode(language).empty()) return ZEV_ERROR_INVALID_PARAMETER;
    LanguageIds& ids = Ids();
    std::lock_guard<std::mutex> lock(ids.mutex);
    // The search is linear and ignores case, so "ABC" and "abc" get the same identifier.
    for (std::size_t i = 0; i < ids.names.size(); ++i) {
      if (zev::platform::EqualsNoCase(ids.names[i], language)) {
        *id = static_cast<int16_t>(i);
        return ZEV_NO_ERROR;
      }
    }
    // The list is capped at 0x7FFF (32767) entries, so every index (at most 32766) fits in
    // int16_t. A full table reports NOT_ENOUGH_MEMORY.
    if (ids.names.size() >= 0x7FFF) return ZEV_ERROR_NOT_ENOUGH_MEMORY;
    // The caller's spelling is stored, not the exchange code.
    ids.names.emplace_back(language);
    *id = static_cast<int16_t>(ids.names.size() - 1);
    return ZEV_NO_ERROR;
  });
}

// Nothing is released. The entry stays in the list, and the call only reports whether id is
// currently valid.
extern "C" uint16_t MorphFreeLanguageID(int16_t id) {
  return IsLanguageId(id) ? ZEV_NO_ERROR : ZEV_ERROR_INVALID_PARAMETER;
}

// Only the language identifiers are dropped here.
extern "C" uint16_t MorphTerminate(void) {
  ForgetLanguages();
  return ZEV_NO_ERROR;
}
