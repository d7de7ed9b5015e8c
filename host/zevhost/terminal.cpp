/*
 * TerminalBoxes installs a box presenter for its lifetime and restores the previous one when
 * destroyed. The presenter counts each box in the shared counter and answers it from a shared
 * queue of scripted answers.
 */
#include "terminal.h"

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
    // Answers the box's buttons do not offer are dropped from the queue, not kept for later boxes.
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

}  // namespace zev::zevhost
