// The items of a record: their text, length and mark from the field tag and
// the text that follows it.
#include <algorithm>

#include "dds_text.h"
#include "zev/ddssim/record_screen.h"
#include "zev/exits/host_length.h"
#include "zev/platform/text_case.h"

namespace zev::ddssim {
namespace {

using simulators::ColourMark;

constexpr std::string_view kYuan = "&YUAN.";
constexpr std::string_view kHeadingSeparator = "<COL>";
constexpr std::string_view kHeadingJoin = " <> ";

// The first `maximum` bytes of a host form, without splitting a double-byte
// character and with a run that is cut closed by its shift-in byte.
std::string CutHostForm(const std::string& text, std::size_t maximum,
                        const platform::LeadByteTable& lead) {
  if (text.size() <= maximum) return text;
  std::string out;
  bool inRun = false;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t size = inRun && lead(c) && i + 1 < text.size() ? 2 : 1;
    bool runAfter = c == exits::kShiftOut ? true : c == exits::kShiftIn ? false : inRun;
    // Room for the character and, in a run, for the shift-in that closes it.
    if (out.size() + size + (runAfter ? 1 : 0) > maximum) break;
    out.append(text, i, size);
    inRun = runAfter;
    i += size;
  }
  if (inRun) out.push_back(static_cast<char>(exits::kShiftIn));
  return out;
}

// Column headings: up to three, each cut and padded to 20 columns, joined by
// " <> ". A heading longer than 20 or a fourth one makes the length exceed
// the maximum.
void HeadingText(std::string_view unit, Item* item) {
  std::vector<std::string_view> headings;
  for (std::size_t from = 0;;) {
    std::size_t at = platform::FindNoCase(unit, kHeadingSeparator, from);
    headings.push_back(unit.substr(from, at == std::string_view::npos ? at : at - from));
    if (at == std::string_view::npos) break;
    from = at + kHeadingSeparator.size();
  }
  bool tooLong = headings.size() > 3;
  std::string shown;
  for (std::size_t i = 0; i < headings.size() && i < 3; ++i) {
    std::string heading(headings[i].substr(0, kHeadingWidth));
    tooLong = tooLong || headings[i].size() > static_cast<std::size_t>(kHeadingWidth);
    heading.resize(kHeadingWidth, ' ');
    if (i > 0) shown.append(kHeadingJoin);
    shown += heading;
  }
  item->text = shown;
  item->length = static_cast<int>(shown.size());
  if (tooLong) item->length = std::max(item->length, item->maximum + 1);
}

}  // namespace

dds::RecordHeader ShownHeader(const dds::RecordHeader& header) {
  dds::RecordHeader shown = header;
  if (shown.width < 1) shown.width = 80;
  if (shown.rows < 0) shown.rows = 0;
  if (shown.apart < 0) shown.apart = 0;
  if (shown.kind == 'D' && shown.width == 80) shown.rows = std::max(shown.rows, 24);
  if (shown.kind == 'D' && shown.width == 132) shown.rows = std::max(shown.rows, 27);
  return shown;
}

void ShowYuanSigns(std::string* unit) {
  for (std::size_t at = platform::FindNoCase(*unit, kYuan); at != std::string::npos;
       at = platform::FindNoCase(*unit, kYuan, at + 1))
    unit->replace(at, kYuan.size(), "X");
}

Item MakeItem(const dds::FieldTag& tag, std::string_view text, bool nearCursor,
              const platform::LeadByteTable& lead) {
  Item item;
  item.kind = tag.kind;
  item.flag = tag.flag;
  item.row = std::max(tag.row, 1);
  item.column = std::max(tag.column, 1);
  item.maximum = std::max(tag.maximum, 0);
  std::string unit(text);
  dds::UnprotectBlanks(&unit, lead);
  if (item.kind == 'O') {
    item.text.assign(static_cast<std::size_t>(item.maximum), 'O');
    item.length = item.maximum;
  } else if (item.kind == 'C') {
    item.maximum += 8;  // the two " <> " between the headings
    HeadingText(unit, &item);
  } else {
    if (unit.starts_with(dds::kBlankFieldTag)) {
      std::size_t end = unit.find(">X");
      unit.erase(0, end == std::string::npos ? unit.size() : end + 2);
    }
    item.text = exits::WithShiftRuns(unit, lead);
    item.length = static_cast<int>(item.text.size());
    if (item.kind == 'H' && item.length < kHelpTitleWidth) {
      item.text.resize(kHelpTitleWidth, ' ');
      item.length = kHelpTitleWidth;
    }
  }
  if (item.length > item.maximum) {
    item.mark = ColourMark::Error;
    item.text = CutHostForm(item.text, static_cast<std::size_t>(item.maximum), lead);
  } else if (nearCursor) {
    item.mark = ColourMark::Cursor;
  } else if (item.flag == 'n' || item.flag == 'Y') {
    item.mark = ColourMark::Alternative;
  }
  return item;
}

void AddItem(Record* record, Item item) {
  std::vector<Item>& list = item.flag == 'Y' ? record->apart : record->main;
  auto at = std::upper_bound(list.begin(), list.end(), item, [](const Item& a, const Item& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  list.insert(at, std::move(item));
}

}  // namespace zev::ddssim
