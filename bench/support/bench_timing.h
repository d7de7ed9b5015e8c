// Timing for the benchmarks that print a ratio against a baseline measured
// in the same run: wall-clock time and processor time (user and system, of
// this process or of a program it ran) of each side, the best of several
// runs taken in turn, so that a busy machine slows both sides alike.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "zev/platform/file_ops.h"

extern char** environ;

namespace zev::bench {

struct Times {
  double wall = 1e30;
  double cpu = 1e30;
  void Keep(const Times& other) {
    wall = std::min(wall, other.wall);
    cpu = std::min(cpu, other.cpu);
  }
};

inline double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One run of work done in this process.
inline Times Time(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  double cpu = ProcessSeconds();
  work();
  Times t;
  t.cpu = ProcessSeconds() - cpu;
  t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return t;
}

// One run of a program (found along PATH), its output thrown away; the
// processor time is the program's own. False when it could not run or
// failed (exit codes in `accepted` count as success).
inline bool TimeProgram(std::vector<std::string> args, Times* times,
                        std::vector<int> accepted = {0}) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return false;
  times->wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  times->cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  return std::find(accepted.begin(), accepted.end(), WEXITSTATUS(status)) != accepted.end();
}

// The baseline of the passes over files: a plain copy, as cp makes it
// (read and write in large blocks, nothing forced to the disk).
inline bool PlainCopy(const std::string& from, const std::string& to) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = in >= 0 && out >= 0;
  std::vector<char> buffer(1 << 17);
  while (ok) {
    ssize_t n = read(in, buffer.data(), buffer.size());
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = write(out, buffer.data(), static_cast<std::size_t>(n)) == n;
  }
  if (in >= 0) close(in);
  if (out >= 0) ok = close(out) == 0 && ok;
  return ok;
}

// A line of a table of times: the name, wall and processor seconds, and
// megabytes per second by the wall clock.
inline void PrintTimes(const char* name, const Times& t, double megabytes) {
  std::printf("%-34s %8.3f %8.3f %8.1f\n", name, t.wall, t.cpu, megabytes / t.wall);
}

// One run of each baseline of the passes over files, kept when better: a
// copy as the platform makes it (forced to the disk and renamed into place)
// and a plain copy. False when either failed.
inline bool KeepCopyTimes(const std::string& from, const std::string& to, Times* platformCopy,
                          Times* plainCopy) {
  bool ok = true;
  platformCopy->Keep(Time([&] { ok = zev::platform::CopyFile(from, to) && ok; }));
  plainCopy->Keep(Time([&] { ok = PlainCopy(from, to) && ok; }));
  return ok;
}

// A whole file written at once; false on any error.
inline bool WriteWholeFile(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

// A program against cat of the same files, run five times in turn, the best
// of each kept. False (with a message) when the program failed.
inline bool TimeAgainstCat(const std::vector<std::string>& program,
                           const std::vector<std::string>& files, Times* simulated, Times* read) {
  std::vector<std::string> cat{"cat"};
  cat.insert(cat.end(), files.begin(), files.end());
  for (int run = 0; run < 5; ++run) {
    Times t;
    if (!TimeProgram(program, &t)) {
      std::fprintf(stderr, "%s failed\n", program[0].c_str());
      return false;
    }
    simulated->Keep(t);
    if (!TimeProgram(cat, &t)) return false;
    read->Keep(t);
  }
  return true;
}

}  // namespace zev::bench
