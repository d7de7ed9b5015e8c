// The reader of the text stream, seen through a sink that records what it
// is handed: every unit with its positions, notes and headers with the texts
// of their packets, revision stretches, and the codes it refuses.
#include <gtest/gtest.h>

#include <cstdio>

#include "wp_documents.h"
#include "wp_reader.h"
#include "wp_test_support.h"

namespace {

using namespace std::string_literals;

using namespace zev::test::wp;
using zev::wp::Unit;
using zev::wp::WpCharacter;

// Recorder turns each sink callback into one string, in call order, so a test can compare
// everything the reader handed on as a single vector.
class Recorder : public zev::wp::WpSink {
 public:
  std::vector<std::string> events;

  // first is the stream position of the first character, counted from the start of the file.
  void Text(std::string_view characters, std::uint32_t first) override {
    Add("text " + std::string(characters) + " @" + std::to_string(first));
  }
  void Character(WpCharacter c, const Unit& unit) override {
    Add("char " + std::to_string(c.set) + "," + std::to_string(c.number) + " @" +
        std::to_string(unit.first));
  }
  // next is the byte after the unit, or -1 at the end of the stream: the soft space at 32 is
  // followed by 0xF0 (240) and the closing FE code by nothing.
  void Function(const Unit& unit, int next) override {
    char text[64];
    // The subgroup is printed only when the unit is longer than one byte, so single-byte functions
    // such as 80 show the code alone.
    std::snprintf(text, sizeof text, "code %02x%s @%u-%u next %d", unit.code(),
                  unit.size > 1 ? (" " + Hex(unit.subgroup())).c_str() : "", unit.first,
                  unit.last(), next);
    Add(text);
  }
  void NoteBegin(const Unit& note, std::uint32_t last) override {
    Add("note " + Hex(note.subgroup()) + " @" + std::to_string(note.first) + "-" +
        std::to_string(last));
  }
  void NoteEnd(std::uint8_t subgroup) override { Add("note end " + Hex(subgroup)); }
  void HeaderBegin(const Unit& header) override {
    Add("header " + Hex(header.subgroup()) + " @" + std::to_string(header.first));
  }
  void HeaderEnd(std::uint8_t subgroup) override { Add("header end " + Hex(subgroup)); }

 private:
  // Two lowercase hex digits plus the terminating NUL fit the four-byte buffer.
  static std::string Hex(std::uint8_t b) {
    char text[4];
    std::snprintf(text, sizeof text, "%02x", b);
    return text;
  }
  void Add(std::string event) { events.push_back(std::move(event)); }
};

struct Read {
  int code;
  std::vector<std::string> events;
};

// The header has to be read first, because the byte window spans from its documentOffset up to its
// fileSize; structured false asks for flat reading.
Read ReadDocument(const Document& document, bool structured = true) {
  WpFolder folder;
  std::string path = folder.Source("doc.wpd");
  zev::test::WriteFile(path, Build(document));
  zev::wp::HostFile file;
  EXPECT_EQ(file.OpenToRead(path), 0);
  zev::wp::DocumentHeader header;
  EXPECT_EQ(zev::wp::ReadDocumentHeader(file, &header), 0);
  zev::wp::ByteWindow window(&file, header.documentOffset, header.fileSize);
  Recorder recorder;
  zev::wp::ReaderOptions options;
  options.structured = structured;
  zev::wp::WpReader reader(&window, &recorder, options, &file, &header);
  int code = reader.Run();
  return {code, recorder.events};
}

// The text starts at 30 in a document without packets.
constexpr std::uint32_t kText = 30;

TEST(WpReader, HandsOnEveryUnitWithItsPositions) {
  Document d;
  d.body = "Ab" + kSoftSpace + Ext(38, 1) + std::string(1, '\x01') + Code(0xD2, 0x00, "xyz") +
           On(12) + "c" + Off(12) + "\xFE" + std::string(6, '\x01') + "\xFE";
  Read r = ReadDocument(d);
  EXPECT_EQ(r.code, 0);
  // Positions are absolute: "Ab" is at 30 and the soft space at 32, the extended character spans
  // 33 to 36, the byte 0x01 at 37 is a character, and the D2 code spans 38 to 50, 13 bytes.
  std::vector<std::string> expected = {
      "text Ab @30",
      "code 80 @32-32 next 240",
      "char 1,38 @33",
      "char 1,35 @37",  // the byte 0x01 stands for a character
      "code d2 00 @38-50 next 242",
      "code f2 0c @51-53 next 99",
      "text c @54",
      "code f3 0c @55-57 next 254",
      "code fe 01 @58-65 next -1",
  };
  EXPECT_EQ(r.events, expected);
}

TEST(WpReader, NotesAndHeadersBringTheTextsOfTheirPackets) {
  Document d;
  // The note's packet opens with the document's styles, which its text
  // leaves out.
  d.packets.push_back(TextPacket(Code(0xDD, 0x0A) + "Styles" + Code(0xDD, 0x0B) + "Note"));
  d.packets.push_back(TextPacket("Head"));
  std::string note = Footnote(1) + "dropped" + FootnoteEnd();
  d.body = "A" + note + Header(2, 2) + "B";
  Read r = ReadDocument(d);
  EXPECT_EQ(r.code, 0);
  std::uint32_t text = TextOffset(d);
  // The note starts right after "A", at text + 1, and its last byte is note.size() - 1 further on.
  std::uint32_t noteLast = text + 1 + static_cast<std::uint32_t>(note.size()) - 1;
  // With two packets the first packet's data begins at 16 + 3 * 14 = 58.
  std::uint32_t packet1 = 16 + 3 * 14;
  std::vector<std::string> expected = {
      "text A @" + std::to_string(text),
      "note 00 @" + std::to_string(text + 1) + "-" + std::to_string(noteLast),
      "text Note @" + std::to_string(packet1 + 10 + 10 + 6 + 10),
      "note end 00",
      "header 02 @" + std::to_string(noteLast + 1),
      "text Head @" + std::to_string(packet1 + d.packets[0].data.size() + 10),
      "header end 02",
      "text B @" + std::to_string(noteLast + 1 + Header(2, 2).size()),
  };
  EXPECT_EQ(r.events, expected);
}

TEST(WpReader, RevisionStretches) {
  // A deleted stretch (type 0) is left out up to its end mark, an inserted
  // one (type 2) is read; an end mark whose identifier differs from the
  // opening one still ends the stretch, as some writers count it up.
  std::string mark0 = "\xF1\x00\x7F\x02\xF1"s, mark1 = "\xF1\x01\x80\x02\xF1";
  std::string mark2 = "\xF1\x02\x05\x00\xF1"s, mark3 = "\xF1\x03\x05\x00\xF1"s;
  Document d;
  d.body =
      std::string("a") + mark0 + "gone" + kHardReturn + mark1 + "b" + mark2 + "new" + mark3 + "c";
  Read r = ReadDocument(d);
  EXPECT_EQ(r.code, 0);
  // The trace shows that the deleted stretch is consumed whole: "a" at 30, mark0 31-35, "gone"
  // 36-39, the hard return at 40, mark1 41-45, then "b" at 46, mark2 47-51, "new" 52-54, mark3
  // 55-59 and "c" at 60.
  std::vector<std::string> expected = {"text a @30", "text b @46", "text new @52", "text c @60"};
  EXPECT_EQ(r.events, expected);
}

// Without structure the reader does not open packets or skip revisions: the note arrives as a d7
// code and the revision mark as an f1 code.
TEST(WpReader, FlatReadingHandsOnNotesAndRevisionsAsCodes) {
  Document d;
  d.packets.push_back(TextPacket("Note"));
  d.body = Footnote(1) + FootnoteEnd() + "\xF1\x00\x01\x00\xF1"s;
  Read r = ReadDocument(d, false);
  EXPECT_EQ(r.code, 0);
  ASSERT_EQ(r.events.size(), 3u);
  EXPECT_EQ(r.events[0].substr(0, 8), "code d7 ");
  EXPECT_EQ(r.events[2].substr(0, 8), "code f1 ");
}

// The inner note refers to the packet being read, so the reader must not go into it again, or
// reading would never end; five events prove the packet is read once.
TEST(WpReader, APacketThatHoldsItselfIsReadOnce) {
  Document d;
  d.packets.push_back(TextPacket("x" + Footnote(1) + FootnoteEnd()));
  d.body = Footnote(1) + FootnoteEnd();
  Read r = ReadDocument(d);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.events.size(), 5u);  // note, x, inner note, its end, end
}

TEST(WpReader, RefusesCodesItCannotRead) {
  struct Case {
    const char* what;
    std::string body;
  };
  std::string bold = On(12);
  std::string shortCode = Code(0xD2, 0x00, "abc");
  std::string wrongLength = shortCode;
  wrongLength[wrongLength.size() - 3] = 9;
  std::string wrongGroup = shortCode;
  wrongGroup.back() = '\xD3';
  // Each body follows "ok", so the reader has valid text before the fault and must still return
  // 819.
  const Case cases[] = {
      {"byte FF", "ab\xFF"},
      {"attribute 18", On(18)},
      {"attribute 31 (taken modulo 32)", std::string{'\xF3', '\x3F', '\xF3'}},
      {"code cut off by the end", shortCode.substr(0, 8)},
      {"length fields that differ", wrongLength},
      {"code that ends with another group", wrongGroup},
      {"length below the smallest code", std::string("\xD2\x00\x03\x00", 4)},
      {"fixed-length code without its closing byte", "\xF0\x26\x01\x00"s},
  };
  for (const Case& c : cases) {
    Document d;
    d.body = "ok" + c.body;
    EXPECT_EQ(ReadDocument(d).code, 819) << c.what;
  }
}

}  // namespace
