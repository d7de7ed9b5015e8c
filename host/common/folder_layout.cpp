#include "zev/host/folder_layout.h"

#include <cstdlib>

#include "zev/platform/file_ops.h"
#include "zev/platform/profile.h"

namespace zev::host {
namespace {

constexpr const char* kSection = "Properties";

std::string DefaultRoot() {
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr && *home != '\0' ? home : ".") + "/.local/share/zev";
}

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string StripTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool IsPlainNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '$';
}

// A key that is missing or empty takes the fallback's value.
std::string Read(const std::string& path, const char* key, const std::string& fallback) {
  std::string value = platform::GetProfileString(path, kSection, key);
  return value.empty() ? fallback : value;
}

Properties ReadProperties(const std::string& path, const Properties& fallback) {
  Properties p;
  p.markup = Read(path, "Markup", fallback.markup);
  p.sourceLanguage = Read(path, "SourceLanguage", fallback.sourceLanguage);
  p.targetLanguage = Read(path, "TargetLanguage", fallback.targetLanguage);
  p.longName = Read(path, "LongName", fallback.longName);
  p.codePage = Read(path, "CodePage", fallback.codePage);
  return p;
}

}  // namespace

bool WritePropertiesFile(const std::string& path, const Properties& p) {
  return platform::WriteProfileStrings(path, kSection,
                                       {{"Markup", p.markup},
                                        {"SourceLanguage", p.sourceLanguage},
                                        {"TargetLanguage", p.targetLanguage},
                                        {"LongName", p.longName},
                                        {"CodePage", p.codePage}});
}

std::string HostProfilePath() {
  std::string profile = EnvOrEmpty("ZEV_PROFILE");
  if (!profile.empty()) return profile;
  std::string root = EnvOrEmpty("ZEV_ROOT");
  return StripTrailingSlash(root.empty() ? DefaultRoot() : root) + "/zev.ini";
}

std::string SystemRoot() {
  std::string root = EnvOrEmpty("ZEV_ROOT");
  if (root.empty()) root = platform::GetProfileString(HostProfilePath(), "ZevStart", "Drive");
  if (root.empty()) root = DefaultRoot();
  return StripTrailingSlash(root);
}

bool IsValidFolderName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!IsPlainNameChar(c)) return false;
  return true;
}

std::string FolderPath(const std::string& name) {
  return SystemRoot() + "/ZEV/" + name + ".F00";
}

std::string FindFolder(const std::string& name) {
  std::string plain = name;
  if (plain.size() > 4 && plain.compare(plain.size() - 4, 4, ".F00") == 0)
    plain.resize(plain.size() - 4);
  if (!IsValidFolderName(plain)) return {};
  std::string path = FolderPath(plain);
  return platform::DirectoryExists(path) ? path : std::string();
}

bool IsValidDocumentName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos;
}

std::string FolderPropertyPath(const std::string& folderPath) {
  return folderPath + "/PROPERTY/folder.ini";
}

std::string DocumentPropertyPath(const std::string& folderPath, const std::string& document) {
  return folderPath + "/PROPERTY/" + document + ".prop";
}

Properties ReadFolderProperties(const std::string& folderPath) {
  return ReadProperties(FolderPropertyPath(folderPath), Properties{});
}

Properties ReadDocumentProperties(const std::string& folderPath, const std::string& document) {
  Properties folder = ReadFolderProperties(folderPath);
  if (!IsValidDocumentName(document)) return folder;
  return ReadProperties(DocumentPropertyPath(folderPath, document), folder);
}

bool WriteFolderProperties(const std::string& folderPath, const Properties& properties) {
  return WritePropertiesFile(FolderPropertyPath(folderPath), properties);
}

bool WriteDocumentProperties(const std::string& folderPath, const std::string& document,
                             const Properties& properties) {
  if (!IsValidDocumentName(document)) return false;
  return WritePropertiesFile(DocumentPropertyPath(folderPath, document), properties);
}

std::string ReadPropertyValue(const std::string& propertyPath, const std::string& key) {
  return platform::GetProfileString(propertyPath, kSection, key);
}

bool WritePropertyValue(const std::string& propertyPath, const std::string& key,
                        const std::string& value) {
  return platform::WriteProfileString(propertyPath, kSection, key, value);
}

}  // namespace zev::host
