/*
 * Wraps a file descriptor in a std::FILE through fopencookie, so each failing read, write, seek or
 * close is caught with its errno and kept as the file's first failure. OpenForReading and
 * OpenForWriting open the descriptor and build the stream; callers use get() with stdio, and Close
 * then flushes, closes and returns the status. State lives on the heap, so the cookie pointer held
 * by the stream stays valid when a CheckedFile moves.
 */
#include "zev/platform/checked_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace zev::platform {
namespace {

constexpr std::size_t kStreamBuffer = 64 * 1024;

}  // namespace

// The stream runs on these functions (a glibc cookie stream), so that each
// system call's error is seen where it happens, with its errno.
struct CheckedFile::State {
  std::string path;
  const char* action = "reading";  // what a failing read or write was doing
  int fd = -1;
  std::FILE* file = nullptr;
  FileResult error;  // the first failure

  void Fail(int code, const char* what) {
    // Later failures are dropped, so the first cause is the one reported.
    if (error.ok()) error = FileResult::Failure(code, what, path);
  }

  static ssize_t Read(void* cookie, char* buffer, std::size_t size) {
    auto* state = static_cast<State*>(cookie);
    for (;;) {
      ssize_t n = read(state->fd, buffer, size);
      if (n >= 0) return n;
      if (errno == EINTR) continue;
      state->Fail(errno, "reading");
      return -1;
    }
  }

  static ssize_t Write(void* cookie, const char* buffer, std::size_t size) {
    auto* state = static_cast<State*>(cookie);
    std::size_t done = 0;
    while (done < size) {
      ssize_t n = write(state->fd, buffer + done, size - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        // A write of zero bytes counts as ENOSPC, so the loop cannot spin on it.
        state->Fail(n < 0 ? errno : ENOSPC, "writing");
        return -1;
      }
    }
    return static_cast<ssize_t>(size);
  }

  static int Seek(void* cookie, off64_t* position, int whence) {
    auto* state = static_cast<State*>(cookie);
    off64_t at = lseek64(state->fd, *position, whence);
    if (at < 0) {
      // A seek has no action of its own, so its failure is named after the stream's mode.
      state->Fail(errno, state->action);
      return -1;
    }
    *position = at;
    return 0;
  }

  static int CloseFd(void* cookie) {
    auto* state = static_cast<State*>(cookie);
    int fd = state->fd;
    // fd is cleared before the close, so a second call does nothing.
    state->fd = -1;
    // Some file systems report a failed write only here.
    if (fd >= 0 && close(fd) != 0 && errno != EINTR) {
      state->Fail(errno, "writing");
      return -1;
    }
    return 0;
  }

  static CheckedFile Open(const std::string& path, int flags, const char* mode, const char* action,
                          const char* failure) {
    CheckedFile opened;
    State& state = *opened.state_;
    state.path = path;
    state.action = action;
    // O_CLOEXEC keeps the descriptor out of child processes; new files get 0666 less the umask.
    state.fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (state.fd < 0) {
      state.Fail(errno, failure);
      return opened;
    }
    cookie_io_functions_t functions{Read, Write, Seek, CloseFd};
    state.file = fopencookie(&state, mode, functions);
    if (state.file == nullptr) {
      state.Fail(errno, failure);
      // No stream owns the descriptor yet, so it is closed here directly.
      close(state.fd);
      state.fd = -1;
      return opened;
    }
    std::setvbuf(state.file, nullptr, _IOFBF, kStreamBuffer);
    return opened;
  }
};

CheckedFile::CheckedFile() : state_(std::make_unique<State>()) {}
CheckedFile::CheckedFile(CheckedFile&& other) noexcept = default;

CheckedFile& CheckedFile::operator=(CheckedFile&& other) noexcept {
  if (this != &other) {
    (void)Close();
    state_ = std::move(other.state_);
  }
  return *this;
}

CheckedFile::~CheckedFile() {
  (void)Close();
}

CheckedFile CheckedFile::OpenForReading(const std::string& path) {
  return State::Open(path, O_RDONLY, "rb", "reading", "opening");
}

CheckedFile CheckedFile::OpenForWriting(const std::string& path) {
  return State::Open(path, O_WRONLY | O_CREAT | O_TRUNC, "wb", "writing", "creating");
}

// A moved-from object has no state: get gives nullptr, path an empty string, status a default
// FileResult.
std::FILE* CheckedFile::get() const {
  return state_ ? state_->file : nullptr;
}

const std::string& CheckedFile::path() const {
  static const std::string none;
  return state_ ? state_->path : none;
}

FileResult CheckedFile::status() const {
  if (!state_) return {};
  return state_->error;
}

FileResult CheckedFile::Close() {
  if (!state_) return {};
  if (state_->file != nullptr) {
    std::FILE* file = state_->file;
    state_->file = nullptr;
    // ferror must be read before fclose frees the stream.
    bool failed = std::ferror(file) != 0;
    // fclose writes out the buffer and closes the descriptor through the
    // functions above, which note a failure with its cause.
    failed = std::fclose(file) != 0 || failed;
    // Because Fail keeps only the first failure, EIO is recorded only when the callbacks noted no
    // cause.
    if (failed) state_->Fail(EIO, state_->action);
  }
  // A second Close finds no file and returns the same status.
  return status();
}

}  // namespace zev::platform
