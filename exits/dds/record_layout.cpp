/*
 * Works out where a record's items sit and how far their texts may grow, and reads WINDOW sizes.
 * RunOverlapPass turns each item's row and column into linear start and end positions and flags
 * items that overlap a later one. It then gives constants and DFT texts without a maximum the room
 * up to the next item or their last row's end. ReadWindow extracts a WINDOW keyword's height and
 * width, or the name of the record it refers to. WindowDirectory gives each pending record name
 * the result of the next WINDOW statement it reads.
 */
#include "record_layout.h"

#include <algorithm>
#include <cstdlib>

namespace zev::dds {

namespace {

// Non-printer items also clash when they touch with no free position between: q ending at 10
// clashes with s starting at 11, not with s starting at 12. Printer items clash only when they
// share a position.
bool Overlap(const Item& q, const Item& s, bool printer, int width) {
  if (!printer) return !(q.end + 1 < s.start || s.end < q.start - 1);
  if (q.end < s.start || s.end < q.start) return false;
  return !(s.start == q.end + 1 && width > 0 && s.start % width == 0);
}

bool TextKind(char kind) {
  return kind == 'D' || kind == 'S';
}

// Lets a text run to the end of its last row, stopping one position before the nearest later item.
// At width 80, row 1 column 2 length 10 gives start 1 and end 10: alone the limit is 79 and the
// maximum 10 + 69 = 79; with an item starting at 40 the limit is 38 and the maximum 38.
void SetMaximum(char recordKind, int width, const std::vector<Item>& items, Item* item) {
  const bool printer = recordKind == 'P';
  long long lastRow = 0;
  // A non-printer text longer than its row wraps, e.g. row 2, column 70, length 20 at width 80
  // gives last row 2 + 90 / 80 = 3; a printer text may only fill the rest of its row, with no
  // other item considered.
  if (item->column + item->length - 1 <= width)
    lastRow = item->row;
  else if (printer)
    item->maximum = width - item->column + 1;
  else
    lastRow = item->row + (item->length + item->column) / width;
  if (lastRow == 0) return;
  long long lastUsable = lastRow * width - 1;
  // On the last line of a 24x80 display, or on row 27, the last column stays free; a text already
  // past the width there gets only the columns before it.
  if (recordKind == 'D' && ((item->row == 24 && width == 80) || item->row == 27)) {
    if (item->column + item->length > width) {
      item->maximum = width - item->column;
      return;
    }
    --lastUsable;
  }
  // The nearest item behind it leaves one position free before it.
  long long limit = lastUsable + 1;
  long long nearest = -1;
  for (const Item& other : items)
    if (other.start > item->end + 1 && other.start <= limit &&
        (nearest < 0 || other.start < nearest))
      nearest = other.start;
  if (nearest >= 0) lastUsable = nearest - 2;
  long long maximum =
      item->end < lastUsable ? item->length + (lastUsable - item->end) : item->length;
  item->maximum = static_cast<int>(std::min<long long>(maximum, 9999));
}

}  // namespace

// The 1-based linear position of an item's last byte: row 1, column 2, length 10 at width 80 gives
// 11.
long long EndPosition(const Item& item, int width) {
  return item.column + item.length + static_cast<long long>(item.row - 1) * width - 1;
}

int RunOverlapPass(char recordKind, int width, std::vector<Item>* items) {
  std::vector<Item>& list = *items;
  if (width <= 0) width = 80;
  for (Item& item : list) {
    // Linear positions are 0-based: row 1 column 1 is 0.
    item.start = static_cast<long long>(item.row - 1) * width + item.column - 1;
    item.end = item.start + item.length - 1;
  }
  const bool printer = recordKind == 'P';
  bool helpGroupStarted = false;
  for (std::size_t qi = 0; qi < list.size(); ++qi) {
    Item& q = list[qi];
    // Only items still flagged 'N', and help titles whatever their flag, are compared with the
    // items after them.
    if (q.flag != 'N' && q.kind != 'H') continue;
    for (std::size_t si = qi + 1; si < list.size(); ++si) {
      Item& s = list[si];
      if (!Overlap(q, s, printer, width)) continue;
      bool inside = false;
      // An overlapped item still 'N' gets 'y' when both are output fields and it lies entirely
      // inside q, else 'Y'; behind a help title the first such item in the record gets 'n' and
      // every later one 'Y'. q becomes 'n' unless the overlap was containment.
      if (s.flag == 'N') {
        if (q.kind != 'H') {
          inside = q.kind == 'O' && s.kind == 'O' && s.start >= q.start && s.end <= q.end;
          s.flag = inside ? 'y' : 'Y';
        } else {
          s.flag = helpGroupStarted ? 'Y' : 'n';
          helpGroupStarted = true;
        }
      }
      if (!inside && q.flag == 'N') q.flag = 'n';
    }
    // A help title that is the record's last item keeps 'N'.
    if (q.kind == 'H' && qi + 1 == list.size()) q.flag = 'N';
  }
  // Only 'Y' items count as apart; maximums are set after all flags, from every item's start, and
  // a negative maximum becomes 0.
  int apart = 0;
  for (Item& item : list) {
    if (item.flag == 'Y') ++apart;
    if (TextKind(item.kind) && item.maximum <= 0) SetMaximum(recordKind, width, list, &item);
    item.maximum = std::max(item.maximum, 0);
  }
  return apart;
}

namespace {

bool IsWindowOption(std::string_view word) {
  return word == "*MSGLIN" || word == "*NOMSGLIN" || word == "*RSTCSR" || word == "*NORSTCSR";
}

// The whole word must be a decimal in 1..largest, else `largest` is used: with largest 22, 8 gives
// 8, while 30, 8A or an empty word give 22.
int Bounded(std::string_view word, int largest) {
  std::string digits(word);
  char* end = nullptr;
  long value = std::strtol(digits.c_str(), &end, 10);
  if (digits.empty() || *end != '\0' || value < 1 || value > largest) return largest;
  return static_cast<int>(value);
}

// Where the WINDOW keyword of a statement's keyword area starts; npos if none.
std::size_t FindWindow(std::string_view statement) {
  constexpr std::size_t kArea = 44;
  if (statement.size() <= kArea) return std::string_view::npos;
  std::size_t first = statement.find_first_not_of(' ', kArea);
  if (first != std::string_view::npos && statement.compare(first, 7, "WINDOW(") == 0) return first;
  std::size_t at = statement.find(" WINDOW(", kArea);
  return at == std::string_view::npos ? at : at + 1;
}

}  // namespace

// True whenever a WINDOW keyword is present, even when neither size nor reference could be read.
bool ReadWindow(std::string_view statement, WindowSize* size, std::string* reference) {
  *size = {};
  reference->clear();
  std::size_t at = FindWindow(statement);
  if (at == std::string_view::npos) return false;
  // Up to 79 bytes of the keyword area, cut at the closing parenthesis.
  std::string_view area = statement.substr(44, 79);
  std::size_t arguments = at - 44 + 7;
  if (arguments > area.size()) return true;  // the keyword runs past what is read
  area = area.substr(arguments);
  area = area.substr(0, area.find(')'));
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (pos < area.size()) {
    std::size_t next = area.find_first_of(" \n", pos);
    if (next == std::string_view::npos) next = area.size();
    if (next > pos) words.push_back(area.substr(pos, next - pos));
    pos = next + 1;
  }
  // The options that may follow the position arguments do not count.
  while (!words.empty() && IsWindowOption(words.back())) words.pop_back();
  // The size comes from the last two words once trailing options are dropped: WINDOW(2 10 8 40)
  // and WINDOW(*DFT 8 40 *NOMSGLIN) both give height 8 and width 40, WINDOW(WIN1) only names WIN1,
  // and other word counts give nothing.
  if (words.size() == 4 || (words.size() == 3 && words[0] == "*DFT")) {
    size->height = Bounded(words[words.size() - 2], 22);
    size->width = Bounded(words.back(), 74);
  } else if (words.size() == 1) {
    *reference = std::string(words[0]);
  }
  return true;
}

// A name becomes pending only if it has no size yet and is not pending already.
void WindowDirectory::RecordLine(std::string_view name) {
  if (sizes_.find(name) == sizes_.end() && pending_.find(name) == pending_.end())
    pending_.emplace(name);
}

void WindowDirectory::WindowLine(std::string_view line) {
  if (pending_.empty()) return;
  WindowSize size;
  std::string reference;
  if (!ReadWindow(line, &size, &reference)) return;
  // Every pending name gets the first WINDOW after it, even one with no size, and stops pending;
  // emplace keeps a size a name already has.
  for (const std::string& name : pending_) sizes_.emplace(name, size);
  pending_.clear();
}

WindowSize WindowDirectory::Find(std::string_view name) const {
  auto it = sizes_.find(name);
  return it == sizes_.end() ? WindowSize{} : it->second;
}

}  // namespace zev::dds
