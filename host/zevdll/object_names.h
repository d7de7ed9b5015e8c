// Objects as the host names them: a folder by its path ("<root>/ZEV/NAME.F00")
// and a document by its folder's path and its name ("<folder>/DOC").
// Backslashes separate as slashes do.
#pragma once

#include <string>

namespace zev::zevdll {

struct ObjectName {
  std::string folderPath;
  std::string document;  // empty for a folder
};

// A folder path: its last part ends in ".F00" and is a folder name.
bool ParseFolderObject(const std::string& object, ObjectName* name);
// A document: a folder path, a separator and a document name.
bool ParseDocumentObject(const std::string& object, ObjectName* name);

}  // namespace zev::zevdll
