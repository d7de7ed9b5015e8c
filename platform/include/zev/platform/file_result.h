// The outcome of a file operation with its cause. A failure carries the OS
// error and a message that says what was being done to which path ("No space
// left on device writing /x/TARGET/orders.uim"), so that the caller can pass
// it on to the user as it stands instead of guessing.
#pragma once

#include <string>
#include <string_view>

#include "zev/platform/api.h"

namespace zev::platform {

class [[nodiscard]] FileResult {
 public:
  FileResult() = default;
  static FileResult Ok() { return FileResult(); }
  // "<what the OS error says> <doing> <path>", e.g. doing "writing"; "Failed
  // <doing> <path>" when there is no OS error (0: the step gave up for a
  // reason of its own).
  ZEV_PLATFORM_API static FileResult Failure(int error, std::string_view doing,
                                             const std::string& path);
  // A failure whose message the caller words itself.
  ZEV_PLATFORM_API static FileResult Failure(int error, std::string message);

  bool ok() const { return error_ == 0 && message_.empty(); }
  explicit operator bool() const { return ok(); }
  // The OS error; EIO for a failure that had none of its own.
  int error() const { return error_; }
  const std::string& message() const { return message_; }

 private:
  int error_ = 0;
  std::string message_;
};

}  // namespace zev::platform
