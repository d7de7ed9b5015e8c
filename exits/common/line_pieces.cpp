#include "zev/exits/line_pieces.h"

namespace zev::exits {
namespace {

// Whether a piece of `size` bytes would end on the first byte of a
// double-byte character, counting characters from the piece's start.
bool EndsOnLeadByte(const char* piece, std::size_t size, const platform::LeadByteTable& lead) {
  std::size_t at = 0;
  while (at < size) {
    if (!lead(static_cast<unsigned char>(piece[at])))
      at += 1;
    else if (at + 1 < size)
      at += 2;
    else
      break;
  }
  return at == size - 1;
}

}  // namespace

LinePieceReader::LinePieceReader(std::FILE* in, std::size_t bufferSize,
                                 const platform::LeadByteTable& lead)
    : in_(in),
      lines_(in),
      lead_(lead),
      anyLead_(lead.any()),
      capacity_(bufferSize > 2 ? bufferSize - 1 : 1),
      position_(static_cast<std::uint64_t>(lines_.Tell())) {}

bool LinePieceReader::Next(LinePiece* piece) {
  if (linePos_ == line_.size()) {
    std::uint64_t start = static_cast<std::uint64_t>(lines_.Tell());
    linePos_ = 0;
    if (!lines_.NextView(&line_)) {
      if (in_ != nullptr && std::ferror(in_)) failed_ = true;
      return false;
    }
    position_ = start;
  }
  std::size_t size = line_.size() - linePos_;
  if (size > capacity_) size = capacity_;
  bool endsLine = linePos_ + size == line_.size();
  // A full piece leaves the first byte of a double-byte character to the
  // next piece, with its partner.
  if (!endsLine && anyLead_ && size > 1 && EndsOnLeadByte(line_.data() + linePos_, size, lead_))
    --size;
  piece->text = std::string_view(line_.data() + linePos_, size);
  piece->offset = position_;
  piece->startsLine = linePos_ == 0;
  piece->endsLine = endsLine;
  linePos_ += size;
  position_ += size;
  return true;
}

bool LinePieceReader::Seek(std::uint64_t offset) {
  line_ = {};
  linePos_ = 0;
  position_ = offset;
  if (!lines_.Seek(static_cast<std::int64_t>(offset))) {
    failed_ = true;
    return false;
  }
  return true;
}

}  // namespace zev::exits
