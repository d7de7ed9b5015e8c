// The frame every :DATA, :LIST and :MENU area shares: its depth, title,
// scrolling, separators and instruction lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// How an area's body loop treats the unit it read: its own tags, its end
// tag, the panel's end or another panel (the area ends there and the unit is
// left for the panel), or an imbed request (the area's items are dropped and
// the unit is left for the panel).
enum class AreaStep { Own, End, Boundary, Imbed };
AreaStep ClassifyAreaUnit(PanelContext& context, const AreaFrame& frame, std::string_view unit,
                          std::string_view word);

}  // namespace zev::uimsim
