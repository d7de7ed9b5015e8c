// Drawing a record: the framed screen of the items in place and, apart, the
// items that overlap others, each on rows of its own.
#include <deque>

#include "zev/ddssim/record_screen.h"
#include "zev/exits/host_length.h"

namespace zev::ddssim {
namespace {

using simulators::ColourMark;

// The host's text panel takes no longer stretch without a colour end.
constexpr std::size_t kColourStretch = 1500;

struct Cell {
  char c = ' ';
  int owner = -1;  // the item drawn here, -1 for none
};

// The screen text with the count of bytes since its last colour end.
struct ScreenText {
  std::string* text;
  std::size_t sinceEnd = 0;

  void Append(std::string_view part) {
    text->append(part);
    sinceEnd += part.size();
  }
  void End() {
    text->append(simulators::kColourEnd);
    sinceEnd = 0;
  }
  // Before a row or an item: a long stretch gets its colour end.
  void Break() {
    if (sinceEnd > kColourStretch) End();
  }
};

// The rows of a screen from row `first` on: rows are held while items may
// still be drawn on them and written in order once no later item can reach
// them, so that only the rows of one text are held at a time.
class Rows {
 public:
  Rows(ScreenText* out, int width, const std::vector<Item>& items, int first,
       const platform::LeadByteTable& lead)
      : out_(out), width_(width), items_(items), next_(first), lead_(lead) {}

  // Writes every row before `row`.
  void WriteBefore(int row) {
    while (next_ < row) WriteRow();
  }

  // Writes every row held and further rows through `row`.
  void WriteThrough(int row) {
    while (!held_.empty() || next_ <= row) WriteRow();
  }

  void Draw(int owner, bool quotes) {
    const Item& item = items_[static_cast<std::size_t>(owner)];
    long long pos = static_cast<long long>(item.row - next_) * width_ + (item.column - 1);
    const bool quoted = quotes && item.kind != 'O';
    if (quoted && item.column > 1) Put(pos - 1, '\'', -1);
    const std::string& text = item.text;
    bool inRun = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      if (c == exits::kShiftOut) inRun = true;
      if (c == exits::kShiftIn) inRun = false;
      if (inRun && lead_(c) && i + 1 < text.size()) {
        // A run that the edge cuts is closed on this row and opened again on
        // the next.
        if (width_ >= 4 && pos % width_ + 3 > width_) {
          Put(pos, static_cast<char>(exits::kShiftIn), owner);
          pos += width_ - pos % width_;
          Put(pos++, static_cast<char>(exits::kShiftOut), owner);
        }
        Put(pos++, text[i], owner);
        Put(pos++, text[++i], owner);
        continue;
      }
      Put(pos++, text[i], owner);
    }
    if (quoted) Put(pos, '\'', -1);
  }

 private:
  void Put(long long pos, char c, int owner) {
    if (pos < 0) return;
    std::size_t row = static_cast<std::size_t>(pos / width_);
    while (held_.size() <= row) held_.emplace_back(static_cast<std::size_t>(width_));
    held_[row][static_cast<std::size_t>(pos % width_)] = {c, owner};
  }

  void WriteRow() {
    std::vector<Cell> cells;
    if (!held_.empty()) {
      cells = std::move(held_.front());
      held_.pop_front();
    } else {
      cells.resize(static_cast<std::size_t>(width_));
    }
    out_->Break();
    std::string start;
    simulators::AppendRowStart(&start, next_++);
    out_->Append(start);
    int open = -1;
    for (const Cell& cell : cells) {
      if (cell.owner != open) {
        if (open >= 0) out_->End();
        if (cell.owner >= 0) {
          out_->Break();
          out_->Append(ColourTag(items_[static_cast<std::size_t>(cell.owner)].mark));
        }
        open = cell.owner;
      }
      out_->Append(std::string_view(&cell.c, 1));
    }
    // Every row closes its colour, so that a row of the report carries the
    // mark of what it shows.
    if (open >= 0) out_->End();
    out_->Append(" *\n");
  }

  ScreenText* out_;
  int width_;
  const std::vector<Item>& items_;
  int next_;  // number of the next row to write
  std::deque<std::vector<Cell>> held_;
  const platform::LeadByteTable& lead_;
};

}  // namespace

RecordScreens DrawRecord(const Record& record, bool quotes, const platform::LeadByteTable& lead) {
  RecordScreens screens;
  const int width = record.header.width > 0 ? record.header.width : 80;
  ScreenText main{&screens.main};
  simulators::AppendFrameTop(&screens.main, width);
  Rows rows(&main, width, record.main, 1, lead);
  for (std::size_t i = 0; i < record.main.size(); ++i) {
    rows.WriteBefore(record.main[i].row);
    rows.Draw(static_cast<int>(i), quotes);
  }
  rows.WriteThrough(record.header.rows);
  simulators::AppendFrameBottom(&screens.main, width);

  if (record.header.apart < 1) return screens;
  ScreenText second{&screens.second};
  simulators::AppendFrameTop(&screens.second, width);
  for (std::size_t i = 0; i < record.apart.size(); ++i) {
    Rows own(&second, width, record.apart, record.apart[i].row, lead);
    own.Draw(static_cast<int>(i), quotes);
    own.WriteThrough(record.apart[i].row);
  }
  return screens;
}

std::string RecordMarker(const Record& record) {
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, " %d %d %d ", record.number, record.header.width,
                record.header.rows);
  std::string name = record.name;
  if (name.size() < 10) name.resize(10, ' ');
  return "*@SPANEL: " + name + numbers;
}

}  // namespace zev::ddssim
