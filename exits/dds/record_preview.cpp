/*
 * Previews the DDS record around the current segment and lists a document's records, reading the
 * host's segments through Read. ShowRecord walks back from the current segment to the nearest
 * record tag, then reads the record's header from that tag and its name from the next segment. It
 * then has the simulator collect the following item segments through a callback and draw them into
 * a text panel. AddRecordContents walks every segment forward once with a small state machine: a
 * record tag opens an entry, the next segment names it, and a later segment supplies its text. The
 * entry is added when the next record tag or the end arrives.
 */
#include "record_preview.h"

#include <cstdio>
#include <new>
#include <string>

#include "dds_text.h"
#include "tagged_source.h"
#include "zev/ddssim/record_screen.h"
#include "zev/exits/host_length.h"
#include "zev/exits/segment_read.h"
#include "zev/platform/message_box.h"

namespace zev::dds {
namespace {

using exits::SegmentRead;

constexpr std::size_t kSegmentLength = 4096;
// Bytes of translatable text kept for one contents entry; the entry line prints at most 114 of
// them.
constexpr std::size_t kTocText = 126;

// Returns the host's status (ZEV_API_OK on success) and puts the segment's number in `number`,
// with kSegmentLength as the length argument.
std::uint16_t Read(ZEVHDOC document, SegmentRead kind, std::uint16_t* number, std::string* text) {
  return exits::ReadHostSegment(document, kind, number, text, kSegmentLength);
}

bool IsRecordTag(const std::string& text) {
  return text.starts_with(kRecordTag);
}

// Line ends, tabs and carriage returns inside a segment show as blanks.
void Flatten(std::string* text) {
  for (char& c : *text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
}

// Cuts blanks, tabs and line ends from both sides; an empty or blank-only text gives "", and "  AB
// \n" gives "AB".
std::string Trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \r\n\t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \r\n\t") + 1 - first);
}

// Returns 1 always, so callers can return it as their own result; `second` may be null, and the
// texts array is ended by a null.
std::int32_t Show(ZEVHVIEW view, const std::string& title, const char* first, const char* second,
                  std::int32_t kind) {
  const char* texts[3] = {first, second, nullptr};
  ZEVTEXTPANEL(view, texts, kind, 15, title.c_str(), 3);
  return 1;
}

}  // namespace

std::int32_t ShowRecord(ZEVHDOC document, ZEVHVIEW view) {
  const bool quotes = ddssim::ReadQuoteSetting();
  std::uint16_t number = 0;
  std::string text;
  std::uint16_t code = Read(document, SegmentRead::Current, &number, &text);
  // Kept before the walk back below changes `number`: the renderer gets the segment where the user
  // stands.
  const std::uint16_t cursor = number;
  // Stops at the first segment at or before the current one that begins with a record tag; a
  // failed read before one is found ends in the "no record" message.
  while (code == ZEV_API_OK && !IsRecordTag(text))
    code = Read(document, SegmentRead::Previous, &number, &text);
  if (code != ZEV_API_OK)
    return Show(view, "DDS record: UNKNOWN", std::string(ddssim::kNoRecordFound).c_str(), nullptr,
                ZEV_PANEL_MESSAGE);

  ddssim::Record record;
  ReadRecordTag(text, &record.header);
  record.header = ddssim::ShownHeader(record.header);
  record.number = 1;
  std::string name;
  // The segment right after the record tag holds the record's name.
  const bool haveName = Read(document, SegmentRead::Next, &number, &name) == ZEV_API_OK;
  // A record tag where the name belongs begins the next record: this one is
  // drawn without items.
  const bool nextRecord = haveName && IsRecordTag(name);
  if (haveName && !nextRecord) record.name = Trimmed(name);
  const std::string title = "DDS record: " + record.name;
  // The item count comes from the record tag; with none, only a message is shown.
  if (record.header.items < 1)
    return Show(view, title, std::string(ddssim::kNoFields).c_str(), nullptr, ZEV_PANEL_MESSAGE);

  ddssim::RecordScreens screens;
  try {
    std::string unit;
    // Unless the name slot held the next record's tag, the items come one segment at a time from
    // the callback, flattened and numbered, until a read fails at the end of the document.
    if (!nextRecord)
      ddssim::CollectItems(
          &record,
          [&](std::string* next, std::uint32_t* index) {
            if (Read(document, SegmentRead::Next, &number, next) != ZEV_API_OK) return false;
            Flatten(next);
            *index = number;
            return true;
          },
          cursor, &unit);
    screens = ddssim::DrawRecord(record, quotes);
  } catch (const std::bad_alloc&) {
    platform::Box box;
    box.title = "Memory Allocation Error";
    box.text = ddssim::kOutOfMemory;
    box.icon = platform::BoxIcon::Error;
    box.systemModal = true;
    platform::ShowBox(box);
    return 0;
  }
  return Show(view, title, screens.main.c_str(), screens.second.c_str(), ZEV_PANEL_SIMULATED);
}

std::int32_t AddRecordContents(ZEVHDOC document, ZEVHTOC toc) {
  // Field roles: pending is a named entry not yet added; awaitingName follows a record tag;
  // awaitingText lasts until text is found; textNext marks the segment after a field tag of a text
  // kind.
  struct Entry {
    std::string name, text;
    std::uint16_t segment = 0;
    bool pending = false, awaitingName = false, awaitingText = false, textNext = false;
  } entry;
  std::int32_t count = 0;
  std::uint16_t number = 0;
  std::string text;
  for (;;) {
    // `end` is true at the end of the document or on any failed read; a pending entry is still
    // added below before leaving.
    const bool end = Read(document, SegmentRead::Next, &number, &text) != ZEV_API_OK;
    // An entry is added when the next record begins or the segments end, so a record whose text
    // never came is listed with empty text.
    if (entry.pending && (end || IsRecordTag(text))) {
      char line[160];
      // Name padded or cut to 10 bytes and text to at most 114, so the line stays within 127 bytes
      // plus the terminator.
      std::snprintf(line, sizeof line, "%-10.10s   %-1.114s", entry.name.c_str(),
                    entry.text.c_str());
      std::uint16_t segment = entry.segment;
      entry.pending = false;
      // The count rises before the add, so an add that fails and stops the walk is still counted.
      ++count;
      if (ZEVADDTOTOC(document, &segment, line, toc) != ZEV_API_OK) break;
    }
    if (end) break;
    FieldTag tag;
    if (IsRecordTag(text)) {
      // A record tag drops everything kept for the previous record.
      entry = Entry{};
      entry.awaitingName = true;
    } else if (entry.awaitingName) {
      entry.name = Trimmed(text);
      entry.pending = true;
      entry.segment = number;
      entry.awaitingName = false;
      entry.awaitingText = true;
    } else if (entry.awaitingText && !entry.textNext && ReadFieldTag(text, &tag)) {
      entry.textNext = tag.kind != ' ' && tag.kind != 'O';
    } else if (entry.textNext) {
      Flatten(&text);
      std::string shown = exits::WithShiftRuns(text, platform::AnsiLeadBytes());
      UnprotectBlanks(&shown, platform::AnsiLeadBytes());
      entry.text = shown.substr(0, kTocText);
      entry.segment = number;
      entry.awaitingText = false;
      entry.textNext = false;
    }
  }
  return count;
}

}  // namespace zev::dds
