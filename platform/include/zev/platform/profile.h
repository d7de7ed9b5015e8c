// Profile (INI) files: "[Section]" headers and "Key=Value" lines. Sections and
// keys are found without regard to letter case; lines starting with ";" are
// comments. Writing keeps every other line of the file as it was.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "zev/platform/api.h"

namespace zev::platform {

ZEV_PLATFORM_API std::string GetProfileString(const std::string& path, const std::string& section,
                                              const std::string& key,
                                              const std::string& defaultValue = {});

ZEV_PLATFORM_API int GetProfileInt(const std::string& path, const std::string& section,
                                   const std::string& key, int defaultValue);

// The keys of a section, in file order.
ZEV_PLATFORM_API std::vector<std::string> GetProfileKeys(const std::string& path,
                                                         const std::string& section);

// Sets a key (creating the file and section when needed); the file is
// replaced atomically. Returns false when it could not be written.
ZEV_PLATFORM_API bool WriteProfileString(const std::string& path, const std::string& section,
                                         const std::string& key, const std::string& value);
// Several keys of one section in one step.
ZEV_PLATFORM_API bool WriteProfileStrings(
    const std::string& path, const std::string& section,
    const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace zev::platform
