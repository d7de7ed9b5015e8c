// The frame every :DATA, :LIST and :MENU area shares: its depth, title,
// scrolling, separators and instruction lines.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "area_rows.h"
#include "panel_context.h"

namespace zev::uimsim {

enum class AreaKind { Data, List, Menu };

struct AreaFrame {
  AreaKind kind = AreaKind::Data;
  std::uint32_t tagUnit = 0;
  AreaRows rows;      // the area's body rows; rows.limit is its depth
  int separator = 1;  // bottom separator: 0 none, 1 blank with indicator, 2 rule
  bool topBlank = false;
  bool bottomBlank = false;
  bool bottomBlankRow = false;  // a row is kept for the bottom blank line
  int indent = 0;               // body indent: 0 or 2
  int topLines = 0;
  int bottomLines = 0;
  AreaRows topRows;  // the top instruction lines
  std::uint32_t firstBottomInstruction = 0;
  std::optional<int> maxHead;
  bool bottomDrawn = false;
  bool indicatorWritten = false;
  bool fullAtBottom = false;  // bottom instructions were drawn at a full area

  int depth() const { return rows.limit; }
  std::string_view endWord() const {
    return kind == AreaKind::Data ? "EDATA" : kind == AreaKind::List ? "ELIST" : "EMENU";
  }
};

// Reads the area tag's attributes and title and pre-scans the area for its
// instructions; the source is left behind the area tag.
AreaFrame OpenArea(PanelContext& context, std::string_view tag, AreaKind kind);

// At a :TOPINST of the area body: its text and those of the instruction tags
// right behind it, then the top blank line.
void EmitTopInstructions(PanelContext& context, AreaFrame& frame, std::string_view tag);

// The bottom blank line with the scroll indicator and the bottom
// instructions, once per area.
void DrawBottom(PanelContext& context, AreaFrame& frame);

// Blank rows up to the area's depth (not on print panels).
void FillArea(PanelContext& context, AreaFrame& frame);

// Ends the area: the bottom part unless drawn, the bottom separator; the
// source is left behind unit `endUnit`.
void CloseArea(PanelContext& context, AreaFrame& frame, std::uint32_t endUnit);

// Lines [from, to) of the main screen become alternatives once a later
// variant of them was emitted.
void MarkAlternatives(PanelContext& context, std::size_t from, std::size_t to);

// Reads the area's units up to its end tag: a :TOPINST is emitted where it
// stands, every other tag goes to `tag`. The area also ends at the panel's end
// or at another panel (left for the panel to read). Returns false at an imbed
// request (left for the panel, which stops there; the area's items are
// dropped); else `*endUnit` is the last unit of the area.
bool ReadAreaBody(PanelContext& context, AreaFrame& frame,
                  const std::function<void(std::string_view unit, const std::string& word)>& tag,
                  std::uint32_t* endUnit);

// Emits the rows laid out for each truth-table variant: `emitMain` writes
// those of variant 1 (the main screen), the area is filled to its depth, and
// the rows of a later variant that differ from all shown so far follow as
// alternatives, the main screen's rows then being marked as such.
void EmitVariants(PanelContext& context, AreaFrame& frame,
                  const std::function<std::vector<AreaRow>(int row)>& arrange,
                  const std::function<void(const std::vector<AreaRow>&)>& emitMain);

// Where a variant of an area starts: its row counter and the blank tracker.
struct VariantStart {
  AreaRows rows;
  bool lastBlank = false;
};
// Adds `rows` as variant `variant` from `start`.
void EmitAlternativeRows(PanelContext& context, const VariantStart& start,
                         const std::vector<AreaRow>& rows, int variant);

}  // namespace zev::uimsim
