// Progress of a file pass, reported to the host's progress window: 0 before
// the first unit of work, bytes read x 100 / file size after each unit, 100
// at the end. With no window nothing is reported at all.
#pragma once

#include <cstdint>
#include <cstdio>

#include "zev/zev_api.h"

namespace zev::exits {

class ProgressReporter {
 public:
  ProgressReporter(ZEVHWND window, std::uint64_t totalBytes)
      : window_(window), total_(totalBytes) {}
  // Takes the size of an open input by seeking to its end (and back).
  ProgressReporter(ZEVHWND window, std::FILE* input);

  void Begin() { Report(0); }
  // Adds the bytes of one unit of work and reports the share done so far.
  void Advance(std::uint64_t bytes);
  // Reports the share for an absolute count of bytes done.
  void ReportDone(std::uint64_t bytesDone);
  void End() { Report(100); }

  std::uint64_t done() const { return done_; }

 private:
  void Report(int percent);

  ZEVHWND window_ = nullptr;
  std::uint64_t total_ = 0;
  std::uint64_t done_ = 0;
};

}  // namespace zev::exits
