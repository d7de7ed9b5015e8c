// Progress on a terminal: a bar for work of known size and a spinner for work
// of unknown size. Both draw only when their stream is a terminal, so that
// output redirected to a file or a pipe stays clean.
#pragma once

#include <cstdio>
#include <string>

#include "zev/platform/api.h"

namespace zev::platform {

ZEV_PLATFORM_API bool IsTerminal(std::FILE* stream);

// Draws "label [#####.....]  45%" on standard error.
class ZEV_PLATFORM_API ProgressBar {
 public:
  explicit ProgressBar(std::string label);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;
  void Update(int percent);

 private:
  std::string label_;
  bool enabled_ = false;
  bool drawn_ = false;
  int last_ = -1;
};

// Turns "  -", "  \", "  |", "  /" in place at the cursor of `stream`: each
// tick writes the next one followed by three backspaces.
class ZEV_PLATFORM_API Spinner {
 public:
  explicit Spinner(std::FILE* stream);
  void Tick();
  bool enabled() const { return enabled_; }

 private:
  std::FILE* stream_;
  bool enabled_ = false;
  unsigned next_ = 0;
};

}  // namespace zev::platform
