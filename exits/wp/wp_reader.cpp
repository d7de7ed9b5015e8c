/*
 * Walks a WordPerfect text stream through a ByteWindow, which either refills a buffer from the
 * host file or wraps bytes held in memory. Run calls Walk, which loops Next to read one unit into
 * unit_. Each unit is then sent to the sink as a character run, ends a stretch, is dropped, or
 * goes to Handle. Handle recurses into Walk for revision stretches and note bodies, and into
 * Packet, which walks a packet's bytes in a memory window while saving and restoring inPacket_ and
 * globalDepth_.
 */
#include "wp_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace zev::wp {
namespace {

constexpr std::size_t kWindowSize = 64 * 1024;
// Revision stretches and packets nest; deeper than this they are taken as
// plain codes (a damaged or hostile file must not exhaust the stack).
constexpr int kMaxDepth = 32;
constexpr std::uint32_t kReportStride = 4096;

bool IsCharacterByte(std::uint8_t b) {
  return b >= 0x21 && b <= 0x7E;
}

// Length of the unit starting with `b`, 0 for a multi-byte code (its length
// is in the code) and -1 for a byte that starts no unit.
int FixedLength(std::uint8_t b) {
  // 0x00-0xCF stand alone, 0xD0-0xEF carry their length in bytes 2-3, 0xF0-0xFE have the fixed
  // lengths below, and 0xFF gives -1.
  if (b <= 0xCF) return 1;
  if (b <= 0xEF) return 0;
  switch (b) {
    case 0xF0:
      return 4;
    case 0xF1:
      return 5;
    case 0xF2:
    case 0xF3:
    case 0xF4:
    case 0xF5:
      return 3;
    case 0xF6:
    case 0xF7:
    case 0xF8:
      return 4;
    case 0xF9:
    case 0xFA:
      return 5;
    case 0xFB:
    case 0xFC:
      return 6;
    case 0xFD:
    case 0xFE:
      return 8;
    default:
      return -1;
  }
}

}  // namespace

// A length-carrying code needs a length of at least 7 (lead, subgroup and length before, length
// and lead after) that fits in `available`, repeated in its third- and second-last bytes; any unit
// longer than one byte must end with its lead byte. Example: a 0xD4 code of length 10 has 10 in
// bytes 2-3 and 7-8 and 0xD4 in byte 9.
std::size_t UnitSize(const std::uint8_t* p, std::size_t available) {
  if (available == 0) return 0;
  int fixed = FixedLength(p[0]);
  if (fixed < 0) return 0;
  std::size_t size = static_cast<std::size_t>(fixed);
  if (fixed == 0) {
    if (available < 4) return 0;
    size = Get16(p + 2);
    if (size < 7 || size > available || Get16(p + size - 3) != size) return 0;
  }
  if (size > available || (fixed != 1 && p[size - 1] != p[0])) return 0;
  return size;
}

ByteWindow::ByteWindow(HostFile* file, std::uint32_t begin, std::uint32_t end)
    : file_(file), base_(begin), end_(std::max(begin, end)) {}

// A memory window never reads (file_ stays null), so Ensure succeeds only within `size`; with
// SIZE_MAX every Ensure succeeds and the stream must end on its zero byte.
ByteWindow::ByteWindow(const std::uint8_t* data, std::size_t size, std::uint32_t base)
    : data_(data), fill_(size), base_(base) {
  std::uint64_t last =
      static_cast<std::uint64_t>(base) + std::min<std::uint64_t>(size, 0xFFFFFFFFu);
  end_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(last, 0xFFFFFFFFu));
}

// Unread bytes move to the buffer's front and base_ advances by those consumed, so offset() keeps
// document positions; the buffer then grows to hold `n` and reads run until `n` bytes are there or
// end_ is reached. After a failed read status_ keeps the error and later calls fail without
// reading.
bool ByteWindow::Ensure(std::size_t n) {
  if (fill_ - pos_ >= n) return true;
  if (file_ == nullptr || status_ != ZEV_NO_ERROR) return false;
  std::size_t remaining = fill_ - pos_;
  if (pos_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + pos_, remaining);
    base_ += static_cast<std::uint32_t>(pos_);
    pos_ = 0;
    fill_ = remaining;
  }
  if (buffer_.size() < std::max(n, kWindowSize)) buffer_.resize(std::max(n, kWindowSize));
  data_ = buffer_.data();
  while (fill_ < n && base_ + fill_ < end_) {
    std::uint32_t want = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(buffer_.size() - fill_, end_ - (base_ + fill_)));
    std::uint32_t got = 0;
    status_ = file_->ReadAt(base_ + static_cast<std::uint32_t>(fill_), buffer_.data() + fill_, want,
                            &got);
    if (status_ != ZEV_NO_ERROR) return false;
    if (got == 0) {
      end_ = base_ + static_cast<std::uint32_t>(fill_);  // the file is shorter than it was
      break;
    }
    fill_ += got;
  }
  return fill_ >= n;
}

WpReader::WpReader(ByteWindow* window, WpSink* sink, ReaderOptions options, HostFile* file,
                   const DocumentHeader* header, Progress* progress)
    : window_(window),
      sink_(sink),
      options_(options),
      file_(file),
      header_(header),
      progress_(progress) {}

// An error the window recorded replaces kDone, so a walk that ended normally still reports a
// failed read.
int WpReader::Run() {
  if (progress_ != nullptr && !progress_->Report(0)) return kCancelled;
  int rc = Walk(*window_, Until{}, false, 0);
  if (rc == kDone && window_->status() != ZEV_NO_ERROR) rc = window_->status();
  return rc;
}

// Only the main window counts, and only every kReportStride bytes: with nextReport_ at 4096,
// offset 4095 returns true at once, while 4100 reports and moves it to 8196.
bool WpReader::Report(ByteWindow& window) {
  if (progress_ == nullptr || &window != window_ || window.offset() < nextReport_) return true;
  nextReport_ = window.offset() + kReportStride;
  return progress_->Report(window.offset());
}

// Returns 1 when no byte is left or, with zeroEnds, at a zero byte. A character run stops at the
// buffered bytes, so a long run may arrive in several units. For codes one extra byte is requested
// so next_ can show what follows; it stays -1 when the unit is the window's last.
int WpReader::Next(ByteWindow& window) {
  if (!window.Ensure(1)) return window.status() != ZEV_NO_ERROR ? window.status() : 1;
  std::uint8_t b = window.data()[0];
  if (options_.zeroEnds && b == 0) return 1;
  std::size_t size;
  if (IsCharacterByte(b)) {
    // A run of characters, as far as the window holds them.
    const std::uint8_t* p = window.data();
    size = 1;
    while (size < window.available() && IsCharacterByte(p[size]) &&
           !(options_.zeroEnds && p[size] == 0))
      ++size;
    unit_ = Unit{p, static_cast<std::uint32_t>(size), window.offset()};
    next_ = -1;
    return 0;
  }
  int fixed = FixedLength(b);
  if (fixed < 0) return kBadCode;
  if (fixed == 0) {
    if (!window.Ensure(4)) return window.status() != ZEV_NO_ERROR ? window.status() : kBadCode;
    size = Get16(window.data() + 2);
    if (size < 7) return kBadCode;
  } else {
    size = static_cast<std::size_t>(fixed);
  }
  bool followed = window.Ensure(size + 1);
  if (!followed && !window.Ensure(size))
    return window.status() != ZEV_NO_ERROR ? window.status() : kBadCode;
  const std::uint8_t* p = window.data();
  next_ = window.available() > size ? p[size] : -1;
  if (p[size - 1] != b) return kBadCode;
  if (fixed == 0 && Get16(p + size - 3) != size) return kBadCode;
  // For 0xF2 and 0xF3 the subgroup's low five bits must not exceed 17; a subgroup of 0x33 gives 19
  // and is refused.
  if ((b == 0xF2 || b == 0xF3) && p[1] % 32 > 17) return kBadCode;
  unit_ = Unit{p, static_cast<std::uint32_t>(size), window.offset()};
  return 0;
}

// Notes end at a 0xD7 code whose subgroup is one above the opening one. Inside a deleted stretch,
// where Handle is skipped, a nested opening records its identifier in `inner`, and the first end
// mark with that identifier closes it instead. Example: deleted stretch 5 holding an opening 7:
// end mark 7 is consumed by the inner stretch, while 5 or 9 ends stretch 5.
bool WpReader::IsEnd(const Until& until, std::vector<std::uint16_t>* inner) const {
  switch (until.stop) {
    case Stop::kNone:
      return false;
    case Stop::kNoteEnd:
      return unit_.code() == 0xD7 && unit_.subgroup() == until.subgroup;
    case Stop::kRevisionEnd: {
      if (unit_.code() != 0xF1) return false;
      std::uint16_t id = Get16(unit_.bytes + 2);
      // A deleted stretch opened inside a deleted one (read, not handled)
      // takes its own end mark; any other end mark ends the stretch, also
      // one whose identifier differs (some writers count it up).
      if (until.subgroup == 1 && unit_.subgroup() == 0) {
        inner->push_back(id);
        return false;
      }
      if (unit_.subgroup() != until.subgroup) return false;
      auto opened = std::find(inner->begin(), inner->end(), id);
      if (id != until.id && opened != inner->end()) {
        inner->erase(opened);
        return false;
      }
      return true;
    }
  }
  return false;
}

// Character runs are tested first, then the stretch end, then dropping, then Handle, so an end
// code never reaches the sink as a function.
int WpReader::Walk(ByteWindow& window, const Until& until, bool drop, int depth) {
  std::vector<std::uint16_t> inner;
  for (;;) {
    int rc = Next(window);
    if (rc == 1) return kDone;  // a stretch left open ends with the stream
    if (rc != 0) return rc;
    if (IsCharacterByte(unit_.code())) {
      if (!drop && globalDepth_ == 0) {
        sink_->Text(unit_.view(), unit_.first);
      }
      window.Skip(unit_.size);
    } else if (IsEnd(until, &inner)) {
      window.Skip(unit_.size);
      return kDone;
    } else if (drop) {
      window.Skip(unit_.size);
    } else if ((rc = Handle(window, depth)) != kDone) {
      return rc;
    }
    if (!Report(window)) return kCancelled;
  }
}

// unit_ is copied because nested walks overwrite it; each branch skips the unit before recursing,
// so nested walks start after it.
int WpReader::Handle(ByteWindow& window, int depth) {
  const Unit unit = unit_;
  const std::uint8_t b = unit.code();
  const std::uint8_t sub = unit.subgroup();
  if (b <= 0x20 || b == 0xF0) {
    WpCharacter c = b == 0xF0 ? WpCharacter{unit.bytes[1], unit.bytes[2]} : LowCharacter(b);
    if (globalDepth_ == 0) sink_->Character(c, unit);
    window.Skip(unit.size);
    return kDone;
  }
  if (!options_.structured) {
    sink_->Function(unit, next_);
    window.Skip(unit.size);
    return kDone;
  }
  // Texts of packets leave out what stands between "[Global On]" and
  // "[Global Off]" (the styles of the document applied to them).
  if (inPacket_ && b == 0xDD && (sub == 0x0A || sub == 0x0B)) {
    if (sub == 0x0A)
      ++globalDepth_;
    else if (globalDepth_ > 0)
      --globalDepth_;
    window.Skip(unit.size);
    return kDone;
  }
  if (globalDepth_ > 0) {
    window.Skip(unit.size);
    return kDone;
  }
  // The code's bytes are copied because the nested walk may compact or reallocate the window's
  // buffer. The dropping walk skips the inline note up to the end code of subgroup sub+1, whose
  // last byte is then offset()-1; the note text itself comes from its packet.
  if (b == 0xD7 && (sub == 0 || sub == 2)) {
    std::vector<std::uint8_t> code(unit.bytes, unit.bytes + unit.size);
    std::uint32_t first = unit.first;
    window.Skip(unit.size);
    if (int rc =
            Walk(window, Until{Stop::kNoteEnd, static_cast<std::uint8_t>(sub + 1), 0}, true, depth);
        rc != kDone)
      return rc;
    std::uint32_t last = window.offset() - 1;
    sink_->NoteBegin(Unit{code.data(), static_cast<std::uint32_t>(code.size()), first}, last);
    if (int rc = Packet(PacketNumberOf(code.data(), code.size()), depth + 1); rc != kDone)
      return rc;
    sink_->NoteEnd(sub);
    return kDone;
  }
  if (b == 0xD6 && sub <= 5) {
    std::vector<std::uint8_t> code(unit.bytes, unit.bytes + unit.size);
    std::uint32_t first = unit.first;
    window.Skip(unit.size);
    sink_->HeaderBegin(Unit{code.data(), static_cast<std::uint32_t>(code.size()), first});
    if (int rc = Packet(PacketNumberOf(code.data(), code.size()), depth + 1); rc != kDone)
      return rc;
    sink_->HeaderEnd(sub);
    return kDone;
  }
  if (b == 0xF1) {
    // Type 0 opens a deleted stretch, type 2 an inserted one; each ends at
    // the mark one type higher with the same identifier.
    std::uint16_t id = Get16(unit.bytes + 2);
    window.Skip(unit.size);
    // Other mark types, and openings past kMaxDepth, are consumed alone, so the stretch's content
    // is read as ordinary units.
    if ((sub != 0 && sub != 2) || depth >= kMaxDepth) return kDone;
    return Walk(window, Until{Stop::kRevisionEnd, static_cast<std::uint8_t>(sub + 1), id}, sub == 0,
                depth + 1);
  }
  sink_->Function(unit, next_);
  window.Skip(unit.size);
  return kDone;
}

// Packet 0 is read as 1, and a packet already open is skipped, so packets that refer to themselves
// end instead of looping. The memory window is based at the stream's file offset, so units keep
// document positions; saving and restoring the Global state keeps a packet's Global On from
// reaching the surrounding text.
int WpReader::Packet(std::uint32_t number, int depth) {
  if (file_ == nullptr || header_ == nullptr || depth >= kMaxDepth) return kDone;
  if (number == 0) number = 1;
  if (openPackets_.count(number) != 0) return kDone;  // a packet that holds itself
  PacketData packet;
  std::uint16_t status = ZEV_NO_ERROR;
  if (!ReadPacket(*file_, *header_, number, &packet, &status)) return status;
  ByteWindow window(packet.bytes.data() + packet.streamBegin, packet.streamEnd - packet.streamBegin,
                    packet.fileOffset + packet.streamBegin);
  bool wasInPacket = inPacket_;
  int globalDepth = globalDepth_;
  inPacket_ = true;
  globalDepth_ = 0;
  openPackets_.insert(number);
  int rc = Walk(window, Until{}, false, depth);
  openPackets_.erase(number);
  inPacket_ = wasInPacket;
  globalDepth_ = globalDepth;
  return rc;
}

}  // namespace zev::wp
