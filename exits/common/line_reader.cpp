/*
 * Reads the stream in 64 KiB blocks that only Fill() fetches, and cuts lines at line feeds with
 * memchr; a line crossing a block's end is gathered in spill_. bufferStart_ is the stream offset
 * of buffer_[0], so Tell() is bufferStart_ + begin_, and a Seek into the held block only moves
 * begin_.
 */
#include "zev/exits/line_reader.h"

#include <cstring>

namespace zev::exits {

namespace {
constexpr std::size_t kBlock = 64 * 1024;
}

LineReader::LineReader(std::FILE* file) : file_(file), buffer_(kBlock) {
  off_t here = file_ != nullptr ? ftello(file_) : -1;
  // A stream whose position cannot be told (ftello gives -1) counts from offset 0.
  bufferStart_ = here > 0 ? here : 0;
  atEnd_ = file_ == nullptr;
}

bool LineReader::Fill() {
  if (atEnd_) return false;
  // The old block's begin_ bytes were consumed, so the new block starts that far on.
  bufferStart_ += static_cast<std::int64_t>(begin_);
  begin_ = 0;
  end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  if (end_ == 0) atEnd_ = true;
  return end_ > 0;
}

bool LineReader::Next(std::string* line) {
  line->clear();
  for (;;) {
    // At the end of the input a last line without a line feed still comes back; nothing gathered
    // means no line.
    if (begin_ == end_ && !Fill()) return !line->empty();
    const char* start = buffer_.data() + begin_;
    std::size_t available = end_ - begin_;
    const void* feed = std::memchr(start, '\n', available);
    std::size_t take = feed != nullptr ? static_cast<const char*>(feed) - start + 1 : available;
    line->append(start, take);
    begin_ += take;
    if (feed != nullptr) return true;
  }
}

bool LineReader::NextView(std::string_view* line) {
  if (begin_ == end_ && !Fill()) {
    *line = {};
    return false;
  }
  const char* start = buffer_.data() + begin_;
  std::size_t available = end_ - begin_;
  const void* feed = std::memchr(start, '\n', available);
  if (feed != nullptr) {
    std::size_t take = static_cast<const char*>(feed) - start + 1;
    begin_ += take;
    *line = std::string_view(start, take);
    return true;
  }
  Next(&spill_);
  *line = spill_;
  return true;
}

bool LineReader::Seek(std::int64_t position) {
  if (file_ == nullptr) return false;
  // Passes look back a short way, mostly into the block they hold: keep it.
  std::int64_t held = static_cast<std::int64_t>(end_);
  if (position >= bufferStart_ && position <= bufferStart_ + held) {
    begin_ = static_cast<std::size_t>(position - bufferStart_);
    if (begin_ < end_) atEnd_ = false;
    return true;
  }
  if (fseeko(file_, static_cast<off_t>(position), SEEK_SET) != 0) return false;
  // Clears the end-of-file flag so that fread reads again from the new position.
  std::clearerr(file_);
  bufferStart_ = position;
  begin_ = end_ = 0;
  atEnd_ = false;
  return true;
}

}  // namespace zev::exits
