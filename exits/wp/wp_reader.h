// Reading the text stream of a WordPerfect 6 document. The reader walks the
// stream unit by unit (characters, function codes, notes, headers, revision
// stretches and the packets that hold note and header texts) and hands each
// to a sink with its byte positions in the document; what becomes of it is
// the sink's business: the WP code text writer renders it, the filter of
// ZEVUNPREP2 copies it, a test records it.
#pragma once

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "wp_characters.h"
#include "wp_document.h"
#include "wp_host_file.h"
#include "wp_progress.h"

namespace zev::wp {

// One unit of the stream: its bytes as they stand and the offset of its
// first byte in the document file (0 for a stream held in memory).
struct Unit {
  const std::uint8_t* bytes = nullptr;
  std::uint32_t size = 0;
  std::uint32_t first = 0;
  std::uint32_t last() const { return first + size - 1; }
  std::uint8_t code() const { return bytes[0]; }
  std::uint8_t subgroup() const { return size > 1 ? bytes[1] : 0; }
  std::string_view view() const {
    return {reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)};
  }
};

class WpSink {
 public:
  virtual ~WpSink() = default;
  // Characters 0x21-0x7E, the first at `first`.
  virtual void Text(std::string_view characters, std::uint32_t first) = 0;
  // An extended character (F0 code) or a byte 0x00-0x20 standing for one.
  virtual void Character(WpCharacter character, const Unit& unit) = 0;
  // Any other code; `next` is the byte after it, or -1 at the end.
  virtual void Function(const Unit& unit, int next) = 0;
  // A footnote or endnote from its code to the last byte of its end code;
  // its text from its packet comes between NoteBegin and NoteEnd.
  virtual void NoteBegin(const Unit& note, std::uint32_t last) = 0;
  virtual void NoteEnd(std::uint8_t subgroup) = 0;
  // A header, footer or watermark; its text between HeaderBegin and HeaderEnd.
  virtual void HeaderBegin(const Unit& header) = 0;
  virtual void HeaderEnd(std::uint8_t subgroup) = 0;
};

// The length of the unit that starts at `p`, with `available` bytes there;
// 0 when it is no whole, well-formed unit (a run of characters counts one).
std::size_t UnitSize(const std::uint8_t* p, std::size_t available);

// A stretch of the document's bytes: read from the file through a buffer, or
// held in memory.
class ByteWindow {
 public:
  // The file's bytes from `begin` up to `end`.
  ByteWindow(HostFile* file, std::uint32_t begin, std::uint32_t end);
  // Bytes in memory standing at `base` in the document; `size` may be
  // unknown (SIZE_MAX) for a stream that ends with a zero byte.
  ByteWindow(const std::uint8_t* data, std::size_t size, std::uint32_t base);

  // Makes `n` bytes from the cursor available together; false when fewer
  // are left or a read failed (status()).
  bool Ensure(std::size_t n);
  const std::uint8_t* data() const { return data_ + pos_; }
  std::size_t available() const { return fill_ - pos_; }
  void Skip(std::size_t n) { pos_ += n; }
  std::uint32_t offset() const { return base_ + static_cast<std::uint32_t>(pos_); }
  std::uint16_t status() const { return status_; }
  std::uint32_t end() const { return end_; }

 private:
  HostFile* file_ = nullptr;
  std::vector<std::uint8_t> buffer_;
  const std::uint8_t* data_ = nullptr;
  std::size_t pos_ = 0;
  std::size_t fill_ = 0;
  std::uint32_t base_ = 0;  // document offset of data_[0]
  std::uint32_t end_ = 0;
  std::uint16_t status_ = ZEV_NO_ERROR;
};

struct ReaderOptions {
  // Notes, headers and revision stretches as structures (the import); false
  // hands on every unit as it stands (the filter of ZEVUNPREP2).
  bool structured = true;
  // A zero byte ends the stream (a stream in memory).
  bool zeroEnds = false;
};

class WpReader {
 public:
  // `file` and `header` give the packets; both may be null (no packets).
  WpReader(ByteWindow* window, WpSink* sink, ReaderOptions options, HostFile* file = nullptr,
           const DocumentHeader* header = nullptr, Progress* progress = nullptr);

  // Reads the stream to its end: kDone, kBadCode, kCancelled or a file error.
  int Run();

 private:
  enum class Stop { kNone, kNoteEnd, kRevisionEnd };
  struct Until {
    Stop stop = Stop::kNone;
    std::uint8_t subgroup = 0;
    std::uint16_t id = 0;
  };

  // Reads the next unit into unit_ (with the following byte in next_); 1 at
  // the end of the stream, 0, or an error.
  int Next(ByteWindow& window);
  // Whether the unit read ends the stretch; `inner` keeps the stretches of
  // the same kind opened inside it.
  bool IsEnd(const Until& until, std::vector<std::uint16_t>* inner) const;
  // Hands units on until `until` is met (or the stream ends); with `drop`
  // nothing is handed on.
  int Walk(ByteWindow& window, const Until& until, bool drop, int depth);
  int Handle(ByteWindow& window, int depth);
  int Packet(std::uint32_t number, int depth);
  bool Report(ByteWindow& window);

  ByteWindow* window_;
  WpSink* sink_;
  ReaderOptions options_;
  HostFile* file_;
  const DocumentHeader* header_;
  Progress* progress_;
  Unit unit_;
  int next_ = -1;
  int globalDepth_ = 0;  // inside "[Global On]" of a packet
  bool inPacket_ = false;
  std::set<std::uint32_t> openPackets_;
  std::uint32_t nextReport_ = 0;
};

}  // namespace zev::wp
