#include "zev/platform/file_result.h"

#include <cerrno>
#include <cstring>

namespace zev::platform {

FileResult FileResult::Failure(int error, std::string_view doing, const std::string& path) {
  std::string cause = error != 0 ? std::strerror(error) : "Failed";
  return Failure(error, cause + " " + std::string(doing) + " " + path);
}

FileResult FileResult::Failure(int error, std::string message) {
  FileResult r;
  // A failure is never mistaken for success, whatever error it came with.
  r.error_ = error != 0 ? error : EIO;
  r.message_ = std::move(message);
  return r;
}

}  // namespace zev::platform
