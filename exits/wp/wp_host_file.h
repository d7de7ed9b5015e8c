// Files opened through the host's core services, as the WordPerfect exit
// uses them: closed on every path, every call checked. A failing call is
// shown to the user by the services themselves (the report argument), with
// the path and the system's reason, and its code is returned.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zev/zevdll.h"

namespace zev::wp {

class HostFile {
 public:
  HostFile() = default;
  HostFile(HostFile&& other) noexcept;
  HostFile& operator=(HostFile&& other) noexcept;
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;
  // Closes a file still open, dropping the outcome (a failure path).
  ~HostFile();

  // An existing file to read (open flag 1, mode 0x2100).
  [[nodiscard]] std::uint16_t OpenToRead(const std::string& path);
  // A file created or emptied to write (open flag 18, mode 0x2300).
  [[nodiscard]] std::uint16_t Create(const std::string& path);

  [[nodiscard]] std::uint16_t Size(std::uint32_t* size);
  // Reads from `offset` up to `size` bytes; *done is fewer only at the end.
  [[nodiscard]] std::uint16_t ReadAt(std::uint32_t offset, void* buffer, std::uint32_t size,
                                     std::uint32_t* done);
  // Reads exactly `size` bytes from `offset`; a file that ends before is
  // ZEV_ERROR_INVALID_DATA.
  [[nodiscard]] std::uint16_t ReadExactly(std::uint32_t offset, void* buffer, std::uint32_t size);
  // Writes at the current position.
  [[nodiscard]] std::uint16_t Write(const void* data, std::uint32_t size);
  [[nodiscard]] std::uint16_t Seek(std::uint32_t offset);
  // Closes the file; a write the system could not finish shows here too.
  [[nodiscard]] std::uint16_t Close();

  bool open() const { return handle_ != 0; }
  const std::string& path() const { return path_; }

 private:
  ZEVHFILE handle_ = 0;
  std::string path_;
  std::uint32_t position_ = 0;
  bool positionKnown_ = false;
};

// Output through a buffer of 8192 bytes; the first failure is kept and
// everything after it is dropped.
class HostWriter {
 public:
  explicit HostWriter(HostFile* file) : file_(file) { buffer_.reserve(kBufferSize); }
  void Put(std::string_view bytes);
  void Put(const std::vector<std::uint8_t>& bytes) {
    Put(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  void Put(std::uint8_t byte) { Put(std::string_view(reinterpret_cast<const char*>(&byte), 1)); }
  [[nodiscard]] std::uint16_t Flush();
  std::uint16_t status() const { return status_; }
  // Bytes handed to the writer so far.
  std::uint64_t written() const { return written_; }

 private:
  static constexpr std::size_t kBufferSize = 8192;
  HostFile* file_;
  std::string buffer_;
  std::uint16_t status_ = ZEV_NO_ERROR;
  std::uint64_t written_ = 0;
};

// A new file beside `nearPath`, created safely, whose name is built from
// `nearPath`'s file name with its extension replaced by `extension` ("$$$"):
// "report.wpd" gives "report-Ab12Cd.$$$". Empty when none can be created.
std::string NewFileBeside(const std::string& nearPath, const char* extension);

// A file name with its extension replaced: the extension starts at the first
// period of the file name, and whatever followed it is dropped.
std::string WithExtension(const std::string& path, const char* extension);

// Removes a work file on every path unless kept.
class WorkPath {
 public:
  explicit WorkPath(std::string path = {}) : path_(std::move(path)) {}
  WorkPath(const WorkPath&) = delete;
  WorkPath& operator=(const WorkPath&) = delete;
  ~WorkPath();
  const std::string& path() const { return path_; }
  bool empty() const { return path_.empty(); }
  std::string Keep();
  // Deletes the file now; its outcome.
  std::uint16_t Remove();

 private:
  std::string path_;
};

}  // namespace zev::wp
