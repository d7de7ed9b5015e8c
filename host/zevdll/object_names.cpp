/*
 * Checks the host's folder and document object names and splits them into an ObjectName. Both
 * parsers first turn backslashes into slashes and drop trailing slashes. The document parser takes
 * the text after the last slash as the document name and hands the rest to the folder parser,
 * which fills the name it then completes. On failure, *name is not written.
 */
#include "object_names.h"

#include <algorithm>

#include "zev/host/folder_layout.h"
#include "zev/platform/text_case.h"

namespace zev::zevdll {
namespace {

std::string WithSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

bool ParseFolderObject(const std::string& object, ObjectName* name) {
  std::string path = WithSlashes(object);
  std::size_t slash = path.rfind('/');
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  // The last part must be longer than the 4-character suffix, so something precedes ".F00". The
  // suffix is matched without regard to case.
  if (last.size() <= 4 || !platform::EqualsNoCase(last.substr(last.size() - 4), ".F00") ||
      !host::IsValidFolderName(last.substr(0, last.size() - 4)))
    return false;
  *name = ObjectName{path, {}};
  return true;
}

bool ParseDocumentObject(const std::string& object, ObjectName* name) {
  std::string path = WithSlashes(object);
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return false;
  std::string document = path.substr(slash + 1);
  if (!host::IsValidDocumentName(document) || !ParseFolderObject(path.substr(0, slash), name))
    return false;
  // The document is set only after the folder parse has written *name.
  name->document = document;
  return true;
}

}  // namespace zev::zevdll
