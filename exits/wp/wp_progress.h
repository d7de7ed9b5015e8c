// Progress of a pass, sent to the host's progress window as its progress
// message (2120, the percentage as the first parameter) when the percentage
// changes; the host processes its messages first, and a cancel flag the host
// set ends the pass.
#pragma once

#include <cstdint>

#include "zev/zevdll.h"

namespace zev::wp {

class Progress {
 public:
  Progress(ZEVHWND window, const std::int16_t* cancelFlag, std::uint64_t total)
      : window_(window), cancelFlag_(cancelFlag), total_(total == 0 ? 1 : total) {}

  // Reports the share of `done` units; false when the host asked to cancel.
  [[nodiscard]] bool Report(std::uint64_t done);
  // Sends a percentage as it stands (0 at the start, 100 at the end).
  void Send(int percent);
  bool cancelled() const { return cancelFlag_ != nullptr && *cancelFlag_ != 0; }

 private:
  ZEVHWND window_;
  const std::int16_t* cancelFlag_;
  std::uint64_t total_;
  int last_ = -1;
};

}  // namespace zev::wp
