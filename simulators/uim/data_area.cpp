// :DATA areas: prompts with dot leaders, input and output fields, choices and
// groups, laid out per truth-table variant at :EDATA.
#include <algorithm>

#include "area_renderers.h"
#include "area_rows.h"
#include "tag_attributes.h"
#include "uim_tags.h"

namespace zev::uimsim {
namespace {

// One tag of the area body as collected while reading; Arrange later turns the list of them into
// rows for each truth-table variant.
struct DataItem {
  enum Kind { Item = 1, Extension = 2, Choice = 3, GroupStart = 4, GroupEnd = 5 };
  Kind kind = Item;
  std::string var;
  char fill = 'O';
  std::string prompt;
  std::string condition;
  bool promptAbove = false;
  bool choiceAbove = false;
  // Blanks between a NEWLINE=NO extension and the field before it; in horizontal layout, the gap
  // before any extension's field.
  int itemSep = 2;
  int newLine = 3;    // 1 YES, 2 NO, 3 not given
  int selection = 0;  // 0 none, 1 SINGLE, 2 MULTI
  // Only 1 adds two columns of indent to the group's contents; 2 instead shifts each item after
  // the group's first by two.
  int groupSep = 1;   // 0 NONE, 1 default, 2 QINDENT
  int option = 0;
  std::string choiceVar;
  SourceRef ref;
  // For a group start, its own COMPACT keyword; for other items, the innermost open group's flag,
  // which drops the blank row before each item.
  bool compact = false;
};

// One :DATACOL heading column; only the first three of a run are kept.
struct DataColumn {
  // WIDTH="*": the column takes what the other columns and the three-blank gaps leave of the line.
  bool star = false;
  int width = 0;
  std::vector<std::string> words;
  SourceRef ref;
};

// Start and end columns (string indexes, both inclusive) of the prompt, field and description
// parts; without :DATACOL every part spans left to rightEdge.
struct Geometry {
  int left = 1;
  int promptLeft = 1, promptRight = 78;
  int dataLeft = 1, dataRight = 78;
  int descLeft = 1, descRight = 78;
  int rightEdge = 78;
};

enum DataLayout { Horizontal = 0, OneColumn = 1, TwoColumns = 2 };

// A horizontal row takes no further items once it has grown this long.
constexpr long kMaxHorizontalRow = 4096;

class DataArea {
 public:
  // The attributes below are read from the area tag's own text, which OpenArea has already passed.
  DataArea(PanelContext& context, std::string_view tag)
      : context_(context),
        lead_(context.engine.lead),
        width_(context.width()),
        frame_(OpenArea(context, tag, AreaKind::Data)) {
    std::string layout = AttributeOr(tag, "LAYOUT");
    // Any LAYOUT other than "2" or HORIZ, and a missing one, gives one column.
    layout_ = layout == "2" ? TwoColumns : layout == "HORIZ" ? Horizontal : OneColumn;
    compact_ = HasKeyword(tag, "COMPACT");
    maxHead_ = NumericAttribute(tag, "MAXHEAD");
  }

  void Render();

 private:
  Geometry GeometryFor(DataLayout layout) const;
  void EmitHeadings();
  void Collect(std::string_view unit, std::string_view word);
  std::vector<AreaRow> Arrange(int row, DataLayout layout) const;
  std::vector<AreaRow> LayoutForEmission(int row, bool* oneColumn) const;
  void Emit(const std::vector<AreaRow>& rows, bool oneColumn);
  // Field length of a variable; 0 for an unknown variable and for a negative width.
  int VariableWidth(const std::string& name) const {
    const VariableDefinition* v = context_.engine.definitions.Variable(name);
    return v != nullptr ? std::max(v->width, 0) : 0;
  }

  PanelContext& context_;
  const platform::LeadByteTable& lead_;
  const int width_;
  AreaFrame frame_;
  DataLayout layout_ = OneColumn;
  bool compact_ = false;
  std::optional<int> maxHead_;
  std::vector<DataColumn> columns_;
  // True while the tags just read are :DATACOL; the first other tag ends the run and writes its
  // headings.
  bool inColumnRun_ = false;
  std::vector<DataItem> items_;
  // Stack of the COMPACT flags of the open groups: pushed at a group start, popped at its end.
  std::vector<bool> groupCompact_;
};

Geometry DataArea::GeometryFor(DataLayout layout) const {
  Geometry g;
  g.left = 1 + frame_.indent;
  // Width 80 gives a right edge of 78, or 38 for each half of a two-column layout.
  g.rightEdge = layout == TwoColumns ? (width_ - 4) / 2 : width_ - 2;
  g.promptLeft = g.dataLeft = g.descLeft = g.left;
  g.promptRight = g.dataRight = g.descRight = g.rightEdge;
  if (columns_.empty()) return g;
  int n = static_cast<int>(std::min<std::size_t>(columns_.size(), 3));
  int others = 0;
  for (int i = 0; i < n; ++i)
    if (!columns_[static_cast<std::size_t>(i)].star)
      others += columns_[static_cast<std::size_t>(i)].width;
  // Columns taken by the fixed-width parts plus three blanks between parts. Example: width 80, no
  // indent, widths 20 and *: used = 1+20+3-1 = 23, star = 80-1-23 = 56, so prompts span 1..20 and
  // fields 24..79.
  int used = g.left + others + 3 * (n - 1) - 1;
  int star = layout == TwoColumns ? (width_ - 4) / 2 - used : width_ - 1 - used;
  auto widthOf = [&](int i) {
    const DataColumn& c = columns_[static_cast<std::size_t>(i)];
    // Each part is at least one column wide, even when the star width comes out zero or negative.
    return std::max(c.star ? star : c.width, 1);
  };
  g.promptRight = g.left + widthOf(0) - 1;
  if (n >= 2) {
    g.dataLeft = g.promptRight + 4;
    g.dataRight = g.dataLeft + widthOf(1) - 1;
  } else {
    g.dataLeft = g.promptRight + 4;
    g.dataRight = std::max(g.rightEdge, g.dataLeft);
  }
  if (n >= 3) {
    g.descLeft = g.dataRight + 4;
    g.descRight = g.descLeft + widthOf(2) - 1;
  } else {
    // With fewer than three columns, descriptions share the field's columns.
    g.descLeft = g.dataLeft;
    g.descRight = g.dataRight;
  }
  return g;
}

void DataArea::EmitHeadings() {
  // Clearing the run flag lets the next :DATACOL start a fresh set of columns in Render.
  inColumnRun_ = false;
  std::size_t lines = 0;
  for (const DataColumn& c : columns_) lines = std::max(lines, c.words.size());
  if (lines == 0) return;
  // Horizontal areas place their headings as one column would.
  Geometry g = GeometryFor(layout_ == Horizontal ? OneColumn : layout_);
  const int lefts[3] = {g.promptLeft, g.dataLeft, g.descLeft};
  const int rights[3] = {g.promptRight, g.dataRight, g.descRight};
  for (std::size_t line = 0; line < lines; ++line) {
    std::string text = context_.Blank(width_);
    ColourMark mark = ColourMark::Normal;
    SourceRef ref;
    for (std::size_t c = 0; c < columns_.size() && c < 3; ++c) {
      const DataColumn& column = columns_[c];
      // Headings are bottom-aligned: a column with fewer words than the tallest starts that many
      // lines lower. Example: 3 lines and a 1-word column put the word on the last line.
      std::size_t skip = lines - column.words.size();
      if (line < skip) continue;
      const std::string& word = column.words[line - skip];
      PlaceText(&text, lefts[c], word, lead_);
      // A word running past its part's right column marks the whole heading line as an error.
      if (lefts[c] + static_cast<int>(word.size()) - 1 > rights[c]) mark = ColourMark::Error;
      if (ref.unit == 0) ref = column.ref;
    }
    // Heading lines beyond MAXHEAD (counted from the bottom) are too many.
    if (maxHead_ && static_cast<int>(lines - line) > *maxHead_) mark = ColourMark::Error;
    context_.lines.Add(LineKind::Body, frame_.rows, std::move(text), ref, mark);
  }
}

// Only the five item tags become DataItems; any other word is dropped here.
void DataArea::Collect(std::string_view unit, std::string_view word) {
  DataItem item;
  if (word == "DATAI" || word == "DATASLT")
    item.kind = DataItem::Item;
  else if (word == "DATAIX")
    item.kind = DataItem::Extension;
  else if (word == "DATAC" || word == "DATASLTC")
    item.kind = DataItem::Choice;
  else if (word == "DATAGRP")
    item.kind = DataItem::GroupStart;
  else if (word == "EDATAGRP")
    item.kind = DataItem::GroupEnd;
  else
    return;
  // The tag's position is the fallback reference; a text read for the tag replaces it.
  item.ref = context_.engine.source.CurrentRef();
  item.var = AttributeOr(unit, "VAR");
  std::optional<std::string> type = Attribute(unit, "TYPE");
  item.selection = type == std::optional<std::string>("SINGLE")  ? 1
                   : type == std::optional<std::string>("MULTI") ? 2
                                                                 : 0;
  std::string usage = AttributeOr(unit, "USAGE");
  // Any TYPE, even one other than SINGLE or MULTI, makes the field an input field.
  item.fill = (!usage.empty() && usage[0] == 'I') || type ? '_' : 'O';
  item.condition = AttributeOr(unit, "COND");
  item.promptAbove = AttributeOr(unit, "PMTLOC") == "ABOVE";
  item.choiceAbove = AttributeOr(unit, "CHCLOC") == "ABOVE";
  item.itemSep = NumericAttribute(unit, "ITEMSEP").value_or(2);
  std::string newLine = AttributeOr(unit, "NEWLINE");
  item.newLine = newLine == "YES" ? 1 : newLine == "NO" ? 2 : 3;
  std::string groupSep = AttributeOr(unit, "GRPSEP");
  item.groupSep = groupSep == "NONE" ? 0 : groupSep == "QINDENT" ? 2 : 1;
  item.option = NumericAttribute(unit, "OPTION").value_or(0);
  item.choiceVar = AttributeOr(unit, "CHOICE");
  // When a text is read for the tag it becomes the prompt; group ends take none.
  if (item.kind != DataItem::GroupEnd && context_.engine.texts.Read()) {
    item.prompt = context_.engine.texts.text();
    item.ref = context_.engine.texts.ref();
  }
  // Horizontal items carry a colon after the prompt, since that layout has no dot leaders.
  if (item.kind == DataItem::Item && layout_ == Horizontal && !item.prompt.empty())
    item.prompt.push_back(':');
  if (item.kind == DataItem::GroupStart && !item.prompt.empty() && item.prompt.back() != ':')
    item.prompt.push_back(':');
  if (item.kind == DataItem::GroupStart) {
    item.compact = HasKeyword(unit, "COMPACT");
    groupCompact_.push_back(item.compact);
  } else {
    // Items outside any group get false; a group end still takes its own group's flag before the
    // pop.
    item.compact = !groupCompact_.empty() && groupCompact_.back();
    if (item.kind == DataItem::GroupEnd && !groupCompact_.empty()) groupCompact_.pop_back();
  }
  items_.push_back(std::move(item));
}

// Lays out the items shown in truth-table row `row`.
std::vector<AreaRow> DataArea::Arrange(int row, DataLayout layout) const {
  const Geometry g = GeometryFor(layout);
  std::vector<AreaRow> rows;
  // Returns the index of a fresh blank row of screen width.
  auto newRow = [&]() {
    rows.push_back(AreaRow{context_.Blank(width_)});
    return rows.size() - 1;
  };
  auto put = [&](std::size_t r, int column, std::string_view text) {
    std::string& line = rows[r].text;
    // Text reaching past the row's end widens the row with blanks instead of being cut.
    if (column + static_cast<long>(text.size()) > static_cast<long>(line.size()))
      line.resize(static_cast<std::size_t>(column) + text.size(), ' ');
    PlaceText(&line, column, text, lead_);
  };
  // Fill characters of a field from (r, column); a field longer than the
  // rest of the row goes on at column 0 of the next rows. Returns the row
  // and column behind it.
  auto placeField = [&](std::size_t r, int column, int length, char fill) {
    // Example: right edge 78, column 70, length 20: nine characters fill 70..78, the other eleven
    // go to columns 0..10 of the next row, and (that row, 11) is returned.
    while (length > 0) {
      int room = g.rightEdge - column + 1;
      if (room <= 0) {
        // An existing following row is reused before a new one is appended.
        r = r + 1 < rows.size() ? r + 1 : newRow();
        column = 0;
        continue;
      }
      int n = std::min(room, length);
      put(r, column, std::string(static_cast<std::size_t>(n), fill));
      column += n;
      length -= n;
      if (length > 0) {
        r = r + 1 < rows.size() ? r + 1 : newRow();
        column = 0;
      }
    }
    return std::make_pair(r, column);
  };
  auto wrapInto = [&](std::string_view text, int column, int offset, int right,
                      std::size_t firstRow, SourceRef ref) {
    // The first wrapped line goes on firstRow and each further one on a new row; the last row used
    // is returned.
    std::vector<WrappedLine> lines = WrapText(text, WrapFrame{column, offset, right, false}, lead_);
    std::size_t r = firstRow;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) r = newRow();
      put(r, lines[i].column, lines[i].piece());
      if (rows[r].ref.unit == 0) rows[r].ref = ref;
    }
    return r;
  };

  // Horizontal: a single row holding each shown item's prompt and field and its extensions'
  // fields; choices and groups are left out.
  if (layout == Horizontal) {
    std::size_t r = newRow();
    long column = g.left;
    bool first = true;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      // The row is far beyond the screen (an error already): the rest of its
      // items would only make it longer.
      if (column > kMaxHorizontalRow) break;
      const DataItem& item = items_[i];
      if (!context_.ConditionTrue(item.condition, row)) continue;
      // A selection field is one character; other fields take their variable's width.
      int length = item.selection != 0 ? 1 : VariableWidth(item.var);
      if (item.kind == DataItem::Item) {
        // Items after the first are five blanks apart. Example: left 1, prompt "Name:", width 10:
        // prompt at 1..5, field at 9..18, next prompt at 24.
        if (!first) column += 5;
        first = false;
        put(r, static_cast<int>(column), item.prompt);
        column += static_cast<long>(item.prompt.size()) + 3;
        if (rows[r].ref.unit == 0) rows[r].ref = item.ref;
      } else if (item.kind == DataItem::Extension) {
        column += item.itemSep;
      } else {
        continue;
      }
      if (column > kMaxHorizontalRow) break;
      put(r, static_cast<int>(column), std::string(static_cast<std::size_t>(length), item.fill));
      column += length;
    }
    // column stands one behind the last character, so the row is an error when it ends past the
    // right edge.
    if (column - 1 > g.rightEdge) rows[r].mark = ColourMark::Error;
    return rows;
  }

  // An open group: its separator, how many items (nested groups included) it has had, where its
  // rows start, its heading row if any, and the indent to restore at its end.
  struct Group {
    int sep = 1;
    int items = 0;
    std::size_t firstRow = 0;
    std::size_t headingRow = static_cast<std::size_t>(-1);
    int indent = 0;
  };
  std::vector<Group> groups;
  int indent = 0;
  int groupsSeen = 0;
  // Set at each group end; a group that produced no rows lets the next group get a blank row in
  // front.
  bool previousGroupHadRows = true;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const DataItem& item = items_[i];
    if (!context_.ConditionTrue(item.condition, row)) {
      if (item.kind == DataItem::GroupStart) {  // the whole group stays out
        int depth = 1;
        // depth counts nested group starts so i stops on the matching end, which the continue then
        // steps over.
        while (depth > 0 && ++i < items_.size()) {
          if (items_[i].kind == DataItem::GroupStart) ++depth;
          if (items_[i].kind == DataItem::GroupEnd) --depth;
        }
      } else if (item.kind == DataItem::Item) {  // and its fields and choices
        // Extensions and choices go with their item and are skipped along with it.
        while (i + 1 < items_.size() && (items_[i + 1].kind == DataItem::Extension ||
                                         items_[i + 1].kind == DataItem::Choice))
          ++i;
      }
      continue;
    }
    if (item.kind == DataItem::GroupStart) {
      // Unless compact, a blank row precedes the first group and any group following one that
      // produced no rows, when the last row is not already blank.
      if (!compact_ && (groupsSeen == 0 || !previousGroupHadRows) &&
          (rows.empty() || !rows.back().blank()))
        newRow();
      ++groupsSeen;
      Group group;
      group.sep = item.groupSep;
      group.firstRow = rows.size();
      group.indent = indent;
      // A nested group counts as an item of its parent, so QINDENT shifts the items after it.
      if (!groups.empty()) ++groups.back().items;
      if (!item.prompt.empty()) {
        std::size_t r = newRow();
        // The heading stands one column left of the item column at the current indent, never left
        // of column 0.
        int column = g.left - 1 + indent;
        put(r, std::max(column, 0), item.prompt);
        rows[r].ref = item.ref;
        rows[r].startsItem = true;
        if (column + static_cast<int>(item.prompt.size()) - 1 > g.rightEdge)
          rows[r].mark = ColourMark::Error;
        group.headingRow = r;
      }
      // Only the default separator indents the contents; the saved indent is restored at the
      // group's end.
      if (group.sep == 1) indent += 2;
      groups.push_back(group);
      continue;
    }
    if (item.kind == DataItem::GroupEnd) {
      if (groups.empty()) continue;
      Group group = groups.back();
      groups.pop_back();
      indent = group.indent;
      // Rows since the group started, its heading included; LayoutForEmission and Emit use this
      // count to keep the group from being split at the depth.
      std::size_t produced = rows.size() - group.firstRow;
      if (group.headingRow != static_cast<std::size_t>(-1))
        rows[group.headingRow].groupRows = static_cast<int>(produced);
      previousGroupHadRows = produced > 0;
      continue;
    }
    if (item.kind != DataItem::Item) continue;  // fields and choices come with their item

    // One item with its extensions and choices.
    const bool compact = compact_ || item.compact;
    // Non-compact items are separated by one blank row, never doubled after an existing blank.
    if (!compact && !rows.empty() && !rows.back().blank()) newRow();
    int extra = 0;
    if (!groups.empty()) {
      // QINDENT: each item after the group's first stands two columns further right.
      if (groups.back().sep == 2 && groups.back().items > 0) extra = 2;
      ++groups.back().items;
    }
    const int left = g.left + indent + extra;
    const int length = item.selection != 0 ? 1 : VariableWidth(item.var);
    std::size_t first = newRow();
    std::size_t last = first;
    int end;  // column of the prompt's last character
    if (item.prompt.empty()) {
      end = left + 1;  // a prompt of two blanks
    } else {
      last = wrapInto(item.prompt, left, 2, g.promptRight, first, item.ref);
      std::size_t lastChar = rows[last].text.find_last_not_of(' ');
      // lastChar indexes the prompt's last wrapped row, so end is where the leaders start from.
      end = lastChar == std::string::npos ? left : static_cast<int>(lastChar);
    }
    rows[first].ref = item.ref;
    rows[first].startsItem = true;
    const int right = g.promptRight;
    // Leaders go on every second column from two left of the prompt part's end back to two behind
    // the prompt. Example: end 10, right 20: dots at 18, 16, 14, 12; an output field then gets ':'
    // at 20, an input field a '.' since 20-10 >= 4.
    if (end < right && !item.promptAbove) {
      for (int c = right - 2; c >= end + 2; c -= 2) put(last, c, ".");
      if (item.fill == 'O')
        put(last, right, ":");
      else if (right - end >= 4)
        put(last, right, ".");
    }

    // The item's extensions and choices.
    std::vector<const DataItem*> followers;
    // The item's whole run of extensions and choices is consumed even when some are hidden in this
    // variant; only the shown ones are placed.
    while (i + 1 < items_.size() &&
           (items_[i + 1].kind == DataItem::Extension || items_[i + 1].kind == DataItem::Choice)) {
      ++i;
      if (context_.ConditionTrue(items_[i].condition, row)) followers.push_back(&items_[i]);
    }
    int choices = 0, lastOption = 0;
    // By default the field sits on the prompt's last row at the data column.
    std::size_t fieldRow = last;
    int dataColumn = g.dataLeft;
    auto placeChoice = [&](const DataItem& choice, bool sharesRow) {
      std::string text = choice.prompt;
      // A CHOICE variable is shown as a field of its width in place of the choice text.
      if (!choice.choiceVar.empty())
        text.assign(static_cast<std::size_t>(VariableWidth(choice.choiceVar)), 'O');
      if (choice.option > 0) text = std::to_string(choice.option) + ". " + text;
      const bool select = item.selection != 0;
      // Choices of a selection field stand two columns right of the field and wrap with an offset
      // of three; others go in the description part.
      const int column = select ? dataColumn + 2 : g.descLeft;
      const int offset = select ? 3 : 0;
      const int rightEdge = select ? g.rightEdge : g.descRight;
      // A gap in the option numbers, such as 4 after 2, puts a blank row before the choice.
      if (choice.option > 0 && lastOption > 0 && choice.option != lastOption + 1) newRow();
      std::size_t r = sharesRow && choices == 0 ? fieldRow : newRow();
      // With MULTI, each choice after the first gets its own one-character field two columns left
      // of its text; the first uses the item's field.
      if (item.selection == 2 && choices > 0) put(r, column - 2, "_");
      wrapInto(text, column, offset, rightEdge, r, choice.ref);
      if (choice.option > 0) lastOption = choice.option;
      ++choices;
    };
    // With both prompt and choices above, the choices come right under the prompt, before the
    // field.
    if (item.promptAbove && item.choiceAbove)
      for (const DataItem* f : followers)
        if (f->kind == DataItem::Choice) placeChoice(*f, false);
    if (item.promptAbove) {
      // With the prompt above, the field goes on its own row two columns in from the left, or on
      // the prompt row when there is no prompt.
      fieldRow = item.prompt.empty() ? last : newRow();
      dataColumn = g.left + 2;
    }
    auto [fieldEndRow, fieldEnd] = placeField(fieldRow, dataColumn, length, item.fill);
    for (const DataItem* f : followers) {
      if (f->kind == DataItem::Extension) {
        int extLength = VariableWidth(f->var);
        // NEWLINE=NO continues after the previous field plus ITEMSEP blanks, wrapping if needed;
        // YES or no NEWLINE starts a new row at the data column.
        if (f->newLine == 2) {
          std::tie(fieldEndRow, fieldEnd) =
              placeField(fieldEndRow, fieldEnd + f->itemSep, extLength, f->fill);
        } else {
          std::size_t r = newRow();
          std::tie(fieldEndRow, fieldEnd) = placeField(r, dataColumn, extLength, f->fill);
        }
      } else if (!(item.promptAbove && item.choiceAbove)) {
        placeChoice(*f, true);
      }
    }
  }
  return rows;
}

std::vector<AreaRow> DataArea::LayoutForEmission(int row, bool* oneColumn) const {
  *oneColumn = layout_ != TwoColumns;
  if (layout_ != TwoColumns) return Arrange(row, layout_);
  std::vector<AreaRow> rows = Arrange(row, TwoColumns);
  // Rows still free in the area's depth.
  const int room = frame_.rows.limit - frame_.rows.rows;
  std::size_t split = rows.size();
  if (frame_.rows.limit > 0) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      int left = room - static_cast<int>(i);
      // The left half ends where the depth is used up, or at a group heading whose group would not
      // fit in what is left. Example: depth 10 with 4 rows used leaves 6: row 6 splits, or row 3
      // already when it heads a group of 4 rows.
      if (left <= 0 || (rows[i].groupRows >= 0 && rows[i].groupRows > left)) {
        split = i;
        break;
      }
    }
  }
  // Also reached when the area has no depth; the rows are laid out again with the full-width
  // geometry.
  if (split == rows.size()) {  // everything fits on the left: one column after all
    *oneColumn = true;
    return Arrange(row, OneColumn);
  }
  // Example: width 80 puts the right half at column 41, cut to 39 characters.
  const int half = width_ / 2 + 1;
  std::vector<AreaRow> combined;
  std::size_t count = std::max(split, rows.size() - split);
  for (std::size_t k = 0; k < count; ++k) {
    AreaRow out = k < split ? rows[k] : AreaRow{context_.Blank(width_)};
    if (split + k < rows.size()) {
      const AreaRow& right = rows[split + k];
      std::string_view moved(right.text);
      moved =
          moved.substr(0, std::min<std::size_t>(
                              moved.size(), static_cast<std::size_t>(std::max(width_ - half, 0))));
      PlaceText(&out.text, half, moved, lead_);
      if (right.mark == ColourMark::Error) out.mark = ColourMark::Error;
      if (out.ref.unit == 0) out.ref = right.ref;
    }
    // Combined rows carry no group sizes, so Emit pads nothing for them.
    out.groupRows = -1;
    combined.push_back(std::move(out));
  }
  return combined;
}

void DataArea::Emit(const std::vector<AreaRow>& rows, bool oneColumn) {
  AreaRows& area = frame_.rows;
  // Whether the area has a bottom blank line or bottom instructions to draw.
  const bool hasBottom = frame_.bottomBlankRow || frame_.bottomLines > 0;
  for (const AreaRow& row : rows) {
    // In one column, a group that no longer fits in the rest of the depth is pushed past it with
    // forced blanks, unless the area is still empty or already full.
    if (oneColumn && row.groupRows >= 0 && area.limit > 0 && area.rows > 0 &&
        area.rows < area.limit && row.groupRows > area.limit - area.rows) {
      while (area.rows < area.limit) context_.lines.AddForcedBlank(LineKind::Body, area);
    }
    // Once the depth is full, the bottom part is drawn, once, before the rows that overflow it.
    if (oneColumn && area.limit > 0 && area.rows >= area.limit && !frame_.bottomDrawn &&
        hasBottom) {
      frame_.fullAtBottom = true;
      DrawBottom(context_, frame_);
    }
    std::string text = row.text;
    TrimTrailingWhitespace(&text);
    context_.lines.Add(LineKind::Body, area, std::move(text), row.ref, row.mark);
  }
}

void DataArea::Render() {
  std::uint32_t endUnit = 0;
  // Headings of a :DATACOL run go to the screen when the run ends, while items are only collected
  // and laid out after the area's end.
  auto tag = [&](std::string_view unit, const std::string& word) {
    if (word != "DATACOL" && inColumnRun_) EmitHeadings();
    if (word != "DATACOL") {
      Collect(unit, word);
      return;
    }
    // A new run replaces the columns of the run before.
    if (!inColumnRun_) columns_.clear();
    inColumnRun_ = true;
    DataColumn column;
    column.star = Attribute(unit, "WIDTH") == std::optional<std::string>("*");
    column.width = NumericAttribute(unit, "WIDTH").value_or(0);
    column.ref = context_.engine.source.CurrentRef();
    if (context_.engine.texts.Read()) {
      column.words = HeadingWords(context_.engine.texts.text());
      column.ref = context_.engine.texts.ref();
    }
    // Columns beyond the third are read but dropped.
    if (columns_.size() < 3) columns_.push_back(std::move(column));
  };
  // On an imbed request the area is left without being closed.
  if (!ReadAreaBody(context_, frame_, tag, &endUnit)) return;  // an imbed: the items are dropped
  if (inColumnRun_) EmitHeadings();
  bool oneColumn = true;
  EmitVariants(
      context_, frame_,
      [&](int row) {
        bool one = true;
        std::vector<AreaRow> rows = LayoutForEmission(row, &one);
        // The column decision of variant 1, the main screen, governs how Emit places rows.
        if (row == 1) oneColumn = one;
        return rows;
      },
      [&](const std::vector<AreaRow>& rows) { Emit(rows, oneColumn); });
  CloseArea(context_, frame_, endUnit);
}

}  // namespace

// The area object lives for one call: it opens the frame, reads to the end tag, emits the variants
// and closes.
void RenderDataArea(PanelContext& context, std::string_view tag) {
  DataArea area(context, tag);
  area.Render();
}

}  // namespace zev::uimsim
