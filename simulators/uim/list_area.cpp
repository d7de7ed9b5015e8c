// :LIST areas: action lines, column headings and entry lines of each list
// view, laid out at :ELIST.
#include <algorithm>
#include <optional>

#include "area_renderers.h"
#include "area_rows.h"
#include "display_text.h"
#include "key_layout.h"
#include "tag_attributes.h"
#include "uim_tags.h"

namespace zev::uimsim {
namespace {

struct ListColumn {
  bool group = false;
  std::string var;
  std::string col;
  char fill = 'O';
  std::string heading;
  std::vector<std::string> words;
  int maxWidth = 0;  // 9999 for "*"
  int headingWidth = 0;
  std::optional<int> colSep;
  std::vector<std::size_t> members;
  SourceRef ref;
};

// One :LISTVIEW: the COLS names in order, number counting the views from 1 in tag order, and
// layout, the number of entries across a line (at least 1).
struct ListView {
  std::vector<std::string> cols;
  int number = 1;
  int layout = 1;
};

// What LayOut gives for one view: the heading lines from top to bottom and the single entry line,
// each with its own mark.
struct LaidOutView {
  std::vector<AreaRow> headings;
  AreaRow entry;
};

// Column positions of an entry line stop growing here.
constexpr int kMaxEntryColumns = 1 << 20;

// The width of one list entry for LAYOUT `layout`. The table holds the
// widths of the 132- and the 80-column screen; an entry never gets more than
// its share of the columns the panel has from `start` to its edge, so that a
// narrower panel (or an indented body) keeps its entries inside it. On the
// two screens, without indent, the share is the table's width.
int EntryWidth(int layout, int width, int start) {
  static constexpr int kWide[] = {130, 63, 41, 30, 23, 19, 16};
  static constexpr int kNarrow[] = {78, 37, 24, 17, 13, 10, 6};
  // A LAYOUT above 7 takes the 7-entry widths. Below 1 it takes the single-entry widths.
  const int index = std::clamp(layout, 1, 7) - 1;
  const int entries = index + 1;
  // Two entries on a line are set 4 columns apart, more are set 3 apart; LayOut repeats entries
  // with the same separator.
  const int separator = entries == 2 ? 4 : 3;
  // Example: width 80, start 2, LAYOUT 2 gives (80 - 2 - 4) / 2 = 37, the table's 37; LAYOUT 3
  // gives (80 - 2 - 6) / 3 = 24.
  const int share = (width - start - separator * (entries - 1)) / entries;
  // A width above 80 uses the 132-column table. The result is at least 1 even when the share is
  // zero or negative.
  return std::max(std::min(width > 80 ? kWide[index] : kNarrow[index], share), 1);
}

// Gathers the area's columns, groups, views and actions while the body is read, then emits the
// action lines and, for each view, its heading lines and entry lines. select_ is 0 without SELECT,
// 1 for SINGLE and 2 for MULTI; maxActions_ caps the action lines.
class ListArea {
 public:
  ListArea(PanelContext& context, std::string_view tag)
      : context_(context), width_(context.width()), frame_(OpenArea(context, tag, AreaKind::List)) {
    std::string select = AttributeOr(tag, "SELECT");
    select_ = select == "SINGLE" ? 1 : select == "MULTI" ? 2 : 0;
    maxActions_ = NumericAttribute(tag, "MAXACTL").value_or(2);
  }

  void Render();

 private:
  void Collect(std::string_view unit, std::string_view word);
  void EmitActions();
  LaidOutView LayOut(const ListView& view) const;
  // The declared width of the named variable. An unknown variable or a negative width gives 0, so
  // its field gets no fill characters.
  int VariableWidth(const std::string& name) const {
    const VariableDefinition* v = context_.engine.definitions.Variable(name);
    return v != nullptr ? std::max(v->width, 0) : 0;
  }

  PanelContext& context_;
  const int width_;
  AreaFrame frame_;
  int select_ = 0;
  int maxActions_ = 2;
  std::vector<ListColumn> columns_;
  // The columns_ index of the :LISTGRP not yet closed. Columns read while it is set become its
  // members; a second :LISTGRP replaces it.
  std::optional<std::size_t> openGroup_;
  std::vector<ListView> views_;
  std::vector<KeyText> actions_;
};

// Called for each tag of the area body; other tag words are ignored. Tag order matters: a column
// joins only the group open when it is read, and each view is numbered by its arrival.
void ListArea::Collect(std::string_view unit, std::string_view word) {
  // Without a text to read, the column keeps an empty heading and the reference of the tag itself.
  auto readHeading = [&](ListColumn* column) {
    column->ref = context_.engine.source.CurrentRef();
    if (!context_.engine.texts.Read()) return;
    column->heading = context_.engine.texts.text();
    column->ref = context_.engine.texts.ref();
  };
  if (word == "LISTCOL") {
    ListColumn column;
    column.var = AttributeOr(unit, "VAR");
    // A column without COL is named by its VAR, so views can name it either way.
    column.col = Attribute(unit, "COL").value_or(column.var);
    std::string usage = AttributeOr(unit, "USAGE");
    column.fill = !usage.empty() && usage[0] == 'I' ? '_' : 'O';
    // MAXWIDTH='*' gives 9999, which LayOut takes as a column that gets the room left over.
    if (Attribute(unit, "MAXWIDTH") == std::optional<std::string>("*"))
      column.maxWidth = 9999;
    else
      column.maxWidth = NumericAttribute(unit, "MAXWIDTH").value_or(0);
    readHeading(&column);
    column.words = HeadingWords(column.heading);
    for (const std::string& w : column.words)
      column.headingWidth = std::max(column.headingWidth, static_cast<int>(w.size()));
    // The index is taken before push_back, so it is the new column's own position.
    if (openGroup_) columns_[*openGroup_].members.push_back(columns_.size());
    columns_.push_back(std::move(column));
  } else if (word == "LISTGRP") {
    ListColumn group;
    group.group = true;
    group.col = group.var = AttributeOr(unit, "COL");
    if (std::optional<int> colSep = NumericAttribute(unit, "COLSEP"))
      group.colSep = std::min(*colSep, kMaxScreenWidth);
    readHeading(&group);
    // The group takes the next slot, and later columns up to :ELISTGRP become its members.
    openGroup_ = columns_.size();
    columns_.push_back(std::move(group));
  } else if (word == "ELISTGRP") {
    openGroup_.reset();
  } else if (word == "LISTVIEW") {
    ListView view;
    view.cols = Words(AttributeOr(unit, "COLS"));
    // A missing LAYOUT, or one below 1, counts as 1.
    view.layout = std::max(NumericAttribute(unit, "LAYOUT").value_or(1), 1);
    view.number = static_cast<int>(views_.size()) + 1;
    views_.push_back(std::move(view));
  } else if (word == "LISTACT") {
    KeyText action;
    action.condition = AttributeOr(unit, "COND");
    // An action with no text to read is dropped.
    if (!context_.engine.texts.Read()) return;
    action.text = context_.engine.texts.text();
    action.ref = context_.engine.texts.ref();
    actions_.push_back(std::move(action));
  }
}

// Emits the action lines above the list and takes their rows out of the list's depth.
void ListArea::EmitActions() {
  if (actions_.empty()) return;
  KeyArea area;
  area.kind = LineKind::Body;
  area.startColumn = 3;
  // The action lines needed at the wrapped width from column 3, capped by MAXACTL. A negative
  // MAXACTL allows none.
  area.lines = std::min(KeyLinesNeeded(context_, actions_, width_, 3), std::max(maxActions_, 0));
  area.functionKeys = false;
  EmitKeyVariants(context_, actions_, area);
  // The actions and the blank line behind them take their rows from the list.
  const bool hadDepth = frame_.rows.limit > 0;
  frame_.rows.limit -= area.lines;
  AreaRows none;
  // The blank line costs a row only when Add reports that it was added.
  if (context_.lines.Add(LineKind::Body, none, std::string(), {})) frame_.rows.limit -= 1;
  if (hadDepth && frame_.rows.limit <= 0) frame_.rows.limit = 1;
}

// Builds one view's heading lines and entry line from the columns that COLS names. Fixed columns
// get their widths first, '*' columns share what is left, and the entry starts two columns right
// of the indent. With LAYOUT above 1 the first entry and its headings are copied across the line.
LaidOutView ListArea::LayOut(const ListView& view) const {
  const platform::LeadByteTable& lead = context_.engine.lead;
  const int start = 2 + frame_.indent;
  const int entryWidth = EntryWidth(view.layout, width_, start);
  const int entryEnd = start + entryWidth;  // first column behind the entry

  // One column as placed in this view. A group named in COLS expands to one slot per member, each
  // carrying the group's index.
  struct Slot {
    const ListColumn* column;
    int group = -1;  // index of its group in columns_
    int width = 0;   // slot width
    int field = 0;   // fill characters
    int begin = 0;
  };
  std::vector<Slot> slots;
  for (const std::string& name : view.cols) {
    auto found = std::find_if(columns_.begin(), columns_.end(),
                              [&](const ListColumn& c) { return c.col == name; });
    // A name that matches no column or group is skipped; the first match in tag order is used.
    if (found == columns_.end()) continue;
    if (!found->group) {
      slots.push_back({&*found});
      continue;
    }
    int group = static_cast<int>(found - columns_.begin());
    for (std::size_t m : found->members) slots.push_back({&columns_[m], group});
  }

  // fixed sums the widths of all slots other than '*' slots, plus 2 for the selection column.
  long fixed = select_ != 0 ? 2 : 0;
  for (const Slot& s : slots) {
    if (s.column->maxWidth == 9999) continue;
    int variable = VariableWidth(s.column->var);
    // A column capped below its variable width counts its cap; otherwise it counts the larger of
    // its variable and heading widths. Example: MAXWIDTH 10 with variable 20 counts 10; MAXWIDTH
    // 30, variable 6, heading word 8 counts 8.
    fixed += s.column->maxWidth < variable ? s.column->maxWidth
                                           : std::max(variable, s.column->headingWidth);
  }
  const int gaps = static_cast<int>(slots.size()) - 1;
  // The gap is the spare room per gap, clamped to 2..5. Example: entry width 78, fixed 60, three
  // slots gives (78 - 60) / 2 = 9, so 5.
  const int gap = gaps > 0 ? static_cast<int>(std::clamp((entryWidth - fixed) / gaps, 2L, 5L)) : 0;
  for (Slot& s : slots) {
    int variable = VariableWidth(s.column->var);
    // A '*' column wants its heading or variable width. It gets at most the room left after the
    // fixed columns and gaps, and at least 1. Its field never exceeds that width.
    if (s.column->maxWidth == 9999) {
      int want = std::max(s.column->headingWidth, variable);
      s.width = static_cast<int>(
          std::min<long>(want, std::max<long>(entryWidth - fixed - long{gaps} * gap, 1)));
      s.field = std::min(variable, s.width);
    } else {
      // The field is the variable width, capped by MAXWIDTH when one is set; the slot is widened
      // to fit the heading.
      s.field = s.column->maxWidth > 0 ? std::min(variable, s.column->maxWidth) : variable;
      s.width = std::max(s.field, s.column->headingWidth);
    }
  }

  LaidOutView out;
  // The line is at least as long as the entry, so an overflow can still be placed and marked.
  std::string entry = context_.Blank(std::max(width_, entryEnd));
  int pos = start;
  if (select_ != 0) {
    // SINGLE shows '.' and MULTI shows '_' in the selection column. The first slot starts two
    // columns further on.
    entry[static_cast<std::size_t>(pos)] = select_ == 1 ? '.' : '_';
    pos += 2;
  }
  bool anyField = false;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    Slot& s = slots[i];
    s.begin = pos;
    if (s.field > 0) {
      // The fill characters are centred in the slot. Example: slot 8 and field 4 start at pos + 2.
      PlaceText(&entry, pos + (s.width - s.field) / 2,
                std::string(static_cast<std::size_t>(s.field), s.column->fill), lead);
      anyField = true;
    }
    pos += s.width;
    if (i + 1 < slots.size()) {
      // Between two members of the same group that has COLSEP, the group's separator replaces the
      // computed gap.
      bool inGroup = s.group >= 0 && slots[i + 1].group == s.group &&
                     columns_[static_cast<std::size_t>(s.group)].colSep.has_value();
      pos += inGroup ? *columns_[static_cast<std::size_t>(s.group)].colSep : gap;
    }
    // Far beyond the entry (an error already), columns take no more room.
    pos = std::min(pos, kMaxEntryColumns);
  }
  out.entry.text = entry;
  // An entry that runs past its share of the line is marked as an error.
  if (pos > entryEnd) out.entry.mark = ColourMark::Error;
  // With no field at all, a single '.' goes in the entry's last column.
  if (!anyField) PlaceText(&out.entry.text, entryEnd - 1, ".", lead);

  // Heading lines: words stacked from the bottom, a group's text one line
  // above its members.
  std::size_t total = 0;
  // total is the number of heading lines: the most words of any column, or one more than the
  // tallest member of a group that has heading text.
  for (const Slot& s : slots) total = std::max(total, s.column->words.size());
  for (const Slot& s : slots) {
    if (s.group < 0 || columns_[static_cast<std::size_t>(s.group)].heading.empty()) continue;
    std::size_t highest = 0;
    for (const Slot& m : slots)
      if (m.group == s.group) highest = std::max(highest, m.column->words.size());
    total = std::max(total, highest + 1);
  }
  out.headings.assign(total, AreaRow(context_.Blank(width_)));
  for (const Slot& s : slots) {
    const std::vector<std::string>& words = s.column->words;
    for (std::size_t j = 0; j < words.size(); ++j) {
      AreaRow& line = out.headings[total - words.size() + j];
      std::string word = words[j];
      // A word narrower than the slot is centred. A word as wide as the slot or wider starts at
      // the slot.
      int column = static_cast<int>(word.size()) < s.width
                       ? s.begin + (s.width - static_cast<int>(word.size())) / 2
                       : s.begin;
      // A word that reaches past the entry end is cut there, and its line is marked.
      if (column + static_cast<int>(word.size()) > entryEnd) {
        line.mark = ColourMark::Error;
        word = CutToWidth(word, static_cast<std::size_t>(std::max(entryEnd - column, 0)), lead);
      }
      PlaceText(&line.text, column, word, lead);
      // Each heading line takes the reference of the first column placed on it.
      if (line.ref.unit == 0) line.ref = s.column->ref;
    }
  }
  // Consecutive slots with the same group are handled as one run. Runs of ungrouped slots have
  // group -1 and are passed over.
  for (std::size_t i = 0; i < slots.size();) {
    int group = slots[i].group;
    std::size_t j = i;
    std::size_t highest = 0;
    while (j < slots.size() && slots[j].group == group) {
      highest = std::max(highest, slots[j].column->words.size());
      ++j;
    }
    if (group >= 0 && !columns_[static_cast<std::size_t>(group)].heading.empty()) {
      const ListColumn& g = columns_[static_cast<std::size_t>(group)];
      // The group's text sits one line above its tallest member's heading.
      AreaRow& line = out.headings[total - highest - 1];
      int begin = slots[i].begin;
      // span runs from the first member's start to the last member's end. Example: begins 10 and
      // 20 with a last width of 6 give 16.
      int span = slots[j - 1].begin + slots[j - 1].width - begin;
      std::string text = g.heading;
      // A heading that fits is centred in a run of '-' as wide as the span. A longer heading is
      // placed bare, and its line is marked.
      if (static_cast<int>(text.size()) <= span) {
        std::string run(static_cast<std::size_t>(std::max(span, 0)), '-');
        PlaceText(&run, (span - static_cast<int>(text.size())) / 2, text, lead);
        text = run;
      } else {
        line.mark = ColourMark::Error;
      }
      PlaceText(&line.text, begin, text, lead);
      if (line.ref.unit == 0) line.ref = g.ref;
    }
    i = j;
  }
  // More heading lines than the area's maximum heading depth marks the first heading line.
  if (frame_.maxHead && static_cast<int>(total) > *frame_.maxHead && !out.headings.empty())
    out.headings.front().mark = ColourMark::Error;

  // Several entries across the line.
  if (view.layout > 1) {
    // Example: width 80, LAYOUT 2, start 2 and entry width 37 give a step of 41, so one copy goes
    // at 43 (43 + 37 = 80). Copying stops where a whole entry no longer fits.
    const int step = entryWidth + (view.layout == 2 ? 4 : 3);
    auto repeat = [&](std::string* text) {
      std::string piece =
          text->substr(static_cast<std::size_t>(start), static_cast<std::size_t>(entryWidth));
      for (int at = start + step; at + entryWidth <= width_; at += step)
        PlaceText(text, at, piece, lead);
    };
    repeat(&out.entry.text);
    for (AreaRow& line : out.headings) repeat(&line.text);
  }
  return out;
}

// Reads the area body through Collect, then emits the actions and each view. The first view goes
// out as ordinary lines, with entries filling the rows left. Each further view goes out as
// alternative rows from the same starting point, under its view number.
void ListArea::Render() {
  std::uint32_t endUnit = 0;
  auto tag = [&](std::string_view unit, const std::string& word) { Collect(unit, word); };
  if (!ReadAreaBody(context_, frame_, tag, &endUnit)) return;

  EmitActions();
  // The position after the actions is kept, so every further view is laid over the same rows as
  // the first.
  const VariantStart start{frame_.rows, context_.lines.lastBlank()};
  const bool several = views_.size() > 1;
  for (const ListView& view : views_) {
    LaidOutView laid = LayOut(view);
    for (AreaRow& row : laid.headings) TrimTrailingWhitespace(&row.text);
    TrimTrailingWhitespace(&laid.entry.text);
    if (view.number > 1) {  // a further view: its headings and one entry, apart
      laid.headings.push_back(laid.entry);
      EmitAlternativeRows(context_, start, laid.headings, view.number);
      continue;
    }
    // With several views the first one's headings and entry are alternatives.
    auto mark = [&](ColourMark m) {
      return several && m == ColourMark::Normal ? ColourMark::Alternative : m;
    };
    for (const AreaRow& row : laid.headings)
      context_.lines.Add(LineKind::Body, frame_.rows, row.text, row.ref, mark(row.mark));
    // A printed panel shows three entries. Otherwise entries fill the area's remaining rows, and
    // there is at least one.
    int entries = context_.print() ? 3 : std::max(frame_.rows.limit - frame_.rows.rows, 1);
    for (int e = 0; e < entries; ++e) {
      context_.lines.ClearBlankTracker();
      context_.lines.Add(LineKind::Body, frame_.rows, laid.entry.text, {},
                         e == 0 ? mark(laid.entry.mark) : laid.entry.mark);
    }
    DrawBottom(context_, frame_);
  }
  FillArea(context_, frame_);
  CloseArea(context_, frame_, endUnit);
}

}  // namespace

// Entry point for a :LIST tag. The area reads its body from the context's source.
void RenderListArea(PanelContext& context, std::string_view tag) {
  ListArea area(context, tag);
  area.Render();
}

}  // namespace zev::uimsim
