/*
 * Reads and writes single characters with Windows text-mode line ends, folding CR LF to LF on
 * input and expanding LF to CR LF on output.
 */
#include "zev/platform/text_mode.h"

namespace zev::platform {

int GetTextModeChar(std::FILE* in) {
  int c = std::getc(in);
  if (c != '\r') return c;
  int next = std::getc(in);
  if (next == '\n') return '\n';
  // A CR that is not followed by LF is returned alone, and the byte after it is pushed back for
  // the next call.
  if (next != EOF) std::ungetc(next, in);
  return c;
}

bool PutTextModeChar(int c, std::FILE* out) {
  if (c == '\n' && std::putc('\r', out) == EOF) return false;
  return std::putc(c, out) != EOF;
}

}  // namespace zev::platform
