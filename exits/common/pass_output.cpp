/*
 * Collects text for a stdio stream in a fixed buffer of kPieceSize + kShort bytes and writes it on
 * Flush. Once appended_ holds text, later text is added to it. Flush writes the buffer, then
 * appended_, and stores the stream's error state in failed_.
 */
#include "zev/exits/pass_output.h"

namespace zev::exits {

PassOutput::PassOutput(std::FILE* out)
    : out_(out), buffer_(std::make_unique_for_overwrite<char[]>(kPieceSize + kShort)) {}

void PassOutput::WriteLong(std::string_view text) {
  if (!appended_.empty()) {
    appended_.append(text);
  } else {
    // Flushing first keeps the bytes in order: a text written straight to the stream would
    // otherwise get ahead of bytes still waiting in the buffer.
    if (used_ + text.size() > kPieceSize + kShort) Flush();
    // A text larger than the whole buffer skips the buffer.
    if (text.size() > kPieceSize + kShort) {
      std::fwrite(text.data(), 1, text.size(), out_);
      failed_ = std::ferror(out_) != 0;
      return;
    }
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
  }
  FlushIfFull();
}

void PassOutput::Flush() {
  if (used_ != 0) std::fwrite(buffer_.get(), 1, used_, out_);
  if (!appended_.empty()) std::fwrite(appended_.data(), 1, appended_.size(), out_);
  used_ = 0;
  appended_.clear();
  failed_ = std::ferror(out_) != 0;
}

}  // namespace zev::exits
