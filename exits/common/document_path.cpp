/*
 * Reads the host's folder layout from a path: the folder part ending in ".F00" with the document
 * name after the folder's directory, and the place of a named directory as a whole path component.
 * Both compare names without regard to letter case.
 */
#include "zev/exits/document_path.h"

#include "zev/platform/text_case.h"

namespace zev::exits {
namespace {

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

}  // namespace

bool SplitDocumentPath(std::string_view path, DocumentLocation* location) {
  constexpr std::string_view kFolderSuffix = ".F00";
  // Each dot is tried in turn, so in "/a/B.F00x/C.F00/SOURCE/doc" the first ".F00" is skipped and
  // the split gives "/a/B.F00x/C.F00" and "doc".
  for (std::size_t at = path.find('.'); at != std::string_view::npos; at = path.find('.', at + 1)) {
    if (!platform::EqualsNoCase(path.substr(at, kFolderSuffix.size()), kFolderSuffix)) continue;
    std::size_t end = at + kFolderSuffix.size();
    if (end >= path.size() || !IsSeparator(path[end])) continue;
    location->folderPath = std::string(path.substr(0, end));
    // The name follows the folder's directory: "/SOURCE/" as a rule, also
    // "/SOURCE.EXP/" where the host exports the source document again.
    std::size_t name = path.find_first_of("/\\", end + 1);
    // With no separator after the directory the name is empty, yet the split still succeeds.
    location->documentName =
        name != std::string_view::npos ? std::string(path.substr(name + 1)) : "";
    return true;
  }
  return false;
}

std::size_t FindFolderDirectory(std::string_view path, std::string_view directory) {
  for (std::size_t at = 0; at < path.size(); ++at) {
    if (!IsSeparator(path[at])) continue;
    // The name must be followed by a separator, so a directory ending the path is not found.
    std::size_t end = at + 1 + directory.size();
    if (end < path.size() && IsSeparator(path[end]) &&
        platform::EqualsNoCase(path.substr(at + 1, directory.size()), directory)) {
      return at;
    }
  }
  return std::string_view::npos;
}

}  // namespace zev::exits
