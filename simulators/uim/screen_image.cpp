/*
 * Turns a panel's screen lines into text images: a framed main screen, and a second framed part
 * for variant rows and rows past their area's limit. RowWriter writes each row padded to the
 * screen width between colour tags, followed by a running count and the source line number. One
 * CursorMark is shared through all calls and marks just one row. Display panels are padded with
 * blank rows so their bottom rows (command lines, keys, messages) end at the screen depth;
 * RowCountError then compares the rows written with that depth.
 */
#include "zev/uimsim/screen_image.h"

#include <map>
#include <set>

#include "display_text.h"

namespace zev::uimsim {
namespace {

using simulators::AppendFrameBottom;
using simulators::AppendFrameTop;
using simulators::AppendRowStart;
using simulators::ColourTag;
using simulators::IsMarkerLine;
using simulators::kColourEnd;

// Writes the numbered rows of one frame and counts them.
class RowWriter {
 public:
  RowWriter(std::string* out, int width, CursorMark* cursor, bool cursorOnNumbers)
      : out_(out), width_(width), cursor_(cursor), cursorOnNumbers_(cursorOnNumbers) {}

  void Write(int screenRow, std::string_view text, ColourMark mark, SourceRef ref) {
    // Whatever made it, a row longer than the screen does not fit on it.
    if (static_cast<int>(text.size()) > width_) mark = ColourMark::Error;
    const std::uint32_t at = cursorOnNumbers_ ? ref.line : ref.unit;
    // The cursor goes to the first row whose number is within one of the cursor unit: for unit 40,
    // rows from 39, 40 or 41 qualify. An Error mark still wins over it.
    if (cursor_ != nullptr && !cursor_->done && cursor_->unit > 0 && ref.unit > 0 && at > 0 &&
        (at + 1 >= cursor_->unit && at <= cursor_->unit + 1)) {
      cursor_->done = true;
      if (mark != ColourMark::Error) mark = ColourMark::Cursor;
    }
    ++count_;
    AppendRowStart(out_, screenRow);
    out_->append(ColourTag(mark));
    out_->append(text);
    if (static_cast<int>(text.size()) < width_)
      out_->append(static_cast<std::size_t>(width_) - text.size(), ' ');
    out_->append(kColourEnd);
    std::uint32_t number = ref.line;
    char tail[48];
    if (ref.unit == 0 || number == previous_)
      std::snprintf(tail, sizeof tail, " *%4d      \n", count_);
    else
      std::snprintf(tail, sizeof tail, " *%4d %5u\n", count_, number);
    out_->append(tail);
    previous_ = ref.unit == 0 ? 0 : number;
  }

  int count() const { return count_; }

 private:
  std::string* out_;
  int width_;
  CursorMark* cursor_;
  bool cursorOnNumbers_;
  int count_ = 0;
  std::uint32_t previous_ = 0;
};

}  // namespace

FramedPanel FramePanel(const std::vector<ScreenLine>& lines, const PanelInfo& info,
                       CursorMark* cursor, const FrameOptions& options) {
  FramedPanel framed;
  const int width = info.width;
  // A leading "*@S" line is kept apart and written above the frame.
  if (!lines.empty() && lines.front().text.compare(0, 3, "*@S") == 0)
    framed.marker = lines.front().text;

  // Areas whose last visible row is followed by more rows or by variants.
  std::set<int> continued;
  // The last row of each such area within its limit is later marked Alternative, to show that more
  // follows.
  for (const ScreenLine& line : lines)
    if (line.area != 0 && (line.beyondLimit() || line.variant > 1)) continued.insert(line.area);

  // Rows of the main screen; command lines, keys and messages go to the
  // bottom of a display screen.
  int kindFourRows = 0;
  // Counts the main-screen rows whose kind is Command or later in the enum; these are the rows
  // placed at the bottom.
  for (const ScreenLine& line : lines)
    if (line.onMainScreen() && !IsMarkerLine(line.text) &&
        static_cast<int>(line.kind) >= static_cast<int>(LineKind::Command))
      ++kindFourRows;

  std::vector<int> mainRowOf(lines.size(), 0);
  std::map<std::pair<int, int>, int> rowOfAreaRow;  // (area, row) -> screen row
  AppendFrameTop(&framed.main, width);
  RowWriter mainRows(&framed.main, width, cursor, options.cursorOnNumbers);
  int screenRow = 0;
  // Print and help panels are not padded.
  bool bottomPlaced = info.print || info.help;  // only display panels fill their screen
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ScreenLine& line = lines[i];
    if (!line.onMainScreen() || IsMarkerLine(line.text)) continue;
    if (!bottomPlaced && static_cast<int>(line.kind) >= static_cast<int>(LineKind::Command)) {
      bottomPlaced = true;
      // With depth 24, 18 rows written and 3 bottom rows, blank rows 19 to 21 are added so the
      // bottom rows fall on 22 to 24.
      while (screenRow + kindFourRows < info.depth)
        mainRows.Write(++screenRow, "", ColourMark::Normal, {});
    }
    ColourMark mark = line.mark;
    if (mark == ColourMark::Normal && line.limit > 0 && line.row == line.limit &&
        continued.count(line.area) != 0)
      mark = ColourMark::Alternative;
    mainRowOf[i] = ++screenRow;
    // Records where each area row was placed, so variants of that row in the second part get the
    // same number; emplace keeps the first placement.
    if (line.area != 0 && line.limit > 0)
      rowOfAreaRow.emplace(std::make_pair(line.area, line.row), screenRow);
    mainRows.Write(screenRow, line.text, mark, line.ref);
  }
  framed.mainRows = mainRows.count();
  AppendFrameBottom(&framed.main, width);

  // The second part: variants and rows beyond their area, numbered with the
  // rows they would occupy.
  std::string second;
  RowWriter secondRows(&second, width, cursor, options.cursorOnNumbers);
  int current = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ScreenLine& line = lines[i];
    if (IsMarkerLine(line.text)) continue;
    if (line.onMainScreen()) {
      // A following off-screen line is numbered from the row after this one.
      current = mainRowOf[i] + 1;
      continue;
    }
    auto known = rowOfAreaRow.find(std::make_pair(line.area, line.row));
    // A variant row takes its area row's number. Rows past the limit do not advance the count, so
    // they all share the row number after their area.
    if (!line.beyondLimit() && known != rowOfAreaRow.end()) current = known->second;
    ColourMark mark = line.mark == ColourMark::Normal ? ColourMark::Alternative : line.mark;
    secondRows.Write(current, line.text, mark, line.ref);
    if (!line.beyondLimit()) ++current;
  }
  // No rows means no second frame at all.
  if (secondRows.count() > 0) {
    AppendFrameTop(&framed.second, width);
    framed.second += second;
  }
  return framed;
}

std::string ScreenImageText(const FramedPanel& framed) {
  std::string out;
  // The 16 extra bytes allow for the newlines and part of the trailer.
  out.reserve(framed.marker.size() + framed.main.size() + framed.second.size() + 16);
  if (!framed.marker.empty()) {
    out += framed.marker;
    out.push_back('\n');
  }
  out += framed.main;
  out.push_back('\n');
  out += framed.second;
  out += simulators::kPanelTrailer;
  return out;
}

std::string RowCountError(const FramedPanel& framed, const PanelInfo& info) {
  // Print panels, help, panels stopped at an imbed and exact fits give no error. Otherwise 25 rows
  // on a depth of 24 gives "More than 24 rows.".
  if (info.print || info.help || info.imbedStopped || framed.mainRows == info.depth) return {};
  char text[64];
  std::snprintf(text, sizeof text, "**ERR**  %s than %d rows.\n",
                framed.mainRows > info.depth ? "More" : "Less", info.depth);
  return text;
}

}  // namespace zev::uimsim
