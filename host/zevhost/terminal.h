// How zevhost presents what the components hand it: boxes on standard error
// answered from the command line, and a progress bar when standard error is
// a terminal (the platform's).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "zev/platform/message_box.h"
#include "zev/platform/terminal_progress.h"

namespace zev::zevhost {

// Prints every box to standard error and answers it with the next scripted
// answer that its buttons offer, else with its default button.
class TerminalBoxes {
 public:
  explicit TerminalBoxes(std::vector<platform::BoxAnswer> script);
  ~TerminalBoxes();
  TerminalBoxes(const TerminalBoxes&) = delete;
  TerminalBoxes& operator=(const TerminalBoxes&) = delete;
  int shown() const { return *shown_; }

 private:
  platform::BoxPresenter previous_;
  std::shared_ptr<int> shown_ = std::make_shared<int>(0);
};

// The progress bar of the exits' passes (ZEVSETSLIDER) and the segmenter.
using platform::ProgressBar;

}  // namespace zev::zevhost
