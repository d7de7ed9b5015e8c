#include "zev/exits/pass_output.h"

namespace zev::exits {

void PassOutput::Flush() {
  if (!buffer_.empty()) std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
  buffer_.clear();
  failed_ = std::ferror(out_) != 0;
}

}  // namespace zev::exits
