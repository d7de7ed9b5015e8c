// :MENU areas: numbered options, option groups and the application area,
// laid out per truth-table variant at :EMENU.
#include <algorithm>
#include <cstdio>

#include "area_renderers.h"
#include "area_rows.h"
#include "tag_attributes.h"
#include "uim_tags.h"

namespace zev::uimsim {
namespace {

// One collected tag of the menu body, in order: an item, or a group's start or end. option stays 0
// without OPTION; a numbered item's text already begins with its number.
struct MenuItem {
  enum Kind { Item = 1, GroupStart = 2, GroupEnd = 3 };
  Kind kind = Item;
  std::string text;
  std::string condition;
  int option = 0;
  SourceRef ref;
};

// Collects the items while the body is read. For each truth-table row, EmitVariants asks Arrange
// for that row's lines and hands them to Emit.
class MenuArea {
 public:
  MenuArea(PanelContext& context, std::string_view tag)
      : context_(context),
        width_(context.width()),
        frame_(OpenArea(context, tag, AreaKind::Menu)) {}

  void Render();

 private:
  void Collect(std::string_view unit, std::string_view word);
  std::vector<AreaRow> Arrange(int row) const;
  void Emit(const std::vector<AreaRow>& rows);

  PanelContext& context_;
  const int width_;
  AreaFrame frame_;
  std::vector<MenuItem> items_;
  // The APPFMT field size. Both stay 0 unless one tag gives both DEPTH and WIDTH.
  int appDepth_ = 0, appWidth_ = 0;
};

// Each item starts with the tag's reference and COND; a text read for it replaces the reference
// with the text's.
void MenuArea::Collect(std::string_view unit, std::string_view word) {
  MenuItem item;
  item.ref = context_.engine.source.CurrentRef();
  item.condition = AttributeOr(unit, "COND");
  if (word == "MENUI" || word == "MI") {
    item.kind = MenuItem::Item;
    if (context_.engine.texts.Read()) {
      item.text = context_.engine.texts.text();
      item.ref = context_.engine.texts.ref();
    }
    if (std::optional<std::string> name = Attribute(unit, "ITEM")) {
      const VariableDefinition* v = context_.engine.definitions.Variable(*name);
      // ITEM naming a variable with a positive width replaces the text with that many 'O' fill
      // characters.
      if (v != nullptr && v->width > 0) item.text.assign(static_cast<std::size_t>(v->width), 'O');
    }
    if (std::optional<int> option = NumericAttribute(unit, "OPTION")) {
      item.option = *option;
      char number[32];
      // The number is right-aligned in three places after three blanks, then ". ", giving 8
      // columns, e.g. "     7. ". This matches Arrange's wrap offset of 8.
      std::snprintf(number, sizeof number, "   %3d. ", item.option);
      item.text = number + item.text;
      // optionWidth records the widest option number on the panel: 3 above 99, at least 2 above 9.
      // It never shrinks here.
      if (item.option > 99)
        context_.panel.optionWidth = 3;
      else if (item.option > 9)
        context_.panel.optionWidth = std::max(context_.panel.optionWidth, 2);
    }
  } else if (word == "MENUGRP" || word == "MIGRP") {
    item.kind = MenuItem::GroupStart;
    if (context_.engine.texts.Read()) {
      item.text = context_.engine.texts.text();
      item.ref = context_.engine.texts.ref();
    }
  } else if (word == "EMENUGRP" || word == "EMIGRP") {
    item.kind = MenuItem::GroupEnd;
  } else if (word == "APPFMT") {
    std::optional<int> depth = NumericAttribute(unit, "DEPTH");
    std::optional<int> width = NumericAttribute(unit, "WIDTH");
    if (depth && width) {
      appDepth_ = *depth;
      appWidth_ = *width;
    }
    // APPFMT adds no item, and neither does any other unknown tag.
    return;
  } else {
    return;
  }
  items_.push_back(std::move(item));
}

// Lays out the items visible in truth-table row `row` as area rows. Text wraps up to `right`,
// which leaves room for the application field and its two-column gap. Example: width 80 with
// APPFMT WIDTH 20 gives 80 - 2 - 22 = 56.
std::vector<AreaRow> MenuArea::Arrange(int row) const {
  const platform::LeadByteTable& lead = context_.engine.lead;
  const int right = width_ - 2 - (appWidth_ > 0 ? appWidth_ + 2 : 0);
  std::vector<AreaRow> rows;
  auto wrap = [&](std::string_view text, int offset, SourceRef ref) {
    std::vector<AreaRow> out;
    for (WrappedLine& line : WrapText(text, WrapFrame{1, offset, right, false}, lead))
      out.push_back(AreaRow{std::move(line.text), ref});
    return out;
  };
  std::vector<std::size_t> groups;
  std::size_t lastItem = static_cast<std::size_t>(-1), firstItem = static_cast<std::size_t>(-1);
  int previousOption = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const MenuItem& item = items_[i];
    // A false condition drops the item. On a group start, the loop skips to the matching group
    // end, counting nested groups.
    if (!context_.ConditionTrue(item.condition, row)) {
      if (item.kind == MenuItem::GroupStart) {
        int depth = 1;
        while (depth > 0 && ++i < items_.size()) {
          if (items_[i].kind == MenuItem::GroupStart) ++depth;
          if (items_[i].kind == MenuItem::GroupEnd) --depth;
        }
      }
      continue;
    }
    if (item.kind == MenuItem::GroupStart) {
      // A group that follows other rows is set apart by a blank row.
      if (!rows.empty()) rows.push_back(AreaRow{std::string()});
      // groups holds the row where each open group's heading begins.
      groups.push_back(rows.size());
      std::vector<AreaRow> heading = wrap("  " + item.text, 3, item.ref);
      // A heading longer than right - 2 marks all of its wrapped lines as errors.
      bool tooLong = 1 + 2 + static_cast<int>(item.text.size()) - 1 > right;
      for (AreaRow& r : heading) {
        if (tooLong) r.mark = ColourMark::Error;
        rows.push_back(std::move(r));
      }
      if (rows.size() > groups.back()) rows[groups.back()].startsItem = true;
      continue;
    }
    if (item.kind == MenuItem::GroupEnd) {
      if (groups.empty()) continue;
      std::size_t start = groups.back();
      groups.pop_back();
      // At the group end, the heading's first row records how many rows the group spans, heading
      // included.
      if (start < rows.size()) rows[start].groupRows = static_cast<int>(rows.size() - start);
      continue;
    }
    std::vector<AreaRow> lines = wrap(item.text, 8, item.ref);
    // A repeated option number is another text for the same option.
    if (item.option > 0 && item.option == previousOption && lastItem < rows.size()) {
      // Another text for the same option: shown as a variant in its place.
      for (AreaRow& r : lines) rows[lastItem].alternatives.push_back(std::move(r));
      // From that item's first row on, rows still Normal become Alternative.
      for (std::size_t r = lastItem; r < rows.size(); ++r)
        if (rows[r].mark == ColourMark::Normal) rows[r].mark = ColourMark::Alternative;
      continue;
    }
    // A gap in the numbering, e.g. 3 after 1, leaves a blank row.
    if (item.option > 0 && previousOption > 0 && item.option != previousOption + 1)
      rows.push_back(AreaRow{std::string()});
    // An item whose text wraps to nothing still takes one row.
    if (lines.empty()) lines.push_back(AreaRow{std::string(), item.ref});
    lastItem = rows.size();
    if (firstItem == static_cast<std::size_t>(-1)) firstItem = lastItem;
    lines.front().startsItem = true;
    for (AreaRow& r : lines) rows.push_back(std::move(r));
    if (item.option > 0) previousOption = item.option;
  }
  // The field is drawn into the rows from the first item on. Rows are added where the menu is
  // shorter than DEPTH, up to kMaxScreenDepth.
  if (appDepth_ > 0 && appWidth_ > 0) {
    std::size_t first = firstItem == static_cast<std::size_t>(-1) ? rows.size() : firstItem;
    // The field ends at the right edge; what lies left of the screen is cut.
    const int begin = width_ - 2 - appWidth_ + 1;
    // Example: width 80 with WIDTH 20 gives begin 59. Width 20 with WIDTH 30 gives begin -11, so
    // 19 'O's are placed from column 0.
    std::string field(static_cast<std::size_t>(begin < 0 ? appWidth_ + begin : appWidth_), 'O');
    for (int k = 0; k < std::min(appDepth_, kMaxScreenDepth); ++k) {
      std::size_t r = first + static_cast<std::size_t>(k);
      if (r >= rows.size()) rows.resize(r + 1);
      std::string& text = rows[r].text;
      if (text.size() < static_cast<std::size_t>(width_))
        text.resize(static_cast<std::size_t>(width_), ' ');
      PlaceText(&text, std::max(begin, 0), field, lead);
    }
  }
  return rows;
}

// Adds the arranged rows to the area. When a row that starts an item finds fewer than three rows
// left in a limited area, forced blanks fill those rows first.
void MenuArea::Emit(const std::vector<AreaRow>& rows) {
  AreaRows& area = frame_.rows;
  for (const AreaRow& row : rows) {
    int left = area.limit - area.rows;
    if (row.startsItem && area.limit > 0 && left > 0 && left < 3)
      while (area.rows < area.limit) context_.lines.AddForcedBlank(LineKind::Body, area);
    std::string text = row.text;
    TrimTrailingWhitespace(&text);
    bool added = context_.lines.Add(LineKind::Body, area, std::move(text), row.ref, row.mark);
    // When Add took the row, its alternatives replace rows counted from the area's row count; when
    // it did not, counting starts one further on. The k-th alternative goes k rows on.
    int at = added ? area.rows : area.rows + 1;
    for (std::size_t k = 0; k < row.alternatives.size(); ++k) {
      std::string alternative = row.alternatives[k].text;
      TrimTrailingWhitespace(&alternative);
      context_.lines.AddInPlaceOf(LineKind::Body, area, at + static_cast<int>(k),
                                  std::move(alternative), row.alternatives[k].ref, 2);
    }
  }
}

void MenuArea::Render() {
  std::uint32_t endUnit = 0;
  auto tag = [&](std::string_view unit, const std::string& word) { Collect(unit, word); };
  if (!ReadAreaBody(context_, frame_, tag, &endUnit)) return;
  EmitVariants(
      context_, frame_, [&](int row) { return Arrange(row); },
      [&](const std::vector<AreaRow>& rows) { Emit(rows); });
  CloseArea(context_, frame_, endUnit);
}

}  // namespace

void RenderMenuArea(PanelContext& context, std::string_view tag) {
  MenuArea area(context, tag);
  area.Render();
}

}  // namespace zev::uimsim
