// The host's paths: the kinds of UtlMakeZEVPath on the system root and the
// folder layout, and the drives the host profile names.
#include <cstring>
#include <string>

#include "zev/exits/entry_guard.h"
#include "zev/host/folder_layout.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/library.h"
#include "zev/platform/profile.h"
#include "zev/platform/text_case.h"
#include "zev/zevdll.h"

using zev::exits::GuardEntry;

namespace zev::zevdll {
namespace {

constexpr const char* kDrivesSection = "ZevDrives";

// The root a drive letter stands for: 0 the primary drive, a letter the
// directory the profile names for it; empty when there is none.
std::string RootOfDrive(char drive) {
  if (drive == '\0') return host::SystemRoot();
  char letter = platform::AsciiUpper(drive);
  if (letter < 'A' || letter > 'Z') return {};
  std::string root =
      platform::GetProfileString(host::HostProfilePath(), kDrivesSection, std::string(1, letter));
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

// "PROJ" or "PROJ.F00" as the folder directory's name, or empty.
std::string FolderDirectoryName(const std::string& object) {
  std::string name = object;
  if (name.size() > 4 && platform::EqualsNoCase(name.substr(name.size() - 4), ".F00"))
    name.resize(name.size() - 4);
  return host::IsValidFolderName(name) ? name + ".F00" : std::string();
}

// The path of a kind, or empty.
std::string BuildPath(char drive, std::uint16_t kind, const std::string& object) {
  std::string root = RootOfDrive(drive);
  if (root.empty()) return {};
  std::string system = root + "/ZEV";
  auto inFolder = [&](const char* directory) {
    std::string folder = FolderDirectoryName(object);
    return folder.empty() ? std::string() : system + "/" + folder + "/" + directory;
  };
  auto withFile = [&](const std::string& directory) {
    if (object.empty()) return directory;
    return host::IsValidDocumentName(object) ? directory + "/" + object : std::string();
  };
  switch (kind) {
    case ZEV_PATH_SYSTEM:
      return withFile(system);
    case ZEV_PATH_PROPERTY:
      return object.empty() ? system + "/PROPERTY" : inFolder("PROPERTY");
    case ZEV_PATH_DICTIONARY:
      return withFile(system + "/DICT");
    case ZEV_PATH_SOURCE:
      return inFolder("SOURCE");
    case ZEV_PATH_SEGSOURCE:
      return inFolder("SSOURCE");
    case ZEV_PATH_SEGTARGET:
      return inFolder("STARGET");
    case ZEV_PATH_TARGET:
      return inFolder("TARGET");
    case ZEV_PATH_PROGRAM:
      return withFile(platform::LibraryDirectory());
    default:
      return {};
  }
}

}  // namespace
}  // namespace zev::zevdll

extern "C" char* UtlMakeZEVPath(char* buffer, char drive, uint16_t kind, const char* object) {
  if (buffer == nullptr) return nullptr;
  buffer[0] = '\0';
  return GuardEntry<char*>(nullptr, [&]() -> char* {
    std::string path = zev::zevdll::BuildPath(drive, kind, object != nullptr ? object : "");
    if (path.empty() || path.size() >= ZEV_MAX_PATH) return nullptr;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return buffer;
  });
}

extern "C" uint16_t UtlGetCheckedZevDrives(char* drives) {
  if (drives == nullptr) return ZEV_ERROR_INVALID_PARAMETER;
  drives[0] = '\0';
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&] {
    std::size_t n = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      std::string root = zev::zevdll::RootOfDrive(letter);
      if (!root.empty() && zev::platform::DirectoryExists(root)) drives[n++] = letter;
    }
    drives[n] = '\0';
    return static_cast<uint16_t>(ZEV_NO_ERROR);
  });
}
