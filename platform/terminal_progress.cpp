/*
 * Draws progress only on a terminal: a 40-column bar on standard error and a spinner with four
 * faces. Both stay silent when their stream is not a terminal, so logs and pipes receive no
 * carriage returns or backspaces.
 */
#include "zev/platform/terminal_progress.h"

#include <unistd.h>

namespace zev::platform {

bool IsTerminal(std::FILE* stream) {
  return stream != nullptr && isatty(fileno(stream)) == 1;
}

ProgressBar::ProgressBar(std::string label) : label_(std::move(label)) {
  enabled_ = IsTerminal(stderr);
}

ProgressBar::~ProgressBar() {
  // Ends the line that was redrawn in place, so later output starts on a new line.
  if (drawn_) std::fputc('\n', stderr);
}

void ProgressBar::Update(int percent) {
  if (!enabled_ || percent == last_) return;
  last_ = percent;
  constexpr int kWidth = 40;
  // Example: 55 percent fills 55*40/100 = 22 columns with # and leaves 18 dots.
  int filled = percent * kWidth / 100;
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.append(static_cast<std::size_t>(kWidth - filled), '.');
  std::fprintf(stderr, "\r%s [%s] %3d%%", label_.c_str(), bar.c_str(), percent);
  std::fflush(stderr);
  drawn_ = true;
}

Spinner::Spinner(std::FILE* stream) : stream_(stream), enabled_(IsTerminal(stream)) {}

void Spinner::Tick() {
  if (!enabled_) return;
  // Each face prints two spaces and a mark and then backs up three columns, so the next tick
  // overwrites it in place.
  static const char* const kFaces[] = {"  -\b\b\b", "  \\\b\b\b", "  |\b\b\b", "  /\b\b\b"};
  std::fputs(kFaces[next_++ % 4], stream_);
  std::fflush(stream_);
}

}  // namespace zev::platform
