#include "scratch_files.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace zev::simulators {
namespace {

// The files to remove when a signal ends the program. The handler may only
// make async-signal-safe calls, so the paths wait in fixed buffers.
constexpr int kMaxRemoved = 16;
// SIGPIPE: the console piped into a program that stopped reading (head).
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
char gRemoved[kMaxRemoved][PATH_MAX];
volatile sig_atomic_t gRemovedInUse[kMaxRemoved];
struct sigaction gPrevious[std::size(kSignals)];
int gUsers = 0;

void RemoveAndResignal(int signalNumber) {
  for (int i = 0; i < kMaxRemoved; ++i)
    if (gRemovedInUse[i] != 0) unlink(gRemoved[i]);
  // End the way the signal would have ended the program.
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void InstallHandlers() {
  if (gUsers++ > 0) return;
  struct sigaction action {};
  action.sa_handler = RemoveAndResignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], nullptr, &gPrevious[i]);
    // A signal the caller chose to ignore stays ignored.
    if (gPrevious[i].sa_handler == SIG_IGN) continue;
    sigaction(kSignals[i], &action, nullptr);
  }
}

void RestoreHandlers() {
  if (--gUsers > 0) return;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    if (gPrevious[i].sa_handler == SIG_IGN) continue;
    sigaction(kSignals[i], &gPrevious[i], nullptr);
  }
}

// Registers `path` for removal at a signal; -1 when no slot is free.
int RegisterRemoval(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kMaxRemoved; ++i) {
    if (gRemovedInUse[i] != 0) continue;
    std::memcpy(gRemoved[i], path.c_str(), path.size() + 1);
    gRemovedInUse[i] = 1;
    return i;
  }
  return -1;
}

void UnregisterRemoval(const std::string& path) {
  for (int i = 0; i < kMaxRemoved; ++i)
    if (gRemovedInUse[i] != 0 && path == gRemoved[i]) gRemovedInUse[i] = 0;
}

// Holds the signals back while a file changes hands between the table and
// the file system, so that none is left behind in between.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : kSignals) sigaddset(&held, s);
    sigprocmask(SIG_BLOCK, &held, &previous_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

std::string Extension(int number) {
  char text[8];
  std::snprintf(text, sizeof text, ".%03d", number);
  return text;
}

}  // namespace

ScratchFiles::ScratchFiles(std::string stem, bool keep, std::string reportDirectory)
    : stem_(std::move(stem)), keep_(keep), directory_(std::move(reportDirectory)) {
  InstallHandlers();
}

ScratchFiles::~ScratchFiles() {
  for (auto& [number, file] : temporary_) {
    SignalsHeld held;
    std::string path = file.path();
    file.Remove();
    UnregisterRemoval(path);
  }
  for (const std::string& path : others_) {
    SignalsHeld held;
    UnregisterRemoval(path);
  }
  RestoreHandlers();
}

void ScratchFiles::RemoveAtInterrupt(const std::string& path) {
  SignalsHeld held;
  if (RegisterRemoval(path) >= 0) others_.push_back(path);
}

std::string ScratchFiles::Create(int number) {
  if (keep_) {
    std::string path = directory_ + stem_ + Extension(number);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fclose(file) != 0) return {};
    fixed_[number] = path;
    return path;
  }
  auto it = temporary_.find(number);
  if (it != temporary_.end()) return it->second.path();
  SignalsHeld held;
  std::optional<platform::TempFile> file = platform::TempFile::Create(stem_ + Extension(number));
  if (!file) return {};
  // A full table only means that an interrupt leaves this one file behind.
  RegisterRemoval(file->path());
  std::string path = file->path();
  temporary_.emplace(number, std::move(*file));
  return path;
}

std::string ScratchFiles::Path(int number) const {
  auto fixed = fixed_.find(number);
  if (fixed != fixed_.end()) return fixed->second;
  auto it = temporary_.find(number);
  return it != temporary_.end() ? it->second.path() : std::string();
}

}  // namespace zev::simulators
