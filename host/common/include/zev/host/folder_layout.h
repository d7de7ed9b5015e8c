// The host's places on disk: the system root, the host profile, translation
// folders ("NAME.F00" with SOURCE, TARGET, SSOURCE, STARGET and PROPERTY) and
// the property files of folders and documents.
#pragma once

#include <string>

namespace zev::host {

inline constexpr const char* kFolderDirectories[] = {"SOURCE", "TARGET", "SSOURCE", "STARGET",
                                                     "PROPERTY"};

// $ZEV_ROOT, else the "Drive" key of the host profile, else ~/.local/share/zev.
std::string SystemRoot();
// $ZEV_PROFILE, else zev.ini in the root ($ZEV_ROOT or the default root).
std::string HostProfilePath();

// Folder names are plain names: letters, digits, "_", "-" and "$".
bool IsValidFolderName(const std::string& name);
// <root>/ZEV/NAME.F00
std::string FolderPath(const std::string& name);
// The directory of an existing folder named "NAME" or "NAME.F00"; empty when
// the name is no folder name or the folder does not exist.
std::string FindFolder(const std::string& name);
// Document names are file names inside SOURCE: no directory part.
bool IsValidDocumentName(const std::string& name);

struct Properties {
  std::string markup;
  std::string sourceLanguage;
  std::string targetLanguage;
  std::string longName;
  std::string codePage;  // of the document's prepared and segmented files; empty: the markup's
};

// PROPERTY/folder.ini and PROPERTY/<document>.prop of a folder.
std::string FolderPropertyPath(const std::string& folderPath);
std::string DocumentPropertyPath(const std::string& folderPath, const std::string& document);

Properties ReadFolderProperties(const std::string& folderPath);
// A document's own values, each falling back to the folder's.
Properties ReadDocumentProperties(const std::string& folderPath, const std::string& document);
// Property files are changed key by key, keeping every other line.
bool WritePropertiesFile(const std::string& path, const Properties& properties);
bool WriteFolderProperties(const std::string& folderPath, const Properties& properties);
bool WriteDocumentProperties(const std::string& folderPath, const std::string& document,
                             const Properties& properties);

// Further values of a property file, by key ("Memory": a folder's
// translation memory, kept for the core services).
std::string ReadPropertyValue(const std::string& propertyPath, const std::string& key);
bool WritePropertyValue(const std::string& propertyPath, const std::string& key,
                        const std::string& value);

}  // namespace zev::host
