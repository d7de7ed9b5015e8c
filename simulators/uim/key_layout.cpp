/*
 * Lays out the keys of a key area in a scratch buffer of screen-width lines, once for each
 * truth-table variant, then aligns the lines and emits them. PlaceKeys decides which keys one
 * variant shows and where they go. KeyLinesNeeded and EmitKeyVariants call it once per variant.
 * EmitKeyVariants passes the lines through AlignFunctionKeys or AlignListActions before adding
 * them to the panel's screen lines. The aligners only insert blanks in front of a key and cut the
 * line back to its width, so text moves right into trailing blanks.
 */
#include "key_layout.h"

#include <algorithm>
#include <unordered_map>

#include "display_text.h"
#include "panel_context.h"

namespace zev::uimsim {
namespace {

struct Placed {
  std::string name;
  long start = 0;  // position in the scratch area (line * width + column)
  long end = 0;    // behind the key
};

// "F3=Exit" gives "F3"; a text without '=' is its own name.
std::string_view KeyName(std::string_view text) {
  std::size_t equals = text.find('=');
  return equals == std::string_view::npos ? text : text.substr(0, equals);
}

// Columns where a key starts: at the start column, or behind three blanks.
std::vector<int> KeyStarts(const std::string& line, int startColumn) {
  // A non-blank after fewer than three blanks continues the key before it: in "F12=Go back",
  // "back" follows one blank and is not a start.
  std::vector<int> starts;
  for (int c = 0; c < static_cast<int>(line.size()); ++c) {
    if (line[static_cast<std::size_t>(c)] == ' ') continue;
    if (c == startColumn ||
        (c >= 3 && line.compare(static_cast<std::size_t>(c - 3), 3, "   ") == 0))
      starts.push_back(c);
  }
  return starts;
}

// One trailing blank is kept out of reach. Ten trailing blanks leave 9 columns to shift into; a
// line with no trailing blank gives -1, so no positive shift fits it.
int SpareBlanks(const std::string& line) {
  std::size_t last = line.find_last_not_of(' ');
  int trailing = static_cast<int>(last == std::string::npos ? line.size() : line.size() - last - 1);
  return trailing - 1;
}

// Truncating back to the old width drops only trailing blanks while count stays within
// SpareBlanks.
void InsertBlanks(std::string* line, int column, int count) {
  std::size_t width = line->size();
  line->insert(static_cast<std::size_t>(column), static_cast<std::size_t>(count), ' ');
  line->resize(width);
}

int NextStart(const std::vector<int>& starts, int from) {
  for (int s : starts)
    if (s >= from) return s;
  return -1;
}

// The last start in [from, before), or -1 when there is none.
int LastStartBefore(const std::vector<int>& starts, int from, int before) {
  int found = -1;
  for (int s : starts)
    if (s >= from && s < before) found = s;
  return found;
}

}  // namespace

KeyLines PlaceKeys(const PanelContext& context, const std::vector<KeyText>& keys, int row,
                   int width, int startColumn) {
  KeyLines out;
  // A width of at least 1 keeps the divisions and modulos below defined for a zero or negative
  // width.
  const long w = std::max(width, 1);
  std::string scratch;
  std::vector<Placed> placed;
  // The first placed key of each name: long key lists are not searched key
  // by key.
  std::unordered_map<std::string, std::size_t> firstOfName;
  long line = 0, column = startColumn;
  // The buffer grows in whole lines of blanks, so each substr of a line below has the full width.
  auto ensure = [&](long size) {
    if (static_cast<long>(scratch.size()) < size)
      scratch.resize(static_cast<std::size_t>((size + w - 1) / w * w), ' ');
  };
  for (const KeyText& key : keys) {
    const TruthTableEntry* entry = context.ConditionEntry(key.condition);
    if (!context.ConditionTrue(key.condition, row)) continue;
    if (key.text.find("F24") != std::string::npos) out.moreKeys = true;
    std::string_view name = KeyName(key.text);
    const long length = static_cast<long>(key.text.size());
    // Only keys without a truth-table entry replace an earlier key of the same name; keys governed
    // by a table may repeat.
    if (entry == nullptr) {
      auto found = firstOfName.find(std::string(name));
      if (found != firstOfName.end()) {
        const std::size_t earlier = found->second;
        if (length <= placed.back().end - placed[earlier].start) continue;
        long from = placed[earlier].start;
        // Everything from the earlier key on is wiped and placed again from its start, with the
        // longer key taking its place. firstOfName entries that point into the dropped tail go
        // too, so later keys are not matched against erased ones.
        std::fill(scratch.begin() + from, scratch.end(), ' ');
        for (std::size_t k = earlier; k < placed.size(); ++k) {
          auto first = firstOfName.find(placed[k].name);
          if (first != firstOfName.end() && first->second >= earlier) firstOfName.erase(first);
        }
        placed.erase(placed.begin() + static_cast<std::ptrdiff_t>(earlier), placed.end());
        line = from / w;
        column = from % w;
      }
    }
    // Wraps when the key would reach the line's last column, unless it already starts at
    // startColumn. There an overlong key is placed anyway and runs into the next line of the flat
    // buffer. Example: width 80, column 75, length 5 gives 75+4=79 >= 79, so the key moves down.
    if (column + length - 1 >= w - 1 && column > startColumn) {
      ++line;
      column = startColumn;
    }
    long start = line * w + column;
    ensure(start + length);
    scratch.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(length), key.text);
    long end = start + length;
    firstOfName.emplace(std::string(name), placed.size());
    placed.push_back({std::string(name), start, end});
    // Each line records the ref of the first key that starts on it; a line that a key only runs
    // into keeps an empty ref.
    if (static_cast<long>(out.refs.size()) <= line)
      out.refs.resize(static_cast<std::size_t>(line + 1));
    if (out.refs[static_cast<std::size_t>(line)].unit == 0)
      out.refs[static_cast<std::size_t>(line)] = key.ref;
    // The next key starts three columns behind the last character. "F3=Exit" at column 1 ends at
    // offset 8, so the next key goes to column 11.
    line = (end - 1) / w;
    column = (end - 1) % w + 1 + 3;
    if (column >= w) {  // the separator would cross the line end
      ++line;
      column = startColumn;
    }
  }
  // The lines in use run up to the one that holds the last character of the last placed key.
  long used = placed.empty() ? 0 : (placed.back().end - 1) / w + 1;
  out.used = static_cast<int>(used);
  ensure(used * w);
  for (long l = 0; l < used; ++l)
    out.lines.push_back(
        scratch.substr(static_cast<std::size_t>(l * w), static_cast<std::size_t>(w)));
  // Sizes refs to match lines: padded when a key ran into an extra line, trimmed when the list was
  // empty.
  out.refs.resize(out.lines.size());
  return out;
}

// The area must be as tall as its tallest variant, so every row from 1 to context.variants is
// placed.
int KeyLinesNeeded(const PanelContext& context, const std::vector<KeyText>& keys, int width,
                   int startColumn) {
  int needed = 0;
  for (int row = 1; row <= context.variants; ++row)
    needed = std::max(needed, PlaceKeys(context, keys, row, width, startColumn).used);
  return needed;
}

void EmitKeyVariants(PanelContext& context, const std::vector<KeyText>& keys, const KeyArea& area) {
  // Each variant starts again from this same counter, so its rows count from 1 within the same
  // area id.
  const AreaRows start{context.NewArea(), area.lines, 0, false};
  const std::size_t from = context.lines.size();
  std::size_t to = from;
  std::vector<std::vector<std::string>> shown;
  for (int row = 1; row <= context.variants; ++row) {
    KeyLines placed = PlaceKeys(context, keys, row, context.width(), area.startColumn);
    if (area.functionKeys) {
      if (area.lines == 2) AlignFunctionKeys(&placed.lines, area.startColumn);
      while (static_cast<int>(placed.lines.size()) < area.lines) {
        placed.lines.push_back(context.Blank(context.width()));
        placed.refs.push_back({});
      }
    } else if (placed.lines.size() >= 2) {
      AlignListActions(&placed.lines, area.startColumn);
    }
    // A variant laid out exactly like an earlier one is skipped.
    if (std::find(shown.begin(), shown.end(), placed.lines) != shown.end()) continue;
    shown.push_back(placed.lines);
    AreaRows rows = start;
    const bool more = area.functionKeys && placed.moreKeys;
    rows.scroll = more;  // lines beyond the area: more keys, not an error
    for (std::size_t l = 0; l < placed.lines.size(); ++l) {
      std::string text = placed.lines[l];
      TrimTrailingWhitespace(&text);
      // Lines past the area's rows become alternatives only when a key names F24; otherwise Add
      // treats them as an error.
      ColourMark mark =
          static_cast<int>(l) >= area.lines && more ? ColourMark::Alternative : ColourMark::Normal;
      // Clearing the tracker keeps blank key lines that would otherwise be dropped after another
      // blank.
      context.lines.ClearBlankTracker();
      context.lines.Add(area.kind, rows, std::move(text), placed.refs[l], mark, row);
    }
    // Once a later variant with a different layout is emitted, variant 1's normal lines are marked
    // as alternatives.
    if (row == 1) to = context.lines.size();
    for (std::size_t i = from; row > 1 && i < to; ++i)
      if (context.lines.lines()[i].mark == ColourMark::Normal)
        context.lines.lines()[i].mark = ColourMark::Alternative;
  }
}

void AlignFunctionKeys(std::vector<std::string>* lines, int startColumn) {
  if (lines->size() < 2) return;
  std::string* line[2] = {&(*lines)[0], &(*lines)[1]};
  int from = 0;
  // The guard caps the work at 1000 steps; each step moves from past at least one key column.
  for (int guard = 0; guard < 1000; ++guard) {
    std::vector<int> starts[2] = {KeyStarts(*line[0], startColumn),
                                  KeyStarts(*line[1], startColumn)};
    int next[2] = {NextStart(starts[0], from), NextStart(starts[1], from)};
    if (next[0] < 0 || next[1] < 0) return;
    // For the next key of each line: move the other line's key that starts
    // nearest before it, or move it to the other line's next key. The
    // smallest shift that the moved line has room for wins.
    struct Shift {
      int by = -1, line = 0, key = 0, aligned = 0;
    } best;
    for (int l = 0; l < 2; ++l) {
      const int other = 1 - l, column = next[l];
      auto consider = [&](int by, int moved, int key, int aligned) {
        if (by < 0 || (by > 0 && by > SpareBlanks(*line[moved]))) return;
        if (best.by < 0 || by < best.by) best = {by, moved, key, aligned};
      };
      if (std::find(starts[other].begin(), starts[other].end(), column) != starts[other].end())
        consider(0, other, column, column);
      int before = LastStartBefore(starts[other], from, column);
      if (before >= 0) consider(column - before, other, before, column);
      int after = NextStart(starts[other], column + 1);
      if (after >= 0) consider(after - column, l, column, after);
    }
    if (best.by < 0) {  // no room to align: go on behind both keys
      from = std::max(next[0], next[1]) + 1;
      continue;
    }
    // A zero shift means the keys already share a column. Either way the search goes on behind the
    // aligned column.
    if (best.by > 0) InsertBlanks(line[best.line], best.key, best.by);
    from = best.aligned + 1;
  }
}

void AlignListActions(std::vector<std::string>* lines, int startColumn) {
  if (lines->size() < 2) return;
  std::string& first = (*lines)[0];
  std::string& second = (*lines)[1];
  std::string* third = lines->size() > 2 ? &(*lines)[2] : nullptr;
  int from = 0, fromThird = 0;
  for (int guard = 0; guard < 1000; ++guard) {
    int a = NextStart(KeyStarts(first, startColumn), from);
    int b = NextStart(KeyStarts(second, startColumn), from);
    if (a < 0 || b < 0) return;
    // The key that starts further left is pushed to the other's column, but only when its line has
    // enough spare blanks.
    if (a != b) {
      std::string& left = a < b ? first : second;
      int at = std::min(a, b), to = std::max(a, b);
      if (to - at <= SpareBlanks(left)) InsertBlanks(&left, at, to - at);
    }
    int column = NextStart(KeyStarts(second, startColumn), from);
    // The third line's next key is moved right to the second line's key column if it starts before
    // it.
    if (third != nullptr && column >= 0) {
      int c = NextStart(KeyStarts(*third, startColumn), fromThird);
      if (c >= 0 && c < column && column - c <= SpareBlanks(*third))
        InsertBlanks(third, c, column - c);
      if (c >= 0) fromThird = std::max(c, column) + 1;
    }
    from = std::max(a, b) + 1;
  }
}

}  // namespace zev::uimsim
