// SetupUtils and PLWHandlers: the host services of a program that is not the
// workbench.
#include <cstring>
#include <string>

#include "messages.h"
#include "zev/exits/entry_guard.h"
#include "zev/host/folder_layout.h"
#include "zev/platform/profile.h"
#include "zev/platform/text_case.h"

namespace zev::plainwise {
namespace {

constexpr const char* kSection = "ZevStart";
constexpr const char* kDefaultLanguage = "English(U.S.)";

// The host's directory names by string id.
constexpr struct {
  uint16_t id;
  const char* name;
} kDirectoryNames[] = {
    {7, "PROPERTY"}, {8, "CTRL"},      {9, "PGM"},     {10, "MEM"},     {11, "DICT"},
    {12, "TABLE"},   {13, "LIST"},     {14, "SOURCE"}, {15, "SSOURCE"}, {16, "STARGET"},
    {17, "TARGET"},  {18, "DLL"},      {19, "MSG"},    {20, "EXPORT"},  {22, "IMPORT"},
    {23, "ZEV"},     {26, "SNOMATCH"}, {33, "MT"},     {34, "RTF"},
};

int32_t Setup(ZEVHMODULE instance, char* messageFile) {
  UtlSetULong(1, reinterpret_cast<ZEVULONG>(instance));
  UtlSetULong(2, 0);
  UtlSetULong(3, 0);
  std::string profile = host::HostProfilePath();
  // The primary drive is a directory here (the system root); a drive letter
  // keeps its two characters, upper-cased.
  std::string drive = platform::GetProfileString(profile, kSection, "Drive");
  if (drive.size() <= 2 && drive.find('/') == std::string::npos)
    drive = platform::AsciiUpper(drive);
  UtlSetString(6, drive.c_str());
  std::string lanDrive =
      platform::AsciiUpper(platform::GetProfileString(profile, kSection, "LanDrive"));
  UtlSetString(32, lanDrive.substr(0, 1).c_str());
  for (const auto& entry : kDirectoryNames) UtlSetString(entry.id, entry.name);

  std::string language =
      platform::GetProfileString(profile, kSection, "UserLang", kDefaultLanguage);
  if (language.empty()) language = kDefaultLanguage;
  language.resize(std::min<std::size_t>(language.size(), 59));
  char messages[ZEV_MAX_PATH] = "", resources[ZEV_MAX_PATH] = "", help[ZEV_MAX_PATH] = "";
  int32_t found = UtlQuerySysLangFile(language.c_str(), messages, resources, help);
  UtlSetString(1, messages);
  UtlSetString(30, resources);
  UtlSetString(2, help);

  UtlInitUtils(instance);
  UtlInitError(instance, 0, 0, messages);
  if (messageFile != nullptr) std::memcpy(messageFile, messages, std::strlen(messages) + 1);
  return found;
}

// A handler window of the host: created, then one round of the program's
// dispatching.
ZEVHWND NewHandlerWindow(const char* className, const void* data = nullptr) {
  ZEVHWND window = WinCreateWindow(nullptr, className, className, 0xCF0000, 0, 0, 0, 0, nullptr,
                                   nullptr, 0, data, nullptr);
  UtlDispatch();
  return window;
}

// The same, with message 17 naming `name` when it cannot be created.
bool CreateHandler(const char* className, const char* name, const void* data = nullptr) {
  if (NewHandlerWindow(className, data) != nullptr) return true;
  ShowError(nullptr, kMessageNoHandler, {name});
  return false;
}

// The creation data of a generic handler: a 16-bit size, then the callback.
#pragma pack(push, 1)
struct GenericHandlerData {
  uint16_t size;
  ZEVHANDLERCALLBACK callback;
};
#pragma pack(pop)

int32_t Handlers() {
  bool existed = ZevQueryObjectManager() != nullptr;
  if (!existed) {
    NewHandlerWindow("ZevObjectManager");
    if (ZevQueryObjectManager() == nullptr) {
      ShowError(nullptr, kMessageNoHandler, {"ZevObjectManager"});
      return 0;
    }
  }
  if (!CreateHandler("ZevPropertyHandler", "ZevPropertyHandler")) return 0;
  // The generic handler, list and process classes need no registration: the
  // core services know the host's classes by name.

  char drives[32] = "";
  UtlGetCheckedZevDrives(drives);
  UtlSetString(4, platform::AsciiUpper(drives).c_str());
  if (existed) return 1;

  const struct {
    ZEVHANDLERCALLBACK callback;
    const char* name;
  } generic[] = {
      {FolderListHandlerCallBack, "ZevFolderListHandler"},
      {FolderHandlerCallBack, "ZevFolderHandler"},
      {TagListHandlerCallBack, "ZevTagTableHandler"},
      {MemListHandlerCallBack, "ZevMemoryHandler"},
  };
  for (const auto& handler : generic) {
    GenericHandlerData data{static_cast<uint16_t>(sizeof(GenericHandlerData)), handler.callback};
    if (!CreateHandler("ZevGenericHandler", handler.name, &data)) return 0;
  }
  if (!CreateHandler("ZevDocumentHandler", "ZevDocumentHandler")) return 0;
  return CreateHandler("ZevAnalysisHandler", "ZevAnalysisHandler") ? 1 : 0;
}

}  // namespace
}  // namespace zev::plainwise

extern "C" int32_t SetupUtils(ZEVHMODULE instance, char* messageFile) {
  return zev::exits::GuardEntry<int32_t>(
      0, [&] { return zev::plainwise::Setup(instance, messageFile); });
}

extern "C" int32_t PLWHandlers(ZEVHMODULE) {
  return zev::exits::GuardEntry<int32_t>(0, [] { return zev::plainwise::Handlers(); });
}
