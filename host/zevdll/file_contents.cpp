/*
 * Reads a whole regular file into a string in 1 MiB pieces, asking the stop callback before each
 * piece and retrying reads cut short by a signal. The outcome reports success, a stop, a file that
 * is not regular, or the failing errno.
 */
#include "file_contents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zev::zevdll {

Outcome ReadWholeFile(const std::string& path, std::string* content,
                      const std::function<bool()>& stopped) {
  content->clear();
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Outcome::FromErrno(errno);
  struct stat st {};
  Outcome outcome;
  if (fstat(fd, &st) != 0) {
    outcome = Outcome::FromErrno(errno);
  } else if (!S_ISREG(st.st_mode)) {
    outcome = Outcome::Failed(ZEV_ERROR_ACCESS_DENIED, path + " is no regular file");
  } else {
    constexpr std::size_t kPiece = 1 << 20;
    content->reserve(static_cast<std::size_t>(st.st_size) + kPiece);
    for (;;) {
      if (stopped && stopped()) {
        outcome = Outcome::Failed(ZEV_ERROR_STOPPED, "it was stopped");
        break;
      }
      std::size_t had = content->size();
      // The string grows by a piece, read fills what it can, and the resize trims back to the
      // bytes actually read, so a failed read adds nothing.
      content->resize(had + kPiece);
      ssize_t n = read(fd, content->data() + had, kPiece);
      content->resize(had + (n > 0 ? static_cast<std::size_t>(n) : 0));
      if (n == 0) break;
      if (n < 0 && errno != EINTR) {
        outcome = Outcome::FromErrno(errno);
        break;
      }
    }
  }
  close(fd);
  return outcome;
}

}  // namespace zev::zevdll
