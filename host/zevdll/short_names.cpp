// FolLongToShortDocName: the 8.3 name of a document with a long name. The
// name is made from the long name alone (its start, a hash of the whole
// name, its extension), so that the same document always lands on the same
// file of a working folder.
#include <cstring>
#include <string>

#include "zev/exits/entry_guard.h"
#include "zev/platform/text_case.h"
#include "zev/zevdll.h"

namespace {

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '$';
}

// The characters of `part` that may stand in a short name, upper-cased, at
// most `limit` of them.
std::string Squeeze(const std::string& part, std::size_t limit) {
  std::string out;
  for (char c : part) {
    char u = zev::platform::AsciiUpper(c);
    if (IsNameChar(u) && out.size() < limit) out += u;
  }
  return out;
}

bool IsShortName(const std::string& name) {
  std::size_t dot = name.find('.');
  std::string stem = name.substr(0, dot);
  std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  auto plain = [](const std::string& s) {
    for (char c : s)
      if (!IsNameChar(zev::platform::AsciiUpper(c))) return false;
    return true;
  };
  return !stem.empty() && stem.size() <= 8 && plain(stem) && extension.size() <= 3 &&
         plain(extension) && (dot == std::string::npos || !extension.empty());
}

}  // namespace

extern "C" uint16_t FolLongToShortDocName(const char* longName, char* shortName) {
  if (longName == nullptr || shortName == nullptr) return ZEV_ERROR_INVALID_PARAMETER;
  return zev::exits::GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint16_t {
    std::string name = UtlGetFnameFromPath(longName);
    if (name.empty()) return ZEV_ERROR_INVALID_PARAMETER;
    std::string result;
    if (IsShortName(name)) {
      result = name;
    } else {
      std::size_t dot = name.rfind('.');
      std::string stem = Squeeze(name.substr(0, dot), 4);
      std::string extension =
          dot == std::string::npos ? std::string() : Squeeze(name.substr(dot + 1), 3);
      uint32_t hash = 2166136261u;  // FNV-1a over the name without regard to case
      for (char c : name) {
        hash ^= static_cast<unsigned char>(zev::platform::AsciiUpper(c));
        hash *= 16777619u;
      }
      const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
      std::string tail = "~";
      for (int i = 0; i < 3; ++i, hash /= 36) tail += digits[hash % 36];
      result = (stem.empty() ? "DOC" : stem) + tail + (extension.empty() ? "" : "." + extension);
    }
    std::memcpy(shortName, result.c_str(), result.size() + 1);
    return ZEV_NO_ERROR;
  });
}
