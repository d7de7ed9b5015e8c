/*
 * Removes registered files when the process is ended by SIGINT, SIGTERM, SIGHUP, SIGQUIT or
 * SIGPIPE, and then lets the signal end the process as it would have. RemovalAtSignal objects
 * share one table of 16 fixed path slots and a count of users. The first object installs the
 * handler on each signal that still has its default action, and the last object restores those
 * signals. Every change to the table runs with these signals blocked through SignalsHeld, so the
 * handler never sees a slot that is half written.
 */
#include "zev/platform/removal_at_signal.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <iterator>
#include <vector>

namespace zev::platform {
namespace {

// The handler may only make async-signal-safe calls, so the paths wait in
// fixed buffers.
constexpr int kMaxRemoved = 16;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
char gRemoved[kMaxRemoved][PATH_MAX];
volatile sig_atomic_t gRemovedInUse[kMaxRemoved];
struct sigaction gPrevious[std::size(kSignals)];
bool gInstalled[std::size(kSignals)];
int gUsers = 0;

void RemoveAndResignal(int signalNumber) {
  EndBySignal(signalNumber);
}

}  // namespace

void EndBySignal(int signal) {
  for (int i = 0; i < kMaxRemoved; ++i)
    if (gRemovedInUse[i] != 0) unlink(gRemoved[i]);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  // The default action is restored and the signal is unblocked before it is raised again, so the
  // process ends by that signal; _exit with 128 plus the signal number is reached only if the
  // raise returns.
  sigaction(signal, &fallback, nullptr);
  sigset_t unblocked;
  sigemptyset(&unblocked);
  sigaddset(&unblocked, signal);
  sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
  raise(signal);
  _exit(128 + signal);
}

RemovalAtSignal::RemovalAtSignal() {
  SignalsHeld held;
  if (gUsers++ > 0) return;
  struct sigaction action {};
  action.sa_handler = RemoveAndResignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], nullptr, &gPrevious[i]);
    // A signal that was already ignored or handled elsewhere is left alone, and it is not touched
    // again when handlers are restored.
    gInstalled[i] = (gPrevious[i].sa_flags & SA_SIGINFO) == 0 && gPrevious[i].sa_handler == SIG_DFL;
    if (gInstalled[i]) sigaction(kSignals[i], &action, nullptr);
  }
}

RemovalAtSignal::~RemovalAtSignal() {
  // Forget erases the path from added_, so the loop ends once every path this object added has
  // been released.
  while (!added_.empty()) {
    std::string path = added_.back();
    Forget(path);
  }
  SignalsHeld held;
  if (--gUsers > 0) return;
  for (std::size_t i = 0; i < std::size(kSignals); ++i)
    if (gInstalled[i]) sigaction(kSignals[i], &gPrevious[i], nullptr);
}

bool RemovalAtSignal::Add(const std::string& path) {
  // The path must fit together with its terminating zero; false is also returned when all 16 slots
  // are taken.
  if (path.size() >= PATH_MAX) return false;
  SignalsHeld held;
  for (int i = 0; i < kMaxRemoved; ++i) {
    if (gRemovedInUse[i] != 0) continue;
    std::memcpy(gRemoved[i], path.c_str(), path.size() + 1);
    gRemovedInUse[i] = 1;
    added_.push_back(path);
    return true;
  }
  return false;
}

void RemovalAtSignal::Forget(const std::string& path) {
  SignalsHeld held;
  for (int i = 0; i < kMaxRemoved; ++i)
    if (gRemovedInUse[i] != 0 && path == gRemoved[i]) gRemovedInUse[i] = 0;
  std::erase(added_, path);
}

SignalsHeld::SignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int s : kSignals) sigaddset(&held, s);
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

SignalsHeld::~SignalsHeld() {
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace zev::platform
