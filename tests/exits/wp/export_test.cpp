// The export: a WP code text written back into a document against its
// source, as a table of texts and the bytes they give, the layout of the
// packets around a note that grew, and the texts the export refuses.
#include <gtest/gtest.h>

#include "wp_characters.h"
#include "wp_document.h"
#include "wp_documents.h"
#include "wp_export.h"
#include "wp_test_support.h"

namespace {

using namespace std::string_literals;

using namespace zev::test::wp;

std::uint32_t Get32(const std::string& s, std::size_t at) {
  return zev::wp::Get32(reinterpret_cast<const std::uint8_t*>(s.data()) + at);
}

// The text stream a code text gives against a source without packets.
std::string Body(const std::string& source, const std::string& text) {
  Document d;
  d.body = source;
  std::string doc = Build(d);
  ExportResult r = ExportText(doc, "[WPCDOCHEAD: 0,29]\n" + text);
  EXPECT_EQ(r.code, 0) << text;
  return r.document.size() >= 30 ? r.document.substr(30) : r.document;
}

TEST(WpExport, TextsAndTheBytesTheyGive) {
  struct Case {
    const char* what;
    std::string text;
    std::string bytes;
  };
  const Case cases[] = {
      {"paragraph", "[Para: 3]\nx", "\xCC\xCC\xCCx"},
      {"attribute pair, upper then lower case", "[BOLD]x[bold]", "\xF2\x0C\xF2x\xF3\x0C\xF3"},
      {"a translator's own brackets", "[see note]", "[see\x80note]"},
      {"a bracket that never closes", "[HRt x\ny", "[HRt\x80x\x80y"},
      {"a blank and a line end make one soft space", "a \nb",
       "a\x80"
       "b"},
      {"a line end is a soft space", "a\nb",
       "a\x80"
       "b"},
      {"a line end after a code is taken with it", "[HRt]\nb",
       "\xCC"
       "b"},
      {"also as CR LF", "[HRt]\r\nb",
       "\xCC"
       "b"},
      {"but not after an attribute", "[BOLD]\nb",
       "\xF2\x0C\xF2\x80"
       "b"},
      {"named single-byte codes", "[HPg]\n[DelHRt]\n[TableCell]", "\xC7\xB9\xC6"},
      {"an extended character", "[XChar:8,1]", "\xF0\x01\x08\xF0"},
      {"the escaped bracket", "[XChar:0,91]HRt]", "\xF0\x5B\x00\xF0HRt]"s},
      {"a code-page byte with a low byte", "\x80", "\x0D"},
      {"a code-page byte without one", "\xBD", "\xF0\x13\x04\xF0"},
      {"the no-break space and the soft hyphen",
       "a\xFF"
       "b\xF0"
       "c",
       "a\x81"
       "b\x82"
       "c"},
      {"a tab", "[Left Tab]", std::string("\xE0\x11\x0A\x00\x00\x00\x00\x0A\x00\xE0", 10)},
      {"hidden text", "[Hidden On]", std::string("\xD4\x42\x0A\x00\x01\x00\x00\x0A\x00\xD4", 10)},
      {"a colour", "[Color:aabbcc]",
       std::string("\xD4\x18\x0D\x00\x00\x03\x00\xAA\xBB\xCC\x0D\x00\xD4", 13)},
      {"hex", "[SpacingSet:d3010c0000020007080c00d3]",
       std::string("\xD3\x01\x0C\x00\x00\x02\x00\x07\x08\x0C\x00\xD3", 12)},
      {"a single function", "[SFUNC: 9e]", "\x9E"},
      {"a closing name writes nothing", "[/Footnote][FtN#1]", ""},
      {"control bytes are dropped",
       "a\tb\x1A"
       "c",
       "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(Body("", c.text), c.bytes) << c.what;
}

TEST(WpExport, CodesAreCopiedFromTheSourceByTheirPositions) {
  std::string margin = Code(0xD2, 0x00, "ab");  // at 31-42 after "x"
  std::string source = "x" + margin;
  EXPECT_EQ(Body(source, "[Lft Mar: 31,42]"), margin);
  EXPECT_EQ(Body(source, "[MFUNC (d2,00): 31,42]\ny"), margin + "y");
  // A range that no longer holds the code, or holds another, gives nothing;
  // a position text without its numbers is text.
  EXPECT_EQ(Body(source, "[Lft Mar: 31,41]"), "");
  EXPECT_EQ(Body(source, "[Rgt Mar: 30,30]"), "");
  EXPECT_EQ(Body(source, "[Lft Mar: 31,99999]"), "");
  EXPECT_EQ(Body(source, "[Lft Mar]"), "[Lft\x80Mar]");
}

TEST(WpExport, RefusesTextsItCannotWrite) {
  const char* texts[] = {
      "[WPCDOCHEAD: 0,29]\n[Ovrstk]",   "[WPCDOCHEAD: 0,29]\n[SFUNC 9e]",
      "[WPCDOCHEAD: 0,29]\n[XChar:1]",  "[WPCDOCHEAD: 0,29]\n[XChar:1,300]",
      "[WPCDOCHEAD: 0,29]\n[Color:12]", "[WPCDOCHEAD: 0,29]\n[Color:zzzzzz]",
      "text without its document head", "[WPCDOCHEAD: 0,28]\nhead of another document",
  };
  Document d;
  d.body = "x";
  std::string source = Build(d);
  for (const char* text : texts) {
    zev::test::BoxRecorder boxes;
    WpFolder folder;
    ExportResult r = ExportText(source, text, folder);
    EXPECT_EQ(r.code, 819) << text;
    // The file stays as it was, the user is told, and nothing is left over.
    EXPECT_EQ(r.document, text);
    ASSERT_EQ(boxes.boxes().size(), 1u) << text;
    EXPECT_NE(boxes.boxes()[0].text.find("cannot be read"), std::string::npos);
    EXPECT_EQ(folder.Names("TARGET"), std::vector<std::string>{"doc.wpd"}) << text;
  }
}

TEST(WpExport, ALongerNoteMovesThePacketsAfterIt) {
  Document d;
  d.extendedHeader = true;
  d.packets.push_back(TextPacket("Note"));
  d.packets.push_back(TextPacket("Header"));
  d.body = "A" + Footnote(1) + FootnoteEnd() + Header(0, 2) + "B";
  std::string source = Build(d);
  ImportResult imported = ImportBytes(source);
  ASSERT_EQ(imported.code, 0);
  std::string text = imported.text;
  std::size_t note = text.find("Note[/Footnote]");
  ASSERT_NE(note, std::string::npos) << text;
  text.replace(note, 4, "A much longer note");

  ExportResult exported = ExportText(source, text);
  ASSERT_EQ(exported.code, 0);
  const std::string& out = exported.document;
  std::uint32_t grown = 14;
  std::uint32_t index = 512, packet1 = index + 3 * 14;
  // Packet 1 grew in place, packet 2 and the text moved by as much; the
  // file size in the extended header is the new one.
  EXPECT_EQ(Get32(out, index + 14 + 6), d.packets[0].data.size() + grown);
  EXPECT_EQ(Get32(out, index + 14 + 10), packet1);
  EXPECT_EQ(Get32(out, index + 28 + 10), packet1 + d.packets[0].data.size() + grown);
  EXPECT_EQ(Get32(out, 4), TextOffset(d) + grown);
  EXPECT_EQ(Get32(out, 20), out.size());
  EXPECT_EQ(out.size(), source.size() + grown);
  EXPECT_EQ(out.substr(packet1 + 10, 18), "A\x80much\x80longer\x80note");
  EXPECT_EQ(Get32(out, packet1 + 6), 18u);  // the stream's length
  EXPECT_EQ(out.substr(Get32(out, 4)), source.substr(TextOffset(d)));
  // And the new document reads again, with the new note.
  EXPECT_NE(ImportBytes(out).text.find("A much longer note[/Footnote]"), std::string::npos);
}

TEST(WpExport, TheHeadOfANoteTextKeepsItsStyles) {
  Document d;
  std::string styles = Code(0xDD, 0x0A) + "s" + Code(0xDD, 0x0B);
  d.packets.push_back(TextPacket(styles + "Note"));
  d.body = Footnote(1) + FootnoteEnd();
  std::string source = Build(d);
  ImportResult imported = ImportBytes(source);
  std::string text = imported.text;
  text.replace(text.find("Note"), 4, "Neu");
  ExportResult exported = ExportText(source, text);
  ASSERT_EQ(exported.code, 0);
  std::uint32_t packet = 16 + 2 * 14;
  EXPECT_EQ(exported.document.substr(packet + 10, styles.size() + 3), styles + "Neu");
}

TEST(WpExport, UnchangedPacketsKeepTheirPlaces) {
  Document d;
  d.extendedHeader = true;
  d.packets.push_back(TextPacket("Header"));
  d.body = Header(0, 1) + "Text";
  std::string source = Build(d);
  EXPECT_EQ(RoundTrip(source), source);
}

TEST(WpExport, DoubleByteCharactersAsTheirTwoBytes) {
  // With a double-byte code page the export writes characters 0x21-0x7E
  // after 0x21, and two-byte characters as two bytes by the documented
  // conversion.
  Document d;
  std::string source = Build(d);
  zev::wp::SourceDocument document;
  document.bytes.assign(source.begin(), source.end());
  ASSERT_EQ(document.bytes.size(), 30u);
  document.header.documentOffset = 30;
  zev::wp::ExportOptions options;
  options.doubleByte = true;
  zev::wp::RebuiltDocument rebuilt;
  ASSERT_EQ(zev::wp::ParseCodeText("[WPCDOCHEAD: 0,29]\na\x88\x9F", document, options, &rebuilt),
            0);
  EXPECT_EQ(rebuilt.body, "!a\x32\x21");
}

}  // namespace
