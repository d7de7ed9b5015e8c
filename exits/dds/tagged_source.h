// The tags of the tagged DDS source: the record tag before each record, the
// field tag before each text and each positioned field, the blank-field tag
// inside a blank text, and the text end tag the export adds.
//
//   <RTMSR D00240800120002>      record: kind, rows, width, items, items shown apart
//   <RTMS SN00050020010000\n>    text field: kind, overlap flag, row, column, length, maximum
//   <RTMS ON00050200100010>      positioned field without text (no line end inside)
//   <RTMSB NAME5201>X            in a blank text: record name, row, column, length, counter
//   </RTMS>                      after a text, on the way out
#pragma once

#include <string>
#include <string_view>

namespace zev::dds {

inline constexpr std::string_view kRecordTag = "<RTMSR ";
inline constexpr std::string_view kRecordTagEnd = "</RTMSR>";
inline constexpr std::string_view kFieldTag = "<RTMS ";
inline constexpr std::string_view kBlankFieldTag = "<RTMSB ";
inline constexpr std::string_view kTextEndTag = "</RTMS>";

// Offsets inside a record tag.
inline constexpr std::size_t kRecordKindAt = 7;
inline constexpr std::size_t kRecordRowsAt = 8;
inline constexpr std::size_t kRecordWidthAt = 12;
inline constexpr std::size_t kRecordItemsAt = 15;
inline constexpr std::size_t kRecordApartAt = 19;

// Offsets inside a field tag.
inline constexpr std::size_t kFieldKindAt = 6;
inline constexpr std::size_t kFieldFlagAt = 7;
inline constexpr std::size_t kFieldRowAt = 8;
inline constexpr std::size_t kFieldColumnAt = 12;
inline constexpr std::size_t kFieldLengthAt = 15;
inline constexpr std::size_t kFieldMaximumAt = 19;

// Longest record name a blank-field tag carries.
inline constexpr std::size_t kRecordNameLimit = 10;

struct RecordHeader {
  char kind = 'U';
  int rows = 0;
  int width = 80;
  int items = 0;
  int apart = 0;
};

struct FieldTag {
  char kind = ' ';
  char flag = 'N';
  int row = 0;
  int column = 0;
  int length = 0;
  int maximum = 0;
};

// The tags as written; values that do not fit their width are held at the
// largest that does (9999 rows, 999 columns).
std::string FormatRecordTag(const RecordHeader& header);
std::string FormatFieldTag(const FieldTag& field, bool withLineEnd);
std::string FormatBlankFieldTag(std::string_view recordName, int row, int column, int length,
                                int counter);

// Writes `value` into `width` digits at `at` of `text`, held at the largest
// value that fits.
void PutDigits(std::string* text, std::size_t at, std::size_t width, int value);

// The number in `width` digits at `at` of `tag`; -1 when they are not digits.
int TagNumber(std::string_view tag, std::size_t at, std::size_t width);

// A field tag read back from the start of `text`; false when `text` does not
// start with one.
bool ReadFieldTag(std::string_view text, FieldTag* field);

// A record tag read back from the start of `text`; false when `text` does
// not start with one. Fields that are not digits read as -1.
bool ReadRecordTag(std::string_view text, RecordHeader* header);

}  // namespace zev::dds
