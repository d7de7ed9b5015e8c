/*
 * Writes and reads the fixed-width tags that mark records and fields in the tagged source. A
 * record tag is kRecordTag, the kind, and rows, width, items and apart as 4, 3, 4 and 4 digits,
 * then '>'. A field tag is kFieldTag, kind and flag, then row, column, length and maximum as 4, 3,
 * 4 and 4 digits, with an optional line end before '>'. Numbers are zero-padded and clamped to
 * their width; reading them back gives -1 for any field that is not all digits.
 */
#include "tagged_source.h"

#include <algorithm>

namespace zev::dds {

namespace {

// For width 4 this gives 9999.
int Largest(std::size_t width) {
  int value = 1;
  for (std::size_t i = 0; i < width; ++i) value *= 10;
  return value - 1;
}

void AppendDigits(std::string* out, std::size_t width, int value) {
  std::size_t at = out->size();
  out->append(width, '0');
  PutDigits(out, at, width, value);
}

}  // namespace

void PutDigits(std::string* text, std::size_t at, std::size_t width, int value) {
  // Values are clamped into the field: with width 3, 42 is written "042", 1234 is written "999",
  // and -5 is written "000".
  value = std::clamp(value, 0, Largest(width));
  for (std::size_t i = width; i-- > 0;) {
    (*text)[at + i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

int TagNumber(std::string_view tag, std::size_t at, std::size_t width) {
  // -1 can never be a decoded value, so it marks a field that runs past the end or holds a
  // non-digit.
  if (at + width > tag.size()) return -1;
  int value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    char c = tag[at + i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string FormatRecordTag(const RecordHeader& header) {
  std::string tag(kRecordTag);
  tag += header.kind;
  AppendDigits(&tag, 4, header.rows);
  AppendDigits(&tag, 3, header.width);
  AppendDigits(&tag, 4, header.items);
  AppendDigits(&tag, 4, header.apart);
  tag += '>';
  return tag;
}

std::string FormatFieldTag(const FieldTag& field, bool withLineEnd) {
  std::string tag(kFieldTag);
  tag += field.kind;
  tag += field.flag;
  AppendDigits(&tag, 4, field.row);
  AppendDigits(&tag, 3, field.column);
  AppendDigits(&tag, 4, field.length);
  AppendDigits(&tag, 4, field.maximum);
  // The optional line end goes inside the tag, before its closing '>'.
  if (withLineEnd) tag += '\n';
  tag += '>';
  return tag;
}

std::string FormatBlankFieldTag(std::string_view recordName, int row, int column, int length,
                                int counter) {
  std::string tag(kBlankFieldTag);
  tag += recordName.substr(0, kRecordNameLimit);
  // The numbers are unpadded and run together: row 3, column 10, length 5 and counter 1 give
  // "31051". The ">X" end is what CleanTargetLine removes through.
  for (int value : {row, column, length, counter}) tag += std::to_string(value);
  tag += ">X";
  return tag;
}

bool ReadFieldTag(std::string_view text, FieldTag* field) {
  // The size check covers every fixed field up to the end of the maximum, so the reads below stay
  // inside `text`; the numbers may still be -1.
  if (!text.starts_with(kFieldTag) || text.size() < kFieldMaximumAt + 4) return false;
  field->kind = text[kFieldKindAt];
  field->flag = text[kFieldFlagAt];
  field->row = TagNumber(text, kFieldRowAt, 4);
  field->column = TagNumber(text, kFieldColumnAt, 3);
  field->length = TagNumber(text, kFieldLengthAt, 4);
  field->maximum = TagNumber(text, kFieldMaximumAt, 4);
  return true;
}

bool ReadRecordTag(std::string_view text, RecordHeader* header) {
  // As for field tags, the size check covers through the last number, the apart count.
  if (!text.starts_with(kRecordTag) || text.size() < kRecordApartAt + 4) return false;
  header->kind = text[kRecordKindAt];
  header->rows = TagNumber(text, kRecordRowsAt, 4);
  header->width = TagNumber(text, kRecordWidthAt, 3);
  header->items = TagNumber(text, kRecordItemsAt, 4);
  header->apart = TagNumber(text, kRecordApartAt, 4);
  return true;
}

}  // namespace zev::dds
