// The DDS record renderer: the items of one record of the tagged DDS source
// and the screen they make, framed like every simulated screen. The batch
// simulator feeds it from a file, the DDS exit's preview from the host's
// segments.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tagged_source.h"
#include "zev/platform/code_page.h"
#include "zev/simulators/screen_frame.h"

namespace zev::ddssim {

// Kind H texts are shown at least this wide.
inline constexpr int kHelpTitleWidth = 55;
// Each of the three column headings of kind C.
inline constexpr int kHeadingWidth = 20;

struct Item {
  char kind = 'S';
  char flag = 'N';
  simulators::ColourMark mark = simulators::ColourMark::Normal;
  int row = 1;
  int column = 1;
  int length = 0;    // of the whole text, which may exceed the maximum
  int maximum = 0;   // what the field may show
  std::string text;  // as drawn: cut to the maximum
};

// One record: its header (rows raised for display screens), the items in
// place and the items shown apart, each ordered by row, then column.
struct Record {
  dds::RecordHeader header;
  std::string name;
  int number = 0;
  std::vector<Item> main;
  std::vector<Item> apart;
};

// The header as drawn: a display record of width 80 has at least 24 rows,
// one of width 132 at least 27; a width that is no number is 80.
dds::RecordHeader ShownHeader(const dds::RecordHeader& header);

// "&YUAN." in any letter case becomes "X" (the screen shows one column).
void ShowYuanSigns(std::string* unit);

// The item of a field tag and its text (unused for kind O), marked "E" when
// the text is longer than the maximum, else "O" for flags "n" and "Y" and
// "N" for the rest, or "A" (not over an error) when `nearCursor`.
Item MakeItem(const dds::FieldTag& tag, std::string_view text, bool nearCursor,
              const platform::LeadByteTable& lead = platform::AnsiLeadBytes());

// Where a record's units come from: the next unit (segment text) and its
// index (unit or segment number); false at the end.
using NextUnit = std::function<bool(std::string* unit, std::uint32_t* index)>;

// Reads the items of a record from the unit after its name up to the next
// record tag, which is left in `*unit` (true), or to the end (false). Items
// whose text unit (for output fields the field tag) lies within one of
// `cursor` are marked "A".
bool CollectItems(Record* record, const NextUnit& next, std::uint32_t cursor, std::string* unit,
                  const platform::LeadByteTable& lead = platform::AnsiLeadBytes());

// Puts an item in its list: after every item of a lower or the same row and
// column.
void AddItem(Record* record, Item item);

struct RecordScreens {
  std::string main;    // frame, rows and closing lines, without marker line
  std::string second;  // the items shown apart; empty without any
};

// Draws the record; `quotes` puts apostrophes around every text but output
// fields.
RecordScreens DrawRecord(const Record& record, bool quotes,
                         const platform::LeadByteTable& lead = platform::AnsiLeadBytes());

// The marker line that opens a record in a screen image file.
std::string RecordMarker(const Record& record);

// The quote setting of the control file "VORNXXXX.SIM" found along PATH:
// its first line that begins "DDSQUOTES" (comments begin ";") turns quotes on
// when it holds "YES". Off without the file.
bool ReadQuoteSetting();
// The same from an open settings file.
bool ReadQuoteSetting(std::FILE* settings);

inline constexpr std::string_view kNoRecordFound =
    "No DDS record could be found which contains the current Lexmoor segment.";
inline constexpr std::string_view kOutOfMemory = "Unable to allocate memory to simulate DDS panel";
inline constexpr std::string_view kNoFields =
    "This DDS record does not contain any fields to simulate.";

}  // namespace zev::ddssim
