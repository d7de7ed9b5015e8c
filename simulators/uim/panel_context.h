// What the renderers of one panel share: the reading side (units, texts,
// definitions), the panel's state and the screen lines it produces.
#pragma once

#include <string>
#include <string_view>

#include "line_wrapper.h"
#include "text_reader.h"
#include "zev/platform/code_page.h"
#include "zev/uimsim/definitions.h"
#include "zev/uimsim/screen_image.h"
#include "zev/uimsim/screen_lines.h"

namespace zev::uimsim {

// Screens are at most this many columns wide and (display panels, help
// modules and information areas) rows deep; larger values are taken as it.
inline constexpr int kMaxScreenWidth = 255;
inline constexpr int kMaxScreenDepth = 255;

// The reading side of one file's simulation.
struct Engine {
  UnitSource& source;
  TextReader& texts;
  const Definitions& definitions;
  const platform::LeadByteTable& lead;
};

// Panel state, reset at each :PANEL, :PRTHEAD or :PRTPNL (or :HELP).
struct PanelState {
  PanelInfo info;
  int budget = 0;     // rows left for the body
  int remaining = 0;  // rows for DEPTH='*' areas
  bool restTaken = false;
  std::string truthTable;
  std::string keyList;
  int keyLines = 0;
  int messageLines = 1;
  bool commandLine = false;
  std::uint32_t commandLineUnit = 0;
  int optionWidth = 1;
  std::uint32_t endUnit = 0;  // the unit the panel ended with
  bool imbedStopped = false;
};

// How an area or panel loop came to its end.
enum class LoopEnd {
  EndTag,    // its own end tag
  Boundary,  // the panel's end, another panel, or the end of the source
  Imbed,     // an imbed request: the panel stops here
};

class PanelContext {
 public:
  PanelContext(Engine& readers, std::uint32_t tagUnit) : engine(readers), panelUnit(tagUnit) {}

  Engine& engine;
  const std::uint32_t panelUnit;  // the panel tag
  PanelState panel;
  ScreenLines lines;
  int variants = 1;

  int width() const { return panel.info.width; }
  bool print() const { return panel.info.print; }
  int NewArea() { return ++areas_; }

  std::string Blank(int columns) const {
    return std::string(static_cast<std::size_t>(columns > 0 ? columns : 0), ' ');
  }

  // Wraps `text` and emits its lines; returns their number. Lines cut in a
  // line-oriented block are errors.
  int EmitWrapped(std::string_view text, SourceRef ref, const WrapFrame& frame, AreaRows& area,
                  LineKind kind = LineKind::Body, int variant = 1);
  int CountWrapped(std::string_view text, const WrapFrame& frame) const;

  // The title line of `text` for the panel width: centred, or cut with
  // "..." and marked as an error when longer than width - 2.
  std::string TitleLine(std::string_view text, ColourMark* mark, int width = 0) const;
  void EmitTitle(std::string_view text, SourceRef ref, AreaRows& area,
                 LineKind kind = LineKind::Body, int width = 0);

  // Conditions in truth-table row `row` (from 1): false only where the
  // entry shows "0".
  const TruthTableEntry* ConditionEntry(std::string_view condition) const {
    return engine.definitions.Condition(condition, panel.truthTable);
  }
  bool ConditionTrue(std::string_view condition, int row) const;

  // Reads the next unit with leading blanks removed; `word` gets its tag word
  // (empty for text). False at the end of the source.
  bool NextUnit(std::string* unit, std::string* word);
  // Leaves the unit just read to be read again by the next loop.
  void Unread() { engine.source.Reposition(engine.source.UnitIndex()); }

  // Dispatch helpers for area loops: true when `word` ends the panel (its
  // end tag, another panel's start) so that the area ends too.
  static bool EndsPanel(std::string_view word);

 private:
  int areas_ = 0;
};

// The marker line that opens a panel or help module in the screen image:
// "*@S" + `kind` + ": ", the name padded to 32 columns, then the panel
// number, width, depth and `flag`. A long name is kept whole, so that the
// numbers behind it are never lost.
std::string MarkerLine(std::string_view kind, std::string_view name, int number, int width,
                       int depth, int flag);

// The words of a heading (column headings of data and list areas): a quoted
// part is one word, a doubled apostrophe in it one apostrophe; at most five.
std::vector<std::string> HeadingWords(std::string_view text);

}  // namespace zev::uimsim
