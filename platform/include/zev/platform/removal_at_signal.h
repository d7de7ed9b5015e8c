// Files that a signal ending the program removes first: scratch files of a
// run that must not be left behind by Ctrl-C, SIGTERM, SIGHUP, SIGQUIT, or
// SIGPIPE when the output is piped into a program that stopped reading.
#pragma once

#include <signal.h>

#include <string>
#include <vector>

#include "zev/platform/api.h"

namespace zev::platform {

// While one lives, those signals remove the registered files and then end
// the program as they would have. A signal the program ignores stays
// ignored, and one it handles itself stays with its handler (which ends
// through EndBySignal when it means to end).
class ZEV_PLATFORM_API RemovalAtSignal {
 public:
  RemovalAtSignal();
  ~RemovalAtSignal();
  RemovalAtSignal(const RemovalAtSignal&) = delete;
  RemovalAtSignal& operator=(const RemovalAtSignal&) = delete;

  // Registers a file until Forget or the end of this object; false when the
  // table is full (a signal then leaves that one file behind).
  bool Add(const std::string& path);
  // Unregisters a file that its owner removes or keeps.
  void Forget(const std::string& path);

 private:
  std::vector<std::string> added_;
};

// Holds the signals back while a file changes hands between the table and
// the file system (created and registered, removed and unregistered), so
// that none is left behind in between.
class ZEV_PLATFORM_API SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// Removes the registered files and ends the program by `signal`, as its
// default action would. Async-signal-safe: for a handler of the program's own.
[[noreturn]] ZEV_PLATFORM_API void EndBySignal(int signal);

}  // namespace zev::platform
