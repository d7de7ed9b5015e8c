/*
 * Maps a content kind to the tag that opens it, and writes that tag only when the kind changes.
 * The current kind is kept in the caller's variable.
 */
#include "cdb_tags.h"

namespace zev::cdb {

std::string_view TagOf(int kind) {
  switch (kind) {
    case kHexKind:
      return "<twboff>";
    case kTextKind:
      return "<twbon\n>";
    case kLengthKind:
      return "<twbl>";
    case kTailKind:
      return "<twbln>";
    default:
      return {};
  }
}

bool StartKind(std::FILE* out, int kind, int* current) {
  std::string_view tag = TagOf(kind);
  if (tag.empty()) return false;
  // An unknown kind is rejected before the repeat check. *current is updated before the write, so
  // a failed write still records the new kind.
  if (*current == kind) return true;
  *current = kind;
  return std::fwrite(tag.data(), 1, tag.size(), out) == tag.size();
}

}  // namespace zev::cdb
