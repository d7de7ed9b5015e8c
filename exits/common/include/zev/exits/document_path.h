// Where a document lies in the host's folder layout, read from one of its
// paths ("<folder>.F00/SOURCE/<name>"): the folder path up to and including
// ".F00", and the document name, which follows the folder's directory
// ("/SOURCE/", "/TARGET/", "/SOURCE.EXP/" ...).
#pragma once

#include <string>
#include <string_view>

namespace zev::exits {

struct DocumentLocation {
  std::string folderPath;
  std::string documentName;
};

// False when the path holds no ".F00" followed by a directory separator.
bool SplitDocumentPath(std::string_view path, DocumentLocation* location);

// Finds a directory of the folder layout ("SOURCE", "STARGET" ...) as a whole
// path component, either separator; npos when absent. The position is that of
// the separator before the name.
std::size_t FindFolderDirectory(std::string_view path, std::string_view directory);

}  // namespace zev::exits
