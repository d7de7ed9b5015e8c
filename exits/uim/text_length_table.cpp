/*
 * Maps a UIM tag name to the longest translation it accepts, by a binary search over a table
 * sorted by name. The comparison ignores letter case, so any spelling of a name finds its row.
 */
#include "text_length_table.h"

#include "uim_text.h"

namespace zev::uim {
namespace {

// One tag name and its limit in host bytes.
struct Row {
  std::string_view tag;
  int max;
};

// In ascending order of the names without regard to case: searched by halves.
constexpr Row kRows[] = {
    {"BOTINST", 255}, {"CMDLINE", 255},  {"COPYR", 76},    {"DATA", 55},     {"DATAC", 255},
    {"DATACOL", 320}, {"DATAGRP", 78},   {"DATAI", 255},   {"DATASLT", 255}, {"DATASLTC", 255},
    {"FIG", 79},      {"H1", 79},        {"H2", 79},       {"H3", 79},       {"H4", 79},
    {"HELP", 55},     {"INFO", 55},      {"ISCH", 72},     {"KEYI", 77},     {"LINES", 79},
    {"LIST", 55},     {"LISTACT", 76},   {"LISTCOL", 320}, {"LISTGRP", 78},  {"MBARC", 32},
    {"MENU", 55},     {"MENUGRP", 76},   {"MENUI", 70},    {"MI", 70},       {"MIGRP", 76},
    {"OPTLINE", 255}, {"PANEL", 55},     {"PDCACCEL", 4},  {"PDFLDC", 32},   {"PRTHEAD", 55},
    {"PRTPNL", 55},   {"PRTTRAIL", 106}, {"TI", 78},       {"TITLE", 47},    {"TOPINST", 255},
    {"XH1", 79},      {"XH2", 79},       {"XH3", 79},      {"XH4", 79},      {"XMP", 79},
};

// Bytes are compared upper-cased, and a name that is a prefix of another sorts first: "DATA"
// before "DATAC" before "DATACOL". The table must follow this order or the search misses rows.
int CompareNoCase(std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    char x = Upper(a[i]), y = Upper(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

// For "datac" the probes are LISTCOL, H1, DATACOL, COPYR and DATAC, which matches and gives 255.
std::optional<int> TextLengthLimit(std::string_view tagName) {
  std::size_t low = 0, high = std::size(kRows);
  while (low < high) {
    std::size_t mid = low + (high - low) / 2;
    int order = CompareNoCase(tagName, kRows[mid].tag);
    if (order == 0) return kRows[mid].max;
    if (order < 0)
      high = mid;
    else
      low = mid + 1;
  }
  // A name not in the table, such as "P", has no limit.
  return std::nullopt;
}

}  // namespace zev::uim
