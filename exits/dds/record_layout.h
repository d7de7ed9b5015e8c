// Where the items of one record lie on its screen or page, and which of them
// overlap: the overlap pass run at the end of each record, and the window
// size a record may take from a WINDOW keyword.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zev::dds {

// One tagged item of a record (a text or a positioned field).
struct Item {
  char kind = ' ';
  char flag = 'N';
  int row = 1;
  int column = 1;
  int length = 0;
  int maximum = 0;
  std::size_t tagOffset = 0;  // where its field tag starts in the record's output
  long long start = 0;        // linear positions on a screen of the record's width
  long long end = 0;
};

// The linear end of an item: column + length + (row - 1) x width - 1.
long long EndPosition(const Item& item, int width);

// Flags the items that overlap another ("Y" shown apart, "n" first of its
// group, "y" an output field inside another), and computes the maximum
// length of constants and defaults that have none. The number of items
// flagged "Y".
int RunOverlapPass(char recordKind, int width, std::vector<Item>* items);

struct WindowSize {
  int height = 0;
  int width = 0;
  bool found() const { return height > 0; }
};

// A statement's WINDOW keyword. With a size (four position arguments, or
// "*DFT" and two) it goes to `size`; with one argument, the name of the
// record whose window is meant goes to `reference`. False when the
// statement has no WINDOW keyword.
bool ReadWindow(std::string_view statement, WindowSize* size, std::string* reference);

// Window sizes by record name: for each record, the first WINDOW keyword
// on or after its record line. Collected in one pass over the physical lines.
class WindowDirectory {
 public:
  void RecordLine(std::string_view name);
  void WindowLine(std::string_view line);
  WindowSize Find(std::string_view name) const;

 private:
  std::set<std::string, std::less<>> pending_;  // named since the last WINDOW line
  std::map<std::string, WindowSize, std::less<>> sizes_;
};

}  // namespace zev::dds
