// Processor time of the calling thread: what a piece of work cost, also on a
// machine that other work keeps busy.
#pragma once

#include <chrono>
#include <ctime>

namespace zev::intrnplw {

inline std::chrono::nanoseconds ThreadCpuTime() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

}  // namespace zev::intrnplw
