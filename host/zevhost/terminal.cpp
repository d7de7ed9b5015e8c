#include "terminal.h"

#include <unistd.h>
#include <cstdio>
#include <deque>
#include <memory>

namespace zev::zevhost {

TerminalBoxes::TerminalBoxes(std::vector<platform::BoxAnswer> script) {
  auto queue = std::make_shared<std::deque<platform::BoxAnswer>>(script.begin(), script.end());
  auto shown = shown_;
  previous_ = platform::SetBoxPresenter([queue, shown](const platform::Box& box) {
    ++*shown;
    platform::Box answered = box;
    while (!queue->empty()) {
      platform::BoxAnswer next = queue->front();
      queue->pop_front();
      if (platform::ButtonsOffer(box.buttons, next)) {
        answered.defaultAnswer = next;
        break;
      }
    }
    std::fputc('\n', stderr);
    return platform::PresentOnStandardError(answered);
  });
}

TerminalBoxes::~TerminalBoxes() {
  platform::SetBoxPresenter(std::move(previous_));
}

ProgressBar::ProgressBar(std::string label) : label_(std::move(label)) {
  enabled_ = isatty(STDERR_FILENO) == 1;
}

ProgressBar::~ProgressBar() {
  if (drawn_) std::fputc('\n', stderr);
}

void ProgressBar::Update(int percent) {
  if (!enabled_ || percent == last_) return;
  last_ = percent;
  constexpr int kWidth = 40;
  int filled = percent * kWidth / 100;
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.append(static_cast<std::size_t>(kWidth - filled), '.');
  std::fprintf(stderr, "\r%s [%s] %3d%%", label_.c_str(), bar.c_str(), percent);
  std::fflush(stderr);
  drawn_ = true;
}

}  // namespace zev::zevhost
