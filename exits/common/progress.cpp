/*
 * Turns a count of bytes done into a percentage of the input's size, which is measured once at
 * construction, and sets the host slider of the window. With no window or no known size, nothing
 * is shown.
 */
#include "zev/exits/progress.h"

namespace zev::exits {

ProgressReporter::ProgressReporter(ZEVHWND window, std::FILE* input) : window_(window) {
  if (input == nullptr) return;
  long here = std::ftell(input);
  // Seeks to the end to learn the size and then back, so the caller's read position is left as it
  // was.
  if (here < 0 || std::fseek(input, 0, SEEK_END) != 0) return;
  long end = std::ftell(input);
  std::fseek(input, here, SEEK_SET);
  if (end > 0) total_ = static_cast<std::uint64_t>(end);
}

void ProgressReporter::Advance(std::uint64_t bytes) {
  ReportDone(done_ + bytes);
}

void ProgressReporter::ReportDone(std::uint64_t bytesDone) {
  done_ = bytesDone;
  if (total_ == 0) return;
  // For example, 250 of 1000 bytes gives 25; an overshoot is capped at 100.
  std::uint64_t percent = bytesDone * 100 / total_;
  Report(percent > 100 ? 100 : static_cast<int>(percent));
}

void ProgressReporter::Report(int percent) {
  if (window_ != nullptr) ZEVSETSLIDER(window_, percent);
}

}  // namespace zev::exits
