/*
 * Reads and writes whole files with the core services' calls, each told to report its failure.
 * ReadContent appends 8 KiB reads until one returns nothing. ReplaceContent stages the bytes in a
 * new file in the target's directory and then copies that file over the target.
 */
#include "file_content.h"

#include <optional>

#include "messages.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/temp_file.h"

namespace zev::plainwise {

bool ReadContent(const std::string& path, bool create, std::string* content) {
  content->clear();
  ZEVHFILE handle = 0;
  uint16_t action = 0;
  if (UtlOpen(path.c_str(), &handle, &action, 0, ZEV_ATTRIBUTE_NORMAL,
              create ? ZEV_OPEN_OR_CREATE : ZEV_OPEN_EXISTING, ZEV_MODE_READ, 0,
              ZEV_REPORT) != ZEV_NO_ERROR)
    return false;
  char buffer[8192];
  bool ok = true;
  for (;;) {
    uint32_t done = 0;
    // A failed read still closes the file before false is returned.
    if (UtlRead(handle, buffer, sizeof buffer, &done, ZEV_REPORT) != ZEV_NO_ERROR) {
      ok = false;
      break;
    }
    if (done == 0) break;
    content->append(buffer, done);
  }
  return UtlClose(handle, ZEV_REPORT) == ZEV_NO_ERROR && ok;
}

bool ReplaceContent(const PlwContext* context, const std::string& target,
                    const std::string& content) {
  std::optional<platform::TempFile> staged =
      platform::TempFile::Create(platform::FileNameOf(target), platform::DirectoryOf(target));
  if (!staged) {
    ShowError(context, kMessageCannotWrite, {target, "no new file can be made in its directory"});
    return false;
  }
  ZEVHFILE handle = 0;
  uint16_t action = 0;
  if (UtlOpen(staged->path().c_str(), &handle, &action, 0, ZEV_ATTRIBUTE_NORMAL,
              ZEV_CREATE_OR_REPLACE, ZEV_MODE_WRITE, 0, ZEV_REPORT) != ZEV_NO_ERROR)
    return false;
  uint32_t done = 0;
  bool ok =
      content.empty() || UtlWrite(handle, content.data(), static_cast<uint32_t>(content.size()),
                                  &done, ZEV_REPORT) == ZEV_NO_ERROR;
  ok = UtlClose(handle, ZEV_REPORT) == ZEV_NO_ERROR && ok;
  // The target is copied over only after the staged file was fully written and closed.
  return ok && UtlCopy(staged->path().c_str(), target.c_str(), 1, 0, ZEV_REPORT) == ZEV_NO_ERROR;
}

}  // namespace zev::plainwise
