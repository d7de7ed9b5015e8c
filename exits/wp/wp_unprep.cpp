/*
 * Filters a WordPerfect document in place, removing or recolouring codes while keeping everything
 * else byte for byte. UnprepDocument reads the file, and FilterDocument copies all bytes before
 * the document offset unchanged. FilterDocument then rewrites each text packet within its own
 * bytes and appends the filtered main stream. FilterStream runs a flat WpReader into a FilterSink,
 * which decides unit by unit whether to copy, drop or rewrite. The sink holds one piece of state
 * across calls: a pending soft space, and a skipped stretch opened by a hidden tag.
 */
#include "wp_unprep.h"

#include <cstring>

#include "wp_export.h"
#include "wp_filters.h"
#include "wp_import.h"
#include "wp_reader.h"

namespace zev::wp {
namespace {

// Packets of texts (type 8) larger than this are not filtered.
constexpr std::uint32_t kMaxFilteredPacket = 65280;

class FilterSink : public WpSink {
 public:
  // In replacement mode `second` holds replacement colours rather than extended characters, so it
  // is not read as a character list.
  FilterSink(const UnprepOptions& options, std::string* out)
      : options_(options),
        colours_(options.colours),
        characters_(options.replace ? nullptr : options.second),
        out_(out) {}

  // A soft space still pending when the stream ends is written only here, so callers must call
  // this after the reader finishes.
  void Finish() { FlushSoftSpace(); }

  void Text(std::string_view characters, std::uint32_t) override {
    if (skipped_.open()) return;
    FlushSoftSpace();
    out_->append(characters);
  }

  void Character(WpCharacter c, const Unit& unit) override {
    if (skipped_.open()) {
      skipped_.Take(unit);
      return;
    }
    // A removed character also takes the held-back 0x80 before it, because that unit was never
    // written.
    if (characters_.Contains(c)) {
      softSpace_ = false;  // the blank before it goes with it
      return;
    }
    FlushSoftSpace();
    out_->append(unit.view());
  }

  void Function(const Unit& unit, int next) override {
    if (skipped_.open()) {
      skipped_.Take(unit);
      return;
    }
    // A one-byte 0x80 unit is held back rather than written at once, so that a removed character
    // directly after it can drop it.
    if (unit.code() == 0x80 && unit.size == 1) {
      FlushSoftSpace();
      softSpace_ = true;
      return;
    }
    FlushSoftSpace();
    std::optional<std::size_t> colour = ColourBytes(unit);
    if (options_.replace) {
      // Only units that carry colour bytes are looked up, and a colour missing from the list
      // leaves the unit as it is.
      int index = colour ? colours_.Find(unit.bytes + *colour) : -1;
      if (index < 0) {
        out_->append(unit.view());
        return;
      }
      std::string code(unit.view());
      // The three colour bytes are swapped for the entry at the same index of the replacement
      // list; with no list, the unit is copied unchanged.
      if (options_.second != nullptr)
        std::memcpy(code.data() + *colour, ColourList(options_.second).At(index), 3);
      out_->append(code);
      return;
    }
    if (colour && colours_.Find(unit.bytes + *colour) >= 0) return;
    if (IsSegmentMarker(unit)) return;
    // This opens skipped_ with 0x43. While it stays open, Text drops its characters, and Character
    // and Function hand their units to skipped_ instead of the output.
    if (options_.removeHidden && unit.code() == 0xD4 && unit.subgroup() == 0x42 && next == '[') {
      skipped_.Open(0x43);
      return;
    }
    out_->append(unit.view());
  }

  // The filter reads the stream flat: notes and headers come as codes.
  void NoteBegin(const Unit&, std::uint32_t) override {}
  void NoteEnd(std::uint8_t) override {}
  void HeaderBegin(const Unit&) override {}
  void HeaderEnd(std::uint8_t) override {}

 private:
  void FlushSoftSpace() {
    if (softSpace_) out_->push_back(static_cast<char>(0x80));
    softSpace_ = false;
  }

  const UnprepOptions& options_;
  ColourList colours_;
  CharacterList characters_;
  std::string* out_;
  SkippedStretch skipped_;
  bool softSpace_ = false;
};

}  // namespace

int FilterStream(ByteWindow* window, const UnprepOptions& options, std::string* out,
                 Progress* progress) {
  FilterSink sink(options, out);
  ReaderOptions flat;
  flat.structured = false;
  WpReader reader(window, &sink, flat, nullptr, nullptr, progress);
  int rc = reader.Run();
  sink.Finish();
  return rc;
}

int FilterDocument(const std::vector<std::uint8_t>& document, const DocumentHeader& header,
                   const UnprepOptions& options, Progress* progress, std::string* out) {
  // The header and packets are copied first so that the filtered packets below can be written over
  // their own offsets.
  out->assign(reinterpret_cast<const char*>(document.data()), header.documentOffset);
  // Text packets keep their size and place: what the filter takes out is
  // made up with zeros at the end of the stream, which then runs to the end
  // of the packet.
  for (std::uint32_t n = 1; n <= header.packets.size(); ++n) {
    const IndexEntry& entry = header.packets[n - 1];
    if (entry.type() != 8 || entry.size() == 0) continue;
    // One oversized text packet fails the whole document, and no partial output is kept.
    if (entry.size() >= kMaxFilteredPacket) return ZEV_ERROR_FILE_TOO_LARGE;
    PacketData packet;
    packet.bytes.assign(document.begin() + entry.offset(),
                        document.begin() + entry.offset() + entry.size());
    // A packet whose stream cannot be located keeps its copied bytes.
    if (!LocateStream(&packet)) continue;
    ByteWindow window(packet.bytes.data() + packet.streamBegin,
                      packet.streamEnd - packet.streamBegin, entry.offset() + packet.streamBegin);
    std::string stream;
    if (int rc = FilterStream(&window, options, &stream, nullptr); rc != kDone) return rc;
    // For example, a packet of 100 bytes whose stream begins at 20 has room for 80 bytes. A
    // 70-byte filtered stream is then padded with 10 zeros, and 80 is stored at byte 6 of the
    // packet.
    std::uint32_t room = entry.size() - packet.streamBegin;
    stream.resize(room, '\0');
    std::memcpy(out->data() + entry.offset() + packet.streamBegin, stream.data(), room);
    Put32(reinterpret_cast<std::uint8_t*>(out->data()) + entry.offset() + 6, room);
  }
  std::string body;
  ByteWindow window(document.data() + header.documentOffset,
                    document.size() - header.documentOffset, header.documentOffset);
  if (int rc = FilterStream(&window, options, &body, progress); rc != kDone) return rc;
  *out += body;
  // With a 24-byte header, the total output size is written at byte 20, because removal can
  // shorten the main stream.
  if (header.headerSize == 24)
    Put32(reinterpret_cast<std::uint8_t*>(out->data()) + 20,
          static_cast<std::uint32_t>(out->size()));
  return kDone;
}

int UnprepDocument(const std::string& path, const UnprepOptions& options, ZEVHWND progressWindow) {
  SourceDocument document;
  int rc = ReadSourceDocument(path, &document);
  std::string filtered;
  if (rc == kDone) {
    Progress progress(progressWindow, nullptr, document.header.fileSize);
    rc = FilterDocument(document.bytes, document.header, options, &progress, &filtered);
    if (rc == kDone) progress.Send(100);
  }
  // The file is replaced only after filtering succeeds, so a failed filter never calls
  // ReplaceWith.
  if (rc == kDone) rc = ReplaceWith(path, filtered, "$$$");
  // An oversized packet gets its own message naming the path, and every other failure goes to
  // ShowDocumentFailure.
  if (rc == ZEV_ERROR_FILE_TOO_LARGE) {
    const char* inserts[] = {path.c_str(),
                             "a text packet of 65280 bytes or more cannot be filtered"};
    UtlError(1003, ZEV_STYLE_MESSAGE, 2, inserts, ZEV_KIND_ERROR);
  } else if (rc != kDone) {
    ShowDocumentFailure(rc, path);
  }
  return rc;
}

}  // namespace zev::wp
