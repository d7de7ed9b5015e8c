// The per-file loop of the record simulator: find each record tag, collect
// the record's items up to the next one, draw and write the record.
#include "zev/ddssim/simulate_records.h"

#include <algorithm>
#include <new>

#include "tagged_source.h"
#include "zev/ddssim/record_screen.h"

namespace zev::ddssim {
namespace {

// A unit counts as a record tag only when it begins with the tag; a tag later in the unit does not
// count.
bool IsRecordTag(std::string_view unit) {
  return unit.starts_with(dds::kRecordTag);
}

// True when `index` is the cursor's unit or a neighbour of it. For cursor 5 that means indices 4,
// 5 and 6.
bool Near(std::uint32_t index, std::uint32_t cursor) {
  return index + 1 >= cursor && index <= cursor + 1;
}

std::string Trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last + 1 - first));
}

// True only when every byte was written. A short write makes Run stop with `written` false.
bool Write(std::FILE* out, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

class RecordLoop {
 public:
  RecordLoop(std::FILE* in, const RecordOptions& options, const platform::LeadByteTable& lead)
      : units_(in, lead), options_(options), lead_(lead) {}

  RecordResult Run(std::FILE* out);

 private:
  bool Advance() {
    have_ = units_.Next(&unit_);
    if (have_) ShowYuanSigns(&unit_);
    return have_;
  }
  // Reads the items of the record up to the next record tag.
  void ReadItems(Record* record);

  SegmentUnits units_;
  const RecordOptions& options_;
  const platform::LeadByteTable& lead_;
  std::string unit_;
  bool have_ = false;
  // Set once in Run to the index of the file's first unit. Items within one unit of it are marked
  // as near the cursor.
  std::uint32_t cursor_ = 0;
};

void RecordLoop::ReadItems(Record* record) {
  have_ = CollectItems(
      record,
      [this](std::string* unit, std::uint32_t* index) {
        // CollectItems replaces the yuan signs itself, so this lambda only reads the unit and
        // reports its index.
        bool read = units_.Next(unit);
        *index = units_.Index();
        return read;
      },
      cursor_, &unit_, lead_);
}

RecordResult RecordLoop::Run(std::FILE* out) {
  RecordResult result;
  int number = 0;
  Advance();
  cursor_ = units_.Index();
  for (;;) {
    while (have_ && !IsRecordTag(unit_)) Advance();
    if (!have_) break;
    Record record;
    dds::ReadRecordTag(unit_, &record.header);
    record.header = ShownHeader(record.header);
    // Every record tag takes a number, including records the filter passes over, so each number
    // stays the record's position in the file.
    record.number = ++number;
    // A record tag right after the tag leaves the name empty. That tag stays in `unit_` and opens
    // the next record.
    if (Advance() && !IsRecordTag(unit_)) record.name = Trimmed(unit_);
    // The scan at the top of the loop skips an unwanted record's units up to the next record tag.
    if (options_.wanted && !options_.wanted(record.name)) continue;
    std::string text = RecordMarker(record) + "\n";
    if (record.header.items < 1) {
      text += kNoFields;
      // Only the name unit is passed over here; the rest of the record's units fall to that same
      // scan.
      if (have_ && !IsRecordTag(unit_)) Advance();
    } else {
      // A record tag where the name belongs begins the next record.
      if (!(have_ && IsRecordTag(unit_))) ReadItems(&record);
      RecordScreens screens = DrawRecord(record, options_.quotes, lead_);
      text += screens.main + "\n" + screens.second;
    }
    text += simulators::kPanelTrailer;
    // Each record goes out in a single write. A failure ends the run at once, and the count keeps
    // only the records already written.
    if (!Write(out, text)) {
      result.written = false;
      return result;
    }
    ++result.records;
    if (options_.recordWritten) options_.recordWritten();
  }
  // This message is also written when records exist but the filter passed none of them.
  if (result.records == 0 && !Write(out, std::string(kNoRecordFound) + "\n"))
    result.written = false;
  return result;
}

}  // namespace

bool CollectItems(Record* record, const NextUnit& next, std::uint32_t cursor, std::string* unit,
                  const platform::LeadByteTable& lead) {
  std::uint32_t index = 0;
  auto read = [&] {
    if (!next(unit, &index)) return false;
    ShowYuanSigns(unit);
    return true;
  };
  bool have = read();
  while (have && !IsRecordTag(*unit)) {
    dds::FieldTag tag;
    // An unreadable tag, or a tag flagged 'y', is passed over on its own, and the unit after it is
    // tried as a tag in turn.
    if (!dds::ReadFieldTag(*unit, &tag) || tag.flag == 'y') {
      have = read();
      continue;
    }
    // An output field has no text unit, so its own tag's index decides the cursor mark.
    if (tag.kind == 'O') {
      AddItem(record, MakeItem(tag, {}, Near(index, cursor), lead));
      have = read();
      continue;
    }
    // The text is the next unit; a record tag there leaves the field empty.
    have = read();
    // The field is added empty and without the cursor mark. The record tag stays in `*unit`, and
    // the true result tells the caller that it is there.
    if (!have || IsRecordTag(*unit)) {
      AddItem(record, MakeItem(tag, {}, false, lead));
      break;
    }
    // The host's mark of an empty segment.
    std::string_view text = *unit == ":NONE." ? std::string_view() : std::string_view(*unit);
    AddItem(record, MakeItem(tag, text, Near(index, cursor), lead));
    have = read();
  }
  return have;
}

RecordResult SimulateRecords(std::FILE* in, std::FILE* out, const RecordOptions& options,
                             const platform::LeadByteTable& lead) {
  RecordResult result;
  // Running out of memory anywhere in the loop, drawing included, leaves `result` at its defaults,
  // so `records` is 0. Only `complete` false and the console message report it.
  try {
    RecordLoop loop(in, options, lead);
    result = loop.Run(out);
  } catch (const std::bad_alloc&) {
    std::printf("\n %s\n", std::string(kOutOfMemory).c_str());
    result.complete = false;
  }
  // The stream's error state is checked as well, so an error from any earlier buffered write still
  // clears `written`.
  if (std::ferror(out) != 0) result.written = false;
  return result;
}

}  // namespace zev::ddssim
