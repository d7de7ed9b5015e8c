/*
 * Opens an input, either a named regular file or standard input for "-", and reads it with a byte
 * limit that is checked both at open and on every read. Open records the limit and the name used
 * in messages. On a failure it stores the FileResult in error_ and also returns it. Read retries
 * interrupted reads, adds each count to a running total and fails once the total passes the limit,
 * so a file that grows after the size check is still caught. The descriptor is closed on
 * destruction only when Open itself opened it.
 */
#include "zev/platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zev::platform {

InputFile::~InputFile() {
  if (ownFd_ && fd_ >= 0) close(fd_);
}

FileResult InputFile::Open(const std::string& path, std::uint64_t maxBytes) {
  maxBytes_ = maxBytes;
  // Standard input is not marked as owned here and gets no type or size check; only Read's running
  // total limits it.
  if (path == "-") {
    fd_ = STDIN_FILENO;
    name_ = "standard input";
    return FileResult::Ok();
  }
  name_ = path;
  // Not blocking: opening a pipe by name would wait for a writer.
  fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd_ < 0) return error_ = FileResult::Failure(errno, "reading", path);
  // Marked as owned right after the open succeeds, so the destructor still closes the descriptor
  // after any of the failure returns below.
  ownFd_ = true;
  struct stat st {};
  if (fstat(fd_, &st) != 0) return error_ = FileResult::Failure(errno, "reading", path);
  if (S_ISDIR(st.st_mode)) return error_ = FileResult::Failure(EISDIR, "reading", path);
  if (!S_ISREG(st.st_mode)) {
    return error_ = FileResult::Failure(
               EINVAL, path +
                           " is not a regular file (a device or a pipe); give a file, or - "
                           "for standard input");
  }
  // Example: with maxBytes 1000, a 1000-byte file passes and a 1001-byte file is refused with
  // EFBIG.
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    return error_ = FileResult::Failure(EFBIG, path + " holds " + std::to_string(st.st_size) +
                                                   " bytes, more than the limit of " +
                                                   std::to_string(maxBytes) + " (--max-size)");
  }
  // O_NONBLOCK is cleared once the file is known to be regular, so Read blocks normally; if
  // F_GETFL fails the flag is left as it was.
  int flags = fcntl(fd_, F_GETFL);
  if (flags >= 0) fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  return FileResult::Ok();
}

long InputFile::Read(char* buffer, std::size_t size) {
  if (fd_ < 0) return -1;
  for (;;) {
    ssize_t n = read(fd_, buffer, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error_ = FileResult::Failure(errno, "reading", name_);
      return -1;
    }
    // The total is kept across calls: with a limit of 1000, reads of 600 and then 500 bytes fail
    // on the second call, after its bytes are already in the buffer.
    read_ += static_cast<std::uint64_t>(n);
    if (read_ > maxBytes_) {
      error_ = FileResult::Failure(EFBIG, name_ + " holds more than the limit of " +
                                              std::to_string(maxBytes_) + " bytes (--max-size)");
      return -1;
    }
    return static_cast<long>(n);
  }
}

}  // namespace zev::platform
