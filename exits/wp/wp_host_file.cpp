/*
 * Wraps the host's file services in an owning file handle, a buffered writer and a self-deleting
 * work path. HostFile tracks its own position so that a seek to where it already stands costs no
 * call. Any failed read, write or seek marks that position unknown, so the next seek goes to the
 * host. HostWriter gathers small writes and keeps the first failure. WorkPath deletes its file
 * when it goes out of scope unless Keep hands the path out.
 */
#include "wp_host_file.h"

#include <utility>

#include "zev/platform/file_ops.h"
#include "zev/platform/temp_file.h"

namespace zev::wp {

// The moved-from object is left with a zero handle, so its destructor closes nothing.
HostFile::HostFile(HostFile&& other) noexcept
    : handle_(std::exchange(other.handle_, 0)),
      path_(std::move(other.path_)),
      position_(other.position_),
      positionKnown_(other.positionKnown_) {}

HostFile& HostFile::operator=(HostFile&& other) noexcept {
  if (this != &other) {
    // The file this object held is closed first, with its outcome dropped, so replacing it with a
    // moved-in file leaks no handle.
    if (handle_ != 0) UtlClose(handle_, ZEV_NOMSG);
    handle_ = std::exchange(other.handle_, 0);
    path_ = std::move(other.path_);
    position_ = other.position_;
    positionKnown_ = other.positionKnown_;
  }
  return *this;
}

HostFile::~HostFile() {
  if (handle_ != 0) UtlClose(handle_, ZEV_NOMSG);
}

std::uint16_t HostFile::OpenToRead(const std::string& path) {
  std::uint16_t action = 0;
  path_ = path;
  position_ = 0;
  positionKnown_ = true;
  return UtlOpen(path.c_str(), &handle_, &action, 0, ZEV_ATTRIBUTE_NORMAL, ZEV_OPEN_EXISTING,
                 ZEV_MODE_READ, 0, ZEV_REPORT);
}

std::uint16_t HostFile::Create(const std::string& path) {
  std::uint16_t action = 0;
  path_ = path;
  position_ = 0;
  positionKnown_ = true;
  return UtlOpen(path.c_str(), &handle_, &action, 0, ZEV_ATTRIBUTE_NORMAL, ZEV_CREATE_OR_REPLACE,
                 ZEV_MODE_WRITE, 0, ZEV_REPORT);
}

std::uint16_t HostFile::Size(std::uint32_t* size) {
  ZEVFILESTATUS status{};
  std::uint16_t rc =
      UtlQFileInfo(handle_, ZEV_FILE_STATUS_LEVEL, &status, sizeof status, ZEV_REPORT);
  *size = rc == ZEV_NO_ERROR ? status.size : 0;
  return rc;
}

std::uint16_t HostFile::Seek(std::uint32_t offset) {
  // Skipping the call when the tracked position already matches makes consecutive ReadAt calls
  // cheap.
  if (positionKnown_ && position_ == offset) return ZEV_NO_ERROR;
  std::uint32_t at = 0;
  std::uint16_t rc =
      UtlChgFilePtr(handle_, static_cast<std::int32_t>(offset), ZEV_SEEK_BEGIN, &at, ZEV_REPORT);
  // After a failure the position counts as unknown, so the next Seek cannot be skipped.
  positionKnown_ = rc == ZEV_NO_ERROR;
  position_ = at;
  return rc;
}

std::uint16_t HostFile::ReadAt(std::uint32_t offset, void* buffer, std::uint32_t size,
                               std::uint32_t* done) {
  *done = 0;
  if (std::uint16_t rc = Seek(offset)) return rc;
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (*done < size) {
    std::uint32_t got = 0;
    std::uint16_t rc = UtlRead(handle_, out + *done, size - *done, &got, ZEV_REPORT);
    if (rc != ZEV_NO_ERROR) {
      positionKnown_ = false;
      return rc;
    }
    // A read of zero bytes means the end of the file. *done then stays below size, which
    // ReadExactly turns into ZEV_ERROR_INVALID_DATA.
    if (got == 0) break;
    *done += got;
  }
  position_ = offset + *done;
  return ZEV_NO_ERROR;
}

std::uint16_t HostFile::ReadExactly(std::uint32_t offset, void* buffer, std::uint32_t size) {
  std::uint32_t done = 0;
  if (std::uint16_t rc = ReadAt(offset, buffer, size, &done)) return rc;
  return done == size ? ZEV_NO_ERROR : ZEV_ERROR_INVALID_DATA;
}

std::uint16_t HostFile::Write(const void* data, std::uint32_t size) {
  if (size == 0) return ZEV_NO_ERROR;
  std::uint32_t done = 0;
  std::uint16_t rc = UtlWrite(handle_, data, size, &done, ZEV_REPORT);
  position_ += done;
  // The position still advances by what was written, but a failure makes it unknown.
  if (rc != ZEV_NO_ERROR) positionKnown_ = false;
  return rc;
}

std::uint16_t HostFile::Close() {
  if (handle_ == 0) return ZEV_NO_ERROR;
  return UtlClose(std::exchange(handle_, 0), ZEV_REPORT);
}

void HostWriter::Put(std::string_view bytes) {
  // This is counted before the status check, so written() includes bytes dropped after a failure.
  written_ += bytes.size();
  if (status_ != ZEV_NO_ERROR) return;
  // Bytes that would overflow the buffer send it to the file first. Then 8192 or more new bytes go
  // straight through, and fewer start the emptied buffer: 8000 buffered plus 500 new writes 8000
  // and buffers 500.
  if (buffer_.size() + bytes.size() > kBufferSize) {
    status_ = file_->Write(buffer_.data(), static_cast<std::uint32_t>(buffer_.size()));
    buffer_.clear();
    if (status_ != ZEV_NO_ERROR) return;
    if (bytes.size() >= kBufferSize) {
      status_ = file_->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
      return;
    }
  }
  buffer_.append(bytes);
}

std::uint16_t HostWriter::Flush() {
  if (status_ == ZEV_NO_ERROR && !buffer_.empty())
    status_ = file_->Write(buffer_.data(), static_cast<std::uint32_t>(buffer_.size()));
  buffer_.clear();
  return status_;
}

std::string WithExtension(const std::string& path, const char* extension) {
  std::size_t slash = path.find_last_of("/\\");
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // The first period after the last separator starts the extension: "a/b.tar.gz" with "$$$" gives
  // "a/b.$$$", and a name without a period just gets ".$$$" added.
  std::size_t period = path.find('.', nameStart);
  return path.substr(0, period == std::string::npos ? path.size() : period) + "." + extension;
}

std::string NewFileBeside(const std::string& nearPath, const char* extension) {
  std::string name = platform::FileNameOf(WithExtension(nearPath, extension));
  std::optional<std::string> path =
      platform::CreateTempFileName(name, platform::DirectoryOf(nearPath));
  return path ? *path : std::string();
}

WorkPath::~WorkPath() {
  if (!path_.empty()) UtlDelete(path_.c_str(), 0, ZEV_NOMSG);
}

std::string WorkPath::Keep() {
  // Emptying the path keeps the destructor from deleting the file.
  return std::exchange(path_, std::string());
}

std::uint16_t WorkPath::Remove() {
  if (path_.empty()) return ZEV_NO_ERROR;
  return UtlDelete(std::exchange(path_, std::string()).c_str(), 0, ZEV_REPORT);
}

}  // namespace zev::wp
