// The library's own presentation of the progress dialog, for programs that
// install none: the dialog's events run on the calling thread, and the dots
// are drawn on standard error when it is a terminal (nothing otherwise).
// Cancel comes from PLWProgressCancel.
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <utility>

#include "progress_dialog.h"
#include "zev/platform/file_ops.h"

namespace zev::plainwise {
namespace {

using Clock = std::chrono::steady_clock;

// The widest line drawn. Label and dots beyond it are cut off.
constexpr std::size_t kLineWidth = 79;

// Per-run state of one dialog. It lives on Run's stack and is reached through presenterData. The
// mutex guards posted, timer, nextTick, ended and value, which Post, SetTimer and End change under
// the lock.
struct OwnDialog {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::pair<uint32_t, intptr_t>> posted;
  uint32_t timer = 0;  // milliseconds, 0: stopped
  Clock::time_point nextTick;
  bool ended = false;
  int32_t value = 0;

  bool terminal = isatty(STDERR_FILENO) == 1;
  std::string label;
  std::size_t drawn = 0;  // width of the line on the terminal

  void Draw(const std::string& dots) {
    if (!terminal) return;
    // Trailing blanks of the dots are dropped, so label "a.txt" with dots "..   " gives "a.txt
    // ..". An empty or all-blank text gives npos + 1 = 0, leaving only the label and one blank.
    std::string line = label + " " + dots.substr(0, dots.find_last_not_of(' ') + 1);
    if (line.size() > kLineWidth) line.resize(kLineWidth);
    std::string shown = line;
    // Blanks pad over the rest of a longer earlier line, while drawn keeps the unpadded width. For
    // example, drawing 10 characters after 14 writes 14 and then remembers 10.
    if (shown.size() < drawn) shown.append(drawn - shown.size(), ' ');
    std::fprintf(stderr, "\r%s", shown.c_str());
    std::fflush(stderr);
    drawn = line.size();
  }
  void Erase() {
    if (!terminal || drawn == 0) return;
    // Blanks over the last drawn width, then a carriage return, leave the cursor at the start of
    // an empty line.
    std::fprintf(stderr, "\r%s\r", std::string(drawn, ' ').c_str());
    std::fflush(stderr);
  }
};

OwnDialog* Own(PLWPROGRESS* dialog) {
  return static_cast<OwnDialog*>(dialog->presenterData);
}

// Runs the dialog's event loop on the calling thread until End sets ended, and returns End's
// value. CREATE is sent before the lock is taken because its handling posts START through Post,
// which locks the same non-recursive mutex.
int32_t Run(void*, PLWPROGRESS* dialog, ZEVHWND) {
  OwnDialog own;
  dialog->presenterData = &own;
  PLWProgressEvent(dialog, PLW_PROGRESS_CREATE, 0);
  std::unique_lock<std::mutex> lock(own.mutex);
  while (!own.ended) {
    // Waits only when nothing is queued: without end while no timer runs, otherwise up to the next
    // tick. A spurious wake-up just falls through the checks below.
    if (own.posted.empty()) {
      if (own.timer == 0)
        own.wake.wait(lock);
      else
        own.wake.wait_until(lock, own.nextTick);
    }
    // Posted events go before a due tick. The lock is released around each event because its
    // handler may call Post, SetTimer or End, which take it again.
    if (!own.posted.empty()) {
      auto [message, value] = own.posted.front();
      own.posted.pop_front();
      lock.unlock();
      PLWProgressEvent(dialog, message, value);
      lock.lock();
    } else if (own.timer != 0 && Clock::now() >= own.nextTick) {
      // The next tick is stepped from the scheduled time, not from now, so ticks keep their
      // spacing. After a long event, the late ticks fire back to back.
      own.nextTick += std::chrono::milliseconds(own.timer);
      lock.unlock();
      PLWProgressEvent(dialog, PLW_PROGRESS_TIMER, 0);
      lock.lock();
    }
  }
  // presenterData points into this stack frame, so it is cleared before own is destroyed.
  own.Erase();
  dialog->presenterData = nullptr;
  return own.value;
}

// The document control only sets the label shown before the dots. The dots control redraws the
// line. Other controls are ignored.
void SetText(void*, PLWPROGRESS* dialog, uint16_t control, const char* text) {
  OwnDialog* own = Own(dialog);
  if (control == PLW_PROGRESS_DOCUMENT)
    own->label = platform::FileNameOf(text);
  else if (control == PLW_PROGRESS_DOTS)
    own->Draw(text);
}

// Zero stops the ticks. Any other interval restarts the schedule from now.
void SetTimer(void*, PLWPROGRESS* dialog, uint32_t milliseconds) {
  OwnDialog* own = Own(dialog);
  std::lock_guard<std::mutex> lock(own->mutex);
  own->timer = milliseconds;
  own->nextTick = Clock::now() + std::chrono::milliseconds(milliseconds);
}

// Queues the event and wakes the loop, notifying after the lock is released. It locks because
// posts may come from other threads, such as the worker.
void Post(void*, PLWPROGRESS* dialog, uint32_t message, intptr_t value) {
  OwnDialog* own = Own(dialog);
  {
    std::lock_guard<std::mutex> lock(own->mutex);
    own->posted.emplace_back(message, value);
  }
  own->wake.notify_one();
}

// No notify is sent, so the loop sees ended only when it next wakes. Called inside an event, that
// is as soon as the event returns.
void End(void*, PLWPROGRESS* dialog, int32_t value) {
  OwnDialog* own = Own(dialog);
  std::lock_guard<std::mutex> lock(own->mutex);
  own->ended = true;
  own->value = value;
}

}  // namespace

// Built once, with a null presenter context and the callbacks in the order run, setText, setTimer,
// post, end.
const PLWPROGRESSPRESENTER& OwnProgressPresenter() {
  static const PLWPROGRESSPRESENTER presenter{nullptr, Run, SetText, SetTimer, Post, End};
  return presenter;
}

}  // namespace zev::plainwise
