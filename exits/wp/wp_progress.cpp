/*
 * Turns done units into a percentage capped at 100; only when it changes does the host dispatch
 * its messages, the cancel flag get checked and the window receive the value.
 */
#include "wp_progress.h"

#include "zev/platform/window_message.h"

namespace zev::wp {

bool Progress::Report(std::uint64_t done) {
  int percent = static_cast<int>((done > total_ ? total_ : done) * 100 / total_);
  if (percent == last_) return true;
  UtlDispatch();
  if (cancelled()) return false;
  Send(percent);
  return true;
}

void Progress::Send(int percent) {
  if (percent == last_) return;
  last_ = percent;
  if (window_ != nullptr)
    platform::SendWindowMessage(window_, platform::kProgressMessage,
                                static_cast<std::uintptr_t>(percent), 0);
}

}  // namespace zev::wp
