// The DDS record renderer: items and their marks, the drawn screen, the
// per-file loop, and golden screen images of prepared sources of each kind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "test_support.h"
#include "zev/ddssim/record_screen.h"
#include "zev/ddssim/simulate_records.h"
#include "zev/exits/produced_file.h"

namespace zev::ddssim {
namespace {

using simulators::ColourMark;

// Prepared sources and golden images both live under the directory the build passes as
// ZEV_TEST_DATA_DIR; name may carry a subdirectory, as in "dds/display.tagged".
std::string DataPath(const std::string& name) {
  return std::string(ZEV_TEST_DATA_DIR) + "/" + name;
}

// A tagged source of the given segment texts, one segment each.
std::string Tagged(const std::vector<std::string>& units) {
  std::string text;
  int n = 0;
  // Segments are numbered from 1 in the order given, so {"a", "b"} becomes ":qfn n=1.a:eqfn.:qfn
  // n=2.b:eqfn.".
  for (const std::string& u : units) text += ":qfn n=" + std::to_string(++n) + "." + u + ":eqfn.";
  return text;
}

// Feeds the tagged text to SimulateRecords through an in-memory input stream and collects
// everything it writes into one string, so tests compare whole screen images without touching
// disk.
std::string Render(const std::string& tagged, RecordOptions options = {}) {
  // fmemopen takes a non-const buffer, but the "rb" mode only reads it, so the const_cast leaves
  // the string unchanged.
  std::FILE* in = fmemopen(const_cast<char*>(tagged.data()), tagged.size(), "rb");
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  SimulateRecords(in, out, options);
  std::fclose(in);
  // open_memstream updates buffer and size only on a flush or close, so out must be closed before
  // they are read.
  std::fclose(out);
  std::string image(buffer, size);
  // The memstream buffer is allocated by the stream and belongs to the caller once it is closed.
  std::free(buffer);
  return image;
}

// The screen row `row` of an image: what stands behind "%4d * ".
std::string Row(const std::string& image, int row) {
  // "\n%4d * " is eight characters plus the terminator for rows of up to four digits, so sixteen
  // bytes leave room.
  char start[16];
  // Row 3 gives the key "\n   3 * ", so only a row prefix at the start of a line can match.
  std::snprintf(start, sizeof start, "\n%4d * ", row);
  std::size_t at = image.find(start);
  // A missing row yields a marker that makes the comparison fail readably instead of reading past
  // the image.
  if (at == std::string::npos) return "<no row>";
  at += std::string_view(start).size();
  // When the row is the last line and no newline follows, the length is huge and substr stops at
  // the image's end.
  return image.substr(at, image.find('\n', at) - at);
}

// Sets only the five members these tests vary: kind, flag, row, column and maximum.
dds::FieldTag Tag(char kind, char flag, int row, int column, int maximum) {
  dds::FieldTag t;
  t.kind = kind;
  t.flag = flag;
  t.row = row;
  t.column = column;
  t.maximum = maximum;
  return t;
}

TEST(DdsItems, TextLengthAndMarkFollowTheKind) {
  struct Case {
    dds::FieldTag tag;
    std::string text;
    bool nearCursor;
    std::string shown;
    int length;
    ColourMark mark;
  } cases[] = {
      {Tag('S', 'N', 1, 2, 10), "Customer no.", false, "Customer n", 12, ColourMark::Error},
      {Tag('S', 'N', 1, 2, 20), "Order", false, "Order", 5, ColourMark::Normal},
      {Tag('S', 'n', 1, 2, 20), "Order", false, "Order", 5, ColourMark::Alternative},
      {Tag('S', 'Y', 1, 2, 20), "Order", true, "Order", 5, ColourMark::Cursor},
      {Tag('S', 'N', 1, 2, 3), "Order", true, "Ord", 5, ColourMark::Error},
      {Tag('O', 'N', 3, 10, 6), "ignored", false, "OOOOOO", 6, ColourMark::Normal},
      {Tag('H', 'Y', 1, 13, 55), "Help", false, "Help" + std::string(51, ' '), 55,
       ColourMark::Alternative},
      {Tag('S', 'N', 1, 2, 20), "\x16\x16Two\x16\x16", false, "  Two  ", 7, ColourMark::Normal},
      {Tag('S', 'N', 1, 2, 20), "<RTMSB REC1210031>X\x16\x16\x16", false, "   ", 3,
       ColourMark::Normal},
      {Tag('C', 'N', 2, 1, 60), "Customer<COL>number<col>", false,
       "Customer             <> number               <>                     ", 68,
       ColourMark::Normal},
      {Tag('C', 'N', 2, 1, 60), "Customer", false, "Customer            ", 20, ColourMark::Normal},
      {Tag('C', 'N', 2, 1, 60), "A heading of 25 columns.", false, "A heading of 25 colu", 69,
       ColourMark::Error},
      {Tag('C', 'N', 2, 1, 60), "A<COL>B<COL>C<COL>D", false,
       "A                    <> B                    <> C                   ", 69,
       ColourMark::Error},
  };
  // In the first case "Customer no." (12 characters) meets a maximum of 10: the text is cut to
  // "Customer n", length keeps the full 12, and the cut wins over every other mark as Error. The
  // same Error wins over Cursor in the fifth case. An 'O' field shows maximum 'O's whatever its
  // text, and column headings keep at most 20 columns per part, so "A heading of 25 columns."
  // shows its first 20.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Item item = MakeItem(c.tag, c.text, c.nearCursor);
    EXPECT_EQ(item.text, c.shown);
    EXPECT_EQ(item.length, c.length);
    // The marks are compared as characters so a failure prints the mark itself.
    EXPECT_EQ(static_cast<char>(item.mark), static_cast<char>(c.mark));
  }
}

TEST(DdsItems, DoubleByteRunsGetShiftBytesAndAreCutWhole) {
  // The lead bytes of code page 932 tell MakeItem which bytes begin a two-byte character.
  platform::LeadByteTable lead = platform::LeadBytesOf(932);
  // Two double-byte characters: host length 2 + 4 + 2 shift bytes.
  Item whole = MakeItem(Tag('S', 'N', 1, 1, 20), "A\x82\xa0\x82\xa2", false, lead);
  // The double-byte run is wrapped in the shift bytes 0x0e and 0x0f, which count in the length: 1
  // + 1 + 4 + 1 = 7.
  EXPECT_EQ(whole.text, "A\x0e\x82\xa0\x82\xa2\x0f");
  EXPECT_EQ(whole.length, 7);
  // With a maximum of 5, 'A', the shift-out, one two-byte character and the shift-in take all 5
  // columns. The second character would need 2 more, so it is dropped whole rather than split, and
  // the cut marks the item as Error.
  Item cut = MakeItem(Tag('S', 'N', 1, 1, 5), "A\x82\xa0\x82\xa2", false, lead);
  EXPECT_EQ(cut.text, "A\x0e\x82\xa0\x0f");
  EXPECT_EQ(cut.mark, ColourMark::Error);
}

TEST(DdsItems, YuanPlaceholderShowsAsOneColumn) {
  std::string unit = "Price &yuan.5 &YUAN.";
  // Each "&yuan." placeholder, in either case, becomes one column; the text after it, here "5",
  // stays.
  ShowYuanSigns(&unit);
  EXPECT_EQ(unit, "Price X5 X");
}

const std::string kDisplayRecord = "<RTMSR D001008000020000>";

TEST(DdsRecords, DisplayRecordOfWidth80HasAtLeast24Rows) {
  std::string image =
      Render(Tagged({"head", kDisplayRecord, "REC1", "</RTMSR> R REC1", "<RTMS SN001000200050010 >",
                     "Hello", "<RTMS ON000302000040004>", " "}));
  // The first line is the panel marker: the record name padded, the record's number 1, width 80
  // and depth 24.
  EXPECT_EQ(image.substr(0, image.find('\n')), "*@SPANEL: REC1       1 80 24 ");
  EXPECT_EQ(Row(image, 10), " Hello</COLOR>" + std::string(74, ' ') + " *");
  EXPECT_EQ(Row(image, 3).substr(0, 35), std::string(19, ' ') + "OOOO</COLOR>    ");
  // Rows are drawn down to row 24 even though the last field sits higher, and no row 25 follows.
  EXPECT_NE(image.find("\n  24 * "), std::string::npos);
  EXPECT_EQ(image.find("\n  25 * "), std::string::npos);
  // The screen closes with a frame of 80 asterisks, a blank line and the end marker.
  EXPECT_TRUE(image.ends_with(std::string(80, '*') + "\n\n*@EPANEL\n")) << image;
}

TEST(DdsRecords, ErrorsQuotesAndWrapping) {
  std::string units[] = {"<RTMSR P000213200030000>",
                         "PRT",
                         "</RTMSR>",
                         "<RTMS SN000100100120010 >",
                         "Twelve chars",
                         "<RTMS ON000103000050005>",
                         " ",
                         "<RTMS SN000112500200020 >",
                         "Runs past the edge"};
  RecordOptions quoted;
  quoted.quotes = true;
  // The segments are copied from the array into the vector that Tagged takes.
  std::string image = Render(Tagged({std::begin(units), std::end(units)}), quoted);
  std::string row1 = Row(image, 1);
  // The cut constant in the error colour, between apostrophes only where a
  // column is free before it; the output field without any.
  EXPECT_TRUE(row1.starts_with("<COLOR=12,15>Twelve cha</COLOR>'")) << row1;
  EXPECT_NE(row1.find(" OOOOO</COLOR> "), std::string::npos) << row1;
  // The last constant starts near column 80; with quotes on, its opening apostrophe stands on row
  // 1 and the text wraps onto row 2.
  EXPECT_NE(row1.find("'Runs pas</COLOR> *"), std::string::npos) << row1;
  EXPECT_TRUE(Row(image, 2).starts_with("t the edge</COLOR>' ")) << Row(image, 2);
}

TEST(DdsRecords, ItemsShownApartHaveRowsOfTheirOwn) {
  std::string image =
      Render(Tagged({"<RTMSR D000408000030002>", "OVL", "</RTMSR>", "<RTMS SN000200200050005 >",
                     "First", "<RTMS SY000200300060006 >", "Second", "<RTMS HY000101300550055 >",
                     "Help title", "<RTMS Oy000200200020002>", " "}));
  // The part for items shown apart begins after the main screen's closing frame with a ruler line,
  // so splitting there keeps rows of the same number apart.
  std::size_t second = image.find("*\n       ----+----1");
  ASSERT_NE(second, std::string::npos) << image;
  std::string main = image.substr(0, second), apart = image.substr(second);
  EXPECT_EQ(Row(main, 2).substr(0, 16), " First</COLOR>  ");
  // "Help title" and "Second" carry the flag 'Y' and appear only in the apart part; "First" with
  // 'N' stays on the main screen.
  EXPECT_EQ(Row(apart, 1).substr(0, 31), std::string(12, ' ') + "<COLOR=10,15>Help t");
  EXPECT_EQ(Row(apart, 2).substr(0, 24), "  <COLOR=10,15>Second</C");
  // After the row that holds "Second", no other row 2 follows in the apart part.
  EXPECT_EQ(apart.find("\n   2 * ", apart.find("Second")), std::string::npos);
}

TEST(DdsRecords, RecordsWithoutFieldsAndFilesWithoutRecords) {
  EXPECT_EQ(Render(Tagged({"<RTMSR D000108000000000>", "EMPTY", "</RTMSR>"})),
            "*@SPANEL: EMPTY      1 80 24 \n"
            "This DDS record does not contain any fields to simulate.\n*@EPANEL\n");
  // A file with no record at all gets only this sentence, with no panel markers around it.
  EXPECT_EQ(Render(Tagged({"no records here"})),
            "No DDS record could be found which contains the current Lexmoor segment.\n");
  // Every field flagged "y": the rows, but no items.
  std::string image = Render(
      Tagged({"<RTMSR D000208000010000>", "HIDDEN", "</RTMSR>", "<RTMS Oy000100100050005>", " "}));
  // A field flagged 'y' is not drawn, but its row still spans the full 80 columns, followed by the
  // frame edge.
  EXPECT_EQ(Row(image, 1), std::string(80, ' ') + " *");
  EXPECT_EQ(image.find("OOOOO"), std::string::npos);
}

// A record tag where the name belongs (a damaged source) begins the next
// record; the nameless record is drawn empty and the next one is not lost.
TEST(DdsRecords, RecordTagInPlaceOfTheNameBeginsTheNextRecord) {
  std::string image = Render(Tagged({"<RTMSR D000108000010000>", "<RTMSR D000108000010000>", "NEXT",
                                     "</RTMSR>", "<RTMS SN000100200050005>", "Hello"}));
  // The nameless record keeps a blank, padded name and number 1; the record after it is numbered
  // 2.
  EXPECT_TRUE(image.starts_with("*@SPANEL:            1 80 24 \n")) << image;
  EXPECT_NE(image.find("*@SPANEL: NEXT       2 80 24 \n"), std::string::npos) << image;
  // The row is looked up only after "NEXT", so a row 1 of the empty first record cannot match.
  EXPECT_EQ(Row(image.substr(image.find("NEXT")), 1),
            " Hello</COLOR>" + std::string(74, ' ') + " *");
}

// Memory running out ends the file, which is reported incomplete, instead
// of ending the program.
TEST(DdsRecords, OutOfMemoryEndsTheFileIncomplete) {
  std::string tagged = Tagged({"<RTMSR D000108000000000>", "ONE", "</RTMSR>"});
  // tagged is not const here, so its data() can go to fmemopen without a cast.
  std::FILE* in = fmemopen(tagged.data(), tagged.size(), "rb");
  // A temporary file takes the output because only the result flags are checked.
  std::FILE* out = std::tmpfile();
  RecordOptions options;
  // The callback throws after the first record has been written, so running out of memory happens
  // in the middle of the file loop.
  options.recordWritten = [] { throw std::bad_alloc(); };
  RecordResult result = SimulateRecords(in, out, options);
  std::fclose(in);
  std::fclose(out);
  EXPECT_FALSE(result.complete);
  // The record reached the output before the throw, so written stays true while complete is false.
  EXPECT_TRUE(result.written);
}

TEST(DdsRecords, FilterSkipsRecordsButCountsThem) {
  RecordOptions options;
  options.wanted = [](std::string_view name) { return name == "TWO"; };
  std::string image = Render(Tagged({"<RTMSR D000108000000000>", "ONE", "</RTMSR>",
                                     "<RTMSR D000108000000000>", "TWO", "</RTMSR>"}),
                             options);
  // ONE is skipped by the filter but still counted, so TWO keeps its place number 2.
  EXPECT_TRUE(image.starts_with("*@SPANEL: TWO        2 80 24 \n")) << image;
  EXPECT_EQ(image.find("ONE"), std::string::npos);
}

// The host's own segments: ":NONE." is an empty text, the items of the
// segments next to the cursor are marked, the next record tag is left.
TEST(DdsRecords, CollectItemsFromSegments) {
  std::vector<std::string> segments = {
      "<RTMS SN000100200050010 >", ":NONE.", "<RTMS SN000200200050010 >", "Texts",
      "<RTMS SN000300200050010 >", "Other",  "<RTMSR D000108000010000>"};
  std::size_t at = 0;
  Record record;
  std::string unit;
  // Each call hands over the next segment and its index, at + 10, so the segments are numbered 11
  // to 17. Their texts ":NONE.", "Texts" and "Other" get 12, 14 and 16.
  bool more = CollectItems(
      &record,
      [&](std::string* next, std::uint32_t* index) {
        if (at >= segments.size()) return false;
        *next = segments[at++];
        *index = static_cast<std::uint32_t>(at + 10);
        return true;
      },
      15, &unit);
  EXPECT_TRUE(more);
  // Collection stops at the record tag and returns true; the tag is left in unit for the next
  // record.
  EXPECT_EQ(unit, segments.back());
  ASSERT_EQ(record.main.size(), 3u);
  EXPECT_EQ(record.main[0].text, "");
  EXPECT_EQ(record.main[0].mark, ColourMark::Normal);
  EXPECT_EQ(record.main[1].mark, ColourMark::Cursor);  // segment 14
  EXPECT_EQ(record.main[2].mark, ColourMark::Cursor);  // segment 16
}

TEST(DdsSettings, QuotesOnlyFromTheFirstDdsQuotesLine) {
  struct Case {
    const char* text;
    bool quotes;
  } cases[] = {
      {"DDSQUOTES=YES\n", true},
      {"; DDSQUOTES=YES\nddsquotes = yes\n", true},
      {"DDSQUOTES=NO\nDDSQUOTES=YES\n", false},
      {"OTHER=YES\n", false},
      {"", false},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    std::FILE* f = fmemopen(text.data(), text.size() + 1, "rb");
    if (text.empty()) f = fmemopen(nullptr, 1, "w+b");
    // Only the first line naming DDSQUOTES decides, so "NO" followed by "YES" gives false. A line
    // starting with ';' is skipped, and the key and value match in any case, with blanks around
    // '='.
    EXPECT_EQ(ReadQuoteSetting(f), c.quotes) << c.text;
    std::fclose(f);
  }
}

TEST(DdsSettings, SettingsFileIsFoundAlongPath) {
  test::ScratchDir dir;
  test::WriteFile(dir / "VORNXXXX.SIM", ";quotes\nDDSQUOTES YES\n");
  {
    test::ScopedEnv path("PATH", ("/nonexistent:" + dir.path()).c_str());
    // The missing first directory on PATH is passed over, and VORNXXXX.SIM is found in the second;
    // "DDSQUOTES YES" counts without an '='.
    EXPECT_TRUE(ReadQuoteSetting());
  }
  test::ScopedEnv path("PATH", "/nonexistent");
  EXPECT_FALSE(ReadQuoteSetting());
}

// Screen images of the prepared sources of each kind of DDS file: display
// (constants, output fields, defaults, error messages, help titles, menu
// bars, choices, windows), printer and database (texts, column headings).
TEST(DdsGolden, PreparedSourcesOfEachKind) {
  for (const char* name : {"display", "printer", "database"}) {
    // Each kind of source is rendered twice, and the run with quotes compares against the golden
    // file with the "-quotes" suffix.
    for (bool quotes : {false, true}) {
      RecordOptions options;
      options.quotes = quotes;
      std::string image =
          Render(test::ReadFile(DataPath(std::string("dds/") + name + ".tagged")), options);
      std::string golden =
          DataPath(std::string("ddssim/") + name + (quotes ? "-quotes" : "") + ".scr");
      const char* update = std::getenv("ZEV_UPDATE_GOLDEN");
      // With ZEV_UPDATE_GOLDEN set to exactly "1", the images are written as the new golden files
      // and not compared.
      if (update != nullptr && std::string(update) == "1") {
        test::WriteFile(golden, image);
        continue;
      }
      EXPECT_EQ(image, test::ReadFile(golden)) << golden;
    }
  }
}

}  // namespace
}  // namespace zev::ddssim
