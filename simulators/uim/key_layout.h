// Laying out function keys (and the action lines of list areas, which follow
// the same rules) in lines of the screen width.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zev/uimsim/screen_lines.h"
#include "zev/uimsim/unit_source.h"

namespace zev::uimsim {

class PanelContext;

struct KeyText {
  std::string condition;
  std::string text;
  SourceRef ref;
};

struct KeyLines {
  std::vector<std::string> lines;  // each of the screen width
  std::vector<SourceRef> refs;     // the first key of each line
  int used = 0;                    // lines that hold keys
  bool moreKeys = false;           // a key names F24
};

// Places the keys that are shown in truth-table row `row`: a key whose
// condition shows "0" there is left out; a key not governed by a truth table
// whose name ("F3" of "F3=Exit") was placed already replaces the earlier one
// when it is longer than everything placed from there on, else it is left
// out. Keys are three blanks apart, each line starts at `startColumn`.
KeyLines PlaceKeys(const PanelContext& context, const std::vector<KeyText>& keys, int row,
                   int width, int startColumn);

// The most lines the keys need in any truth-table variant.
int KeyLinesNeeded(const PanelContext& context, const std::vector<KeyText>& keys, int width,
                   int startColumn);

// How a key area is emitted.
struct KeyArea {
  LineKind kind = LineKind::Key;
  int startColumn = 1;
  int lines = 1;  // rows of the area; a line beyond them is an error
  // Function keys: two lines are aligned as function keys, the area shows at
  // least `lines` lines, and lines beyond are alternatives when a key names
  // F24. Otherwise (list actions) up to three lines are aligned as actions.
  bool functionKeys = true;
};

// Emits the keys of every truth-table variant: variant 1 on the main
// screen, a later variant whose lines differ from all emitted so far apart,
// variant 1's lines then marked as alternatives.
void EmitKeyVariants(PanelContext& context, const std::vector<KeyText>& keys, const KeyArea& area);

// Aligns the keys of a two-line function-key area in columns.
void AlignFunctionKeys(std::vector<std::string>* lines, int startColumn);

// Aligns the actions of two or three action lines of a list area.
void AlignListActions(std::vector<std::string>* lines, int startColumn);

}  // namespace zev::uimsim
