/*
 * Renders a WordPerfect code stream held in memory, ended by a zero byte, as WP code text in a
 * string. WpReader reads the stream and passes its events to SkippingSink. That sink drops listed
 * colours, listed characters, segment markers, bookmarks and stretches of hidden codes. It
 * forwards everything else to a CodeTextWriter built for the given OEM code page.
 */
#include "wp_memory_render.h"

#include <limits>

#include "code_text_writer.h"
#include "wp_filters.h"

namespace zev::wp {
namespace {

class StringOutput : public TextOutput {
 public:
  explicit StringOutput(std::string* out) : out_(out) {}
  void Write(std::string_view bytes) override { out_->append(bytes); }

 private:
  std::string* out_;
};

// Passes on to the writer what is not left out.
class SkippingSink : public WpSink {
 public:
  SkippingSink(CodeTextWriter* writer, const std::uint8_t* colours, const std::uint8_t* characters)
      : writer_(writer), colours_(colours), characters_(characters) {}

  void Text(std::string_view characters, std::uint32_t first) override {
    if (!skipped_.open()) writer_->Text(characters, first);
  }
  void Character(WpCharacter c, const Unit& unit) override {
    if (skipped_.open()) {
      // Inside a stretch, each code is checked only for whether it closes the stretch.
      skipped_.Take(unit);
    } else if (!characters_.Contains(c)) {
      writer_->Character(c, unit);
    }
  }
  void Function(const Unit& unit, int next) override {
    if (skipped_.open()) {
      skipped_.Take(unit);
      return;
    }
    std::optional<std::size_t> colour = ColourBytes(unit);
    if (colour && colours_.Find(unit.bytes + *colour) >= 0) return;
    if (IsSegmentMarker(unit)) return;
    if (unit.code() == 0xD4 && unit.subgroup() == 0x25) return;  // "[Bookmark]"
    // A D4 42 opens a stretch only when the next character is '['. The stretch then runs through
    // the next code whose second byte is 0x43; a D4 44 likewise runs through 0x45.
    if (unit.code() == 0xD4 && unit.subgroup() == 0x42 && next == '[') {
      skipped_.Open(0x43);
      return;
    }
    if (unit.code() == 0xD4 && unit.subgroup() == 0x44) {
      skipped_.Open(0x45);
      return;
    }
    writer_->Function(unit, next);
  }
  void NoteBegin(const Unit& note, std::uint32_t last) override {
    if (!skipped_.open()) writer_->NoteBegin(note, last);
    // Whether the note's start was dropped is remembered, so its end is dropped with it and the
    // text stays balanced.
    noteSkipped_ = skipped_.open();
  }
  void NoteEnd(std::uint8_t subgroup) override {
    if (!noteSkipped_) writer_->NoteEnd(subgroup);
  }
  void HeaderBegin(const Unit& header) override {
    if (!skipped_.open()) writer_->HeaderBegin(header);
    headerSkipped_ = skipped_.open();
  }
  void HeaderEnd(std::uint8_t subgroup) override {
    if (!headerSkipped_) writer_->HeaderEnd(subgroup);
  }

 private:
  CodeTextWriter* writer_;
  ColourList colours_;
  CharacterList characters_;
  SkippedStretch skipped_;
  bool noteSkipped_ = false;
  bool headerSkipped_ = false;
};

}  // namespace

std::int32_t RenderCodes(const std::uint8_t* codes, int codePage, const std::uint8_t* colours,
                         const std::uint8_t* characters, std::string* out) {
  StringOutput output(out);
  CodeTextWriter writer(&output, CodePageTable::ForOemCodePage(codePage), false);
  SkippingSink sink(&writer, colours, characters);
  // The stream's length is not known: a zero byte ends it.
  ByteWindow window(codes, std::numeric_limits<std::size_t>::max(), 0);
  ReaderOptions options;
  options.zeroEnds = true;
  WpReader reader(&window, &sink, options);
  int rc = reader.Run();
  writer.Finish();
  // A full run is reported as kRenderedToEnd, and any other result passes through unchanged.
  return rc == kDone ? kRenderedToEnd : rc;
}

}  // namespace zev::wp
