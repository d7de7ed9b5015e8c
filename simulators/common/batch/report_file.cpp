#include "report_file.h"

#include <cerrno>
#include <cstring>

namespace zev::simulators {

bool ReportFile::Open(const std::string& path, bool append) {
  path_ = path;
  append_ = append;
  // Only a file is replaced or appended to: a directory or a device under
  // the report's name stays what it is.
  if (platform::PathExists(path) && !platform::FileExists(path)) {
    errno = EINVAL;
    return false;
  }
  std::string temporary;
  if (append) {
    // Beside the other temporary files: appending needs no right to create
    // files in the report's directory.
    piece_ = platform::TempFile::Create(platform::FileNameOf(path));
    if (!piece_) return false;
    temporary = piece_->path();
  } else {
    replacement_ = platform::ReplacementFile::For(path);
    if (!replacement_) return false;
    temporary = replacement_->path();
  }
  out_ = exits::StdioFile(temporary, "wb");
  return static_cast<bool>(out_);
}

const std::string& ReportFile::temporaryPath() const {
  return append_ ? piece_->path() : replacement_->path();
}

bool ReportFile::Commit(std::string* why) {
  errno = 0;
  if (!out_.Close()) {
    *why = std::strerror(errno != 0 ? errno : EIO);
    return false;
  }
  platform::FileResult result;
  bool done = append_ ? platform::AppendFile(piece_->path(), path_, &result)
                      : replacement_->Commit(&result);
  if (!done) *why = result.message();
  return done;
}

}  // namespace zev::simulators
