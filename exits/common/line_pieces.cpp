#include "zev/exits/line_pieces.h"

#include <cstring>

namespace zev::exits {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

LinePieceReader::LinePieceReader(std::FILE* in, std::size_t bufferSize,
                                 const platform::LeadByteTable& lead)
    : in_(in),
      lead_(lead),
      anyLead_(lead.any()),
      capacity_(bufferSize > 2 ? bufferSize - 1 : 1),
      piece_(capacity_),
      block_(kBlockSize) {}

bool LinePieceReader::Refill() {
  if (eof_ || failed_) return false;
  blockOffset_ += blockLen_;
  blockPos_ = 0;
  blockLen_ = std::fread(block_.data(), 1, block_.size(), in_);
  if (blockLen_ == 0) {
    if (std::ferror(in_)) failed_ = true;
    eof_ = true;
    return false;
  }
  return true;
}

bool LinePieceReader::Next(LinePiece* piece) {
  std::size_t size = 0;
  bool lineEnd = false;
  while (size < capacity_ && !lineEnd) {
    if (blockPos_ == blockLen_ && !Refill()) break;
    std::size_t want = capacity_ - size;
    std::size_t have = blockLen_ - blockPos_;
    std::size_t take = have < want ? have : want;
    const char* from = block_.data() + blockPos_;
    const void* feed = std::memchr(from, '\n', take);
    if (feed != nullptr) {
      take = static_cast<std::size_t>(static_cast<const char*>(feed) - from) + 1;
      lineEnd = true;
    }
    std::memcpy(piece_.data() + size, from, take);
    size += take;
    blockPos_ += take;
  }
  if (size == 0) return false;

  // A full piece must not end on the first byte of a double-byte character:
  // that byte goes to the next piece with its partner.
  if (!lineEnd && size == capacity_ && anyLead_ && size > 1) {
    std::size_t at = 0;
    while (at < size) {
      if (lead_(static_cast<unsigned char>(piece_[at])) && at + 1 < size)
        at += 2;
      else if (lead_(static_cast<unsigned char>(piece_[at])))
        break;  // a lead byte in the last place
      else
        at += 1;
    }
    if (at == size - 1) {
      --size;
      --blockPos_;  // the byte was the last one taken from the current block
    }
  }

  bool atEnd = !lineEnd && blockPos_ == blockLen_ && !Refill();
  piece->text = std::string_view(piece_.data(), size);
  piece->offset = position_;
  piece->startsLine = atLineStart_;
  piece->endsLine = lineEnd || atEnd;
  position_ += size;
  atLineStart_ = lineEnd;
  return true;
}

bool LinePieceReader::Seek(std::uint64_t offset) {
  atLineStart_ = true;
  if (offset >= blockOffset_ && offset <= blockOffset_ + blockLen_) {
    blockPos_ = static_cast<std::size_t>(offset - blockOffset_);
    position_ = offset;
    if (blockPos_ < blockLen_) eof_ = false;
    return true;
  }
  if (fseeko(in_, static_cast<off_t>(offset), SEEK_SET) != 0) {
    failed_ = true;
    return false;
  }
  std::clearerr(in_);
  eof_ = false;
  blockOffset_ = offset;
  blockPos_ = blockLen_ = 0;
  position_ = offset;
  return true;
}

}  // namespace zev::exits
