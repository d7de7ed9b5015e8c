/*
 * Previews the UIM panel around the current segment and builds a document's table of contents,
 * both from the host's segments. ShowPanel walks back from the current segment to the nearest
 * segment that opens a panel. It feeds the document's lines through the panel simulator from that
 * segment, frames the rendered rows with the cursor segment marked, and shows them in a text
 * panel. AddTableOfContents walks forward through every segment. It opens an entry at each panel
 * tag and adds it once the following segment has been seen. Both use the same panel start tags
 * through PanelStart.
 */
#include "panel_preview.h"

#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "segment_reader.h"
#include "uim_text.h"
#include "zev/platform/message_box.h"
#include "zev/platform/text_case.h"
#include "zev/uimsim/simulate.h"
#include "zev/uimsim/unit_reader.h"

namespace zev::uim {
namespace {

// Size limit passed to every ReadSegment call.
constexpr std::size_t kSegmentLength = 4096;
// Longest name or description kept for one table-of-contents entry; it also sizes the formatted
// entry line.
constexpr std::size_t kTocField = 127;

// Compared against upper-cased text, so tags written in small letters also open a panel.
constexpr std::string_view kPanelStarts[] = {":PANEL", ":HELP", ":PRTPNL", ":PRTHEAD"};

// The panel tag the (upper-cased) text starts with, or empty.
std::string_view PanelStart(std::string_view upper) {
  // substr clamps to the text, so a text shorter than the tag simply fails to match.
  for (std::string_view start : kPanelStarts)
    if (upper.substr(0, start.size()) == start) return start;
  return {};
}

// The segments as units; rows print segment numbers and the cursor is the
// current segment.
class SegmentUnits : public uimsim::UnitReader {
 public:
  SegmentUnits(SegmentLines& lines, std::uint32_t cursor)
      : UnitReader(lines, {}), cursor_(cursor) {}
  // Always the segment that was current when the preview began, so the simulator marks that
  // segment's rows.
  std::uint32_t CursorUnit() override { return cursor_; }

 private:
  std::uint32_t cursor_;
};

std::int32_t ShowText(ZEVHVIEW view, const std::string& title, const char* first,
                      const char* second, std::int32_t kind) {
  // The null entry ends the list, so a null `second` leaves only `first` shown.
  const char* texts[3] = {first, second, nullptr};
  ZEVTEXTPANEL(view, texts, kind, 15, title.c_str(), 3);
  return 1;
}

// The name of a table-of-contents entry: behind the first " NAME" skip
// blanks, "=", quotes and line ends, then up to a blank, period, quote or
// line end.
std::string TocName(const std::string& upper) {
  // Example: ":PANEL NAME='ABC01'." finds " NAME", skips "='" to 'A', stops at the closing quote
  // and gives "ABC01"; without " NAME" the name is empty.
  std::size_t at = upper.find(" NAME");
  if (at == std::string::npos) return {};
  at += 5;
  while (at < upper.size() && std::string_view(" =\"'\r\n").find(upper[at]) != std::string::npos)
    ++at;
  std::size_t end = upper.find_first_of(" .\"'\r\n", at);
  // With no terminator the name runs to the end of the text.
  std::string name = upper.substr(at, end == std::string::npos ? std::string::npos : end - at);
  if (name.size() > kTocField) name.resize(kTocField);
  return name;
}

}  // namespace

std::int32_t ShowPanel(ZEVHDOC document, ZEVHVIEW view, bool debug) {
  std::uint16_t number = 0;
  std::string text;
  bool found = false;
  std::uint16_t code =
      ReadSegment(document, SegmentRead::Current, &number, &text, true, kSegmentLength);
  // The starting segment number is kept before the walk back overwrites `number`.
  const std::uint16_t cursor = number;
  std::string_view start;
  // Walks back one segment at a time; any code other than ZEV_API_OK ends the walk with `found`
  // still false.
  while (code == ZEV_API_OK) {
    std::string upper = platform::AsciiUpper(text);
    start = PanelStart(upper);
    if (!start.empty()) {
      found = true;
      break;
    }
    code = ReadSegment(document, SegmentRead::Previous, &number, &text, true, kSegmentLength);
  }
  if (!found)
    return ShowText(view, "UIM panel: UNKNOWN",
                    "No UIM panel could be found which contains the current Lexmoor segment.",
                    nullptr, ZEV_PANEL_MESSAGE);

  const std::uint16_t panelSegment = number;
  std::string title;
  uimsim::FramedPanel framed;
  try {
    SegmentLines lines(document);
    SegmentUnits units(lines, cursor);
    uimsim::PanelSimulator simulator(units, nullptr);
    simulator.ReadDefinitions();
    // Definitions are read before the reader is positioned at the panel segment and rewound, so
    // rendering starts at the panel tag.
    units.SetStart(SegmentLines::Before(panelSegment), panelSegment - 1u);
    units.Rewind();
    std::string tag;
    // With no unit to read, the panel segment's own text, still in `text` from the walk, serves as
    // the tag.
    if (units.Next(&tag, true) == uimsim::UnitResult::End) tag = text;
    uimsim::SimulatedPanel panel = simulator.Render(tag, 1);
    const std::string& name = panel.info.name.empty() ? std::string("UNKNOWN") : panel.info.name;
    // ":PRTPNL" and ":PRTHEAD" both fall to the print-panel title.
    if (start == ":HELP")
      title = "UIM help: " + name;
    else if (start == ":PANEL")
      title = "UIM panel: " + name;
    else
      title = "UIM print panel: " + name;
    if (panel.lines.empty())
      return ShowText(view, title, "This UIM panel does not contain any text to simulate.", nullptr,
                      ZEV_PANEL_MESSAGE);
    uimsim::CursorMark mark{cursor, false};
    framed = uimsim::FramePanel(panel.lines, panel.info, &mark, {.cursorOnNumbers = true});
    // The row-count check applies only to ordinary panels, not to print or help panels.
    if (debug && !panel.info.print && !panel.info.help) {
      std::string error = uimsim::RowCountError(framed, panel.info);
      if (!error.empty()) std::fputs(error.c_str(), stdout);
    }
  } catch (const std::bad_alloc&) {
    platform::Box box;
    box.title = "Memory Allocation Error";
    box.text = std::string(uimsim::kOutOfMemoryText);
    box.icon = platform::BoxIcon::Error;
    box.systemModal = true;
    platform::ShowBox(box);
    return 0;
  }
  return ShowText(view, title, framed.main.c_str(),
                  framed.second.empty() ? nullptr : framed.second.c_str(), ZEV_PANEL_SIMULATED);
}

std::int32_t AddTableOfContents(ZEVHDOC document, ZEVHTOC toc) {
  // `pending` marks an opened entry not yet added; `awaitingText` stays set until the segment
  // after the panel tag has been looked at.
  struct Entry {
    std::string name;
    std::string text;
    std::uint16_t segment = 0;
    bool pending = false;
    bool awaitingText = false;
  } entry;
  std::int32_t count = 0;
  std::uint16_t number = 0;
  std::string text;
  for (;;) {
    const bool end = ReadSegment(document, SegmentRead::Next, &number, &text, false,
                                 kSegmentLength) != ZEV_API_OK;
    // An entry is added one iteration late. Example: segment 5 ":PANEL NAME=A." opens it, segment
    // 6 "Title" supplies the text and segment number 6, and it is added while segment 7 is read,
    // or at the end.
    if (entry.pending && (end || !entry.awaitingText)) {
      char line[kTocField + 34 + kTocField];
      // Name padded or cut to 32 bytes, then at most 90 bytes of text, which fits the buffer.
      std::snprintf(line, sizeof line, "%-32.32s %-1.90s", entry.name.c_str(), entry.text.c_str());
      std::uint16_t segment = entry.segment;
      entry.pending = false;
      ++count;
      // A failed add ends the whole walk.
      if (ZEVADDTOTOC(document, &segment, line, toc) != ZEV_API_OK) break;
    }
    if (end) break;
    // Text is upper-cased only while no entry is pending, so the line taken as a description keeps
    // its own case.
    if (!entry.pending) text = platform::AsciiUpper(text);
    if (!PanelStart(text).empty()) {
      entry = {TocName(text), {}, number, true, true};
    } else if (entry.awaitingText) {
      entry.awaitingText = false;
      // A tag or comment line after the panel tag gives no description; the entry keeps the panel
      // segment and empty text.
      if (text.rfind(":", 0) != 0 && text.rfind(".*", 0) != 0) {
        std::string first = text.substr(0, kTocField);
        // Cuts the description at its first line end; with none, find gives npos and min keeps the
        // whole text.
        first.resize(std::min(first.size(), first.find_first_of("\r\n")));
        entry.text = first;
        entry.segment = number;
      }
    }
  }
  return count;
}

}  // namespace zev::uim
