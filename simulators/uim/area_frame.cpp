/*
 * Lays out one framed area of a UIM panel: its title, top and bottom instructions, the body rows,
 * blank rows, scroll indicator and separator. OpenArea reads the area tag and scans ahead through
 * the instruction tags to work out how many body rows are left, then rewinds the source to the
 * unit after the tag. ReadAreaBody hands each body tag to a callback and emits top instructions
 * when it meets them. EmitVariants emits the main arrangement and every distinct alternative.
 * CloseArea then draws the bottom part and the separator. The steps share the PanelContext's
 * source position and line list, and the AreaFrame carries the row budget and flags from OpenArea
 * to CloseArea.
 */
#include "area_frame.h"

#include <algorithm>

#include "display_text.h"
#include "tag_attributes.h"
#include "uim_tags.h"

namespace zev::uimsim {
namespace {

// The text of an instruction tag: its own text, or with INST= that of the
// named variable.
bool InstructionText(PanelContext& context, std::string_view tag, std::string* text,
                     SourceRef* ref) {
  // With INST= the text comes from the named variable. If the variable is missing or has no text,
  // a placeholder is used, tied to the current source position. Without INST= the text is the next
  // text unit, and the result is false when there is none.
  if (std::optional<std::string> variable = Attribute(tag, "INST")) {
    const VariableDefinition* definition = context.engine.definitions.Variable(*variable);
    if (definition != nullptr && !definition->text.empty()) {
      *text = definition->text;
      *ref = definition->ref;
    } else {
      *text = "---Variable defined instruction text---";
      *ref = context.engine.source.CurrentRef();
    }
    return true;
  }
  if (!context.engine.texts.Read()) return false;
  *text = context.engine.texts.text();
  *ref = context.engine.texts.ref();
  return true;
}

// Top and bottom instructions all wrap in this one frame, so the line counts taken in OpenArea
// match what EmitTopInstructions and DrawBottom later emit.
WrapFrame InstructionFrame(const PanelContext& context) {
  return WrapFrame{1, 2, context.width() - 2, false};
}

// A blank line of width - 1 with the scroll indicator at column width - 8.
std::string IndicatorLine(const PanelContext& context, bool withIndicator, bool more) {
  // "More..." and " Bottom" are both seven characters, so either one fills the same span at the
  // right of the line.
  std::string line = context.Blank(context.width() - 1);
  if (withIndicator)
    PlaceText(&line, context.width() - 8, more ? "More..." : " Bottom", context.engine.lead);
  return line;
}

// A limit of 0 means the area is unbounded, so only the fullAtBottom flag can signal more rows
// then.
bool MoreRows(const AreaFrame& frame) {
  return (frame.rows.limit > 0 && frame.rows.rows > frame.rows.limit) || frame.fullAtBottom;
}

}  // namespace

AreaFrame OpenArea(PanelContext& context, std::string_view tag, AreaKind kind) {
  AreaFrame frame;
  frame.kind = kind;
  frame.tagUnit = context.engine.source.UnitIndex();
  int depth = 0;
  // In print mode the depth is set large enough to be effectively unlimited. DEPTH=* takes the
  // rows the panel still has and marks them as taken.
  if (context.print()) {
    depth = 8888;
  } else if (Attribute(tag, "DEPTH") == std::optional<std::string>("*")) {
    depth = context.panel.remaining;
    context.panel.restTaken = true;
  } else if (std::optional<int> value = NumericAttribute(tag, "DEPTH")) {
    depth = *value;
  }
  if (context.engine.texts.Read()) {
    AreaRows title{context.NewArea(), depth, 0, false};
    context.EmitTitle(context.engine.texts.text(), context.engine.texts.ref(), title);
    // A title costs one row, and each following step takes its own rows from the same budget.
    // Example: DEPTH=12 with a title and the default BOTSEP leaves 10 rows. With BODYSEP=SPACE,
    // one TOPINST adds a blank row, leaving 9. If that instruction wraps to 2 lines, the limit
    // ends at 7.
    depth -= 1;
  }
  frame.rows.scroll = kind == AreaKind::List;
  std::string scroll = AttributeOr(tag, "SCROLL");
  if (scroll == "YES") frame.rows.scroll = true;
  if (scroll == "NO") frame.rows.scroll = false;
  if (context.print()) frame.rows.scroll = false;
  if (kind == AreaKind::List) frame.maxHead = NumericAttribute(tag, "MAXHEAD");

  std::string botsep = AttributeOr(tag, "BOTSEP");
  frame.separator = botsep == "RULE" ? 2 : botsep == "NONE" ? 0 : 1;
  if (frame.separator != 0) depth -= 1;

  frame.bottomBlank = frame.rows.scroll;
  std::string bodysep = AttributeOr(tag, "BODYSEP");
  if (bodysep == "SPACE" || bodysep == "BOTH") frame.topBlank = frame.bottomBlank = true;
  if (bodysep == "NONE" || bodysep == "INDENT") frame.topBlank = frame.bottomBlank = false;
  if (bodysep == "BOTH" || bodysep == "INDENT") frame.indent = 2;

  // Instructions: how many lines they take, found before the body is laid out.
  bool firstTop = true;
  std::string unit, word, text;
  SourceRef ref;
  while (context.NextUnit(&unit, &word)) {
    if (word == frame.endWord() || PanelContext::EndsPanel(word) || IsImbed(unit)) break;
    if (word == "TOPINST") {
      // Only the first top instruction can add the blank row, and in a menu it always does.
      if (firstTop && (frame.topBlank || kind == AreaKind::Menu)) {
        frame.topBlank = true;
        depth -= 1;
      }
      firstTop = false;
      if (InstructionText(context, unit, &text, &ref))
        frame.topLines += context.CountWrapped(text, InstructionFrame(context));
    } else if (word == "BOTINST") {
      // The unit of the first BOTINST is recorded so that DrawBottom can read the bottom
      // instructions again; 0 means there are none.
      if (frame.firstBottomInstruction == 0) {
        frame.firstBottomInstruction = context.engine.source.UnitIndex();
        if (frame.bottomBlank || frame.rows.scroll) {
          frame.bottomBlankRow = true;
          depth -= 1;
        }
      }
      if (InstructionText(context, unit, &text, &ref))
        frame.bottomLines += context.CountWrapped(text, InstructionFrame(context));
    }
  }
  // The scan read past the tag, so the source is rewound here and the body is read from the unit
  // right after the tag.
  context.engine.source.Reposition(frame.tagUnit + 1);

  depth -= frame.bottomLines;
  // Top instructions that don't fit are cut to one row less than the depth left. Example: depth 3
  // with 5 top lines gives 2 top lines and 1 body row.
  if (depth < frame.topLines) frame.topLines = std::max(depth - 1, 0);
  depth -= frame.topLines;
  if (kind == AreaKind::List && frame.separator == 0 && frame.bottomLines == 0) {
    frame.separator = 1;  // a list always has a row for its scroll indicator
    depth -= 1;
  }
  // A negative budget, or more than 100 rows on a display, sets the limit to 0. FillArea then pads
  // nothing and MoreRows looks only at fullAtBottom.
  if (depth < 0 || (depth > 100 && !context.print())) {
    depth = 0;
    frame.bottomBlankRow = false;
  }
  frame.rows.id = context.NewArea();
  frame.rows.limit = depth;
  frame.topRows = AreaRows{context.NewArea(), frame.topLines, 0, false};
  return frame;
}

// Emits the instruction of `tag` and of each instruction tag that directly follows it. The first
// other unit is put back with Unread for the body loop.
void EmitTopInstructions(PanelContext& context, AreaFrame& frame, std::string_view tag) {
  std::string text, unit(tag), word = "TOPINST";
  SourceRef ref;
  for (;;) {
    if (InstructionText(context, unit, &text, &ref))
      context.EmitWrapped(text, ref, InstructionFrame(context), frame.topRows);
    if (!context.NextUnit(&unit, &word)) break;
    if (word != "TOPINST" && word != "BOTINST") {
      context.Unread();
      break;
    }
  }
  // When a LISTACT follows, the area gains that row instead of a blank line. Otherwise the blank
  // line is added outside any area's row count.
  if (!frame.topBlank) return;
  bool actionsNext = false;
  if (context.NextUnit(&unit, &word)) {
    actionsNext = word == "LISTACT";
    context.Unread();
  }
  if (actionsNext) {
    frame.rows.limit += 1;
  } else {
    AreaRows none;
    context.lines.Add(LineKind::Body, none, std::string(), {});
  }
}

void DrawBottom(PanelContext& context, AreaFrame& frame) {
  // The guard lets CloseArea call this again after an earlier call without drawing the bottom
  // twice.
  if (frame.bottomDrawn) return;
  frame.bottomDrawn = true;
  const int reserved = (frame.bottomBlankRow ? 1 : 0) + frame.bottomLines;
  const bool more = MoreRows(frame);
  // The rows kept for the bottom part, apart from the area's own rows.
  AreaRows bottom{context.NewArea(), reserved, 0, false};
  if (frame.bottomBlankRow) {
    context.lines.ClearBlankTracker();
    context.lines.Add(LineKind::Body, bottom, IndicatorLine(context, frame.rows.scroll, more), {});
    // Records whether the indicator is already shown, so that CloseArea's separator line does not
    // repeat it.
    frame.indicatorWritten = frame.rows.scroll;
  }
  if (frame.firstBottomInstruction != 0) {
    // Bottom instructions are read again from the first BOTINST up to the area's end. Reading then
    // resumes at the unit after the current one.
    std::uint32_t resume = context.engine.source.UnitIndex() + 1;
    context.engine.source.Reposition(frame.firstBottomInstruction);
    std::string unit, word, text;
    SourceRef ref;
    while (context.NextUnit(&unit, &word)) {
      if (word == frame.endWord() || PanelContext::EndsPanel(word) || IsImbed(unit)) break;
      if (word == "BOTINST" && InstructionText(context, unit, &text, &ref))
        context.EmitWrapped(text, ref, InstructionFrame(context), bottom);
    }
    context.engine.source.Reposition(resume);
  }
}

void FillArea(PanelContext& context, AreaFrame& frame) {
  // Print mode keeps areas at their natural height. On a display, forced blanks pad the area up to
  // its limit, and a limit of 0 adds none.
  if (context.print()) return;
  while (frame.rows.limit > 0 && frame.rows.rows < frame.rows.limit)
    context.lines.AddForcedBlank(LineKind::Body, frame.rows);
}

void CloseArea(PanelContext& context, AreaFrame& frame, std::uint32_t endUnit) {
  DrawBottom(context, frame);
  AreaRows none;
  // Separator 1 is a blank line that carries the scroll indicator only if DrawBottom has not shown
  // it yet. Separator 2 is a rule of dashes one column narrower than the panel.
  if (frame.separator == 1) {
    context.lines.ClearBlankTracker();
    context.lines.Add(
        LineKind::Body, none,
        IndicatorLine(context, frame.rows.scroll && !frame.indicatorWritten, MoreRows(frame)), {});
  } else if (frame.separator == 2) {
    context.lines.ClearBlankTracker();
    context.lines.Add(LineKind::Body, none,
                      std::string(static_cast<std::size_t>(std::max(context.width() - 1, 0)), '-'),
                      {});
  }
  // `endUnit` is the area's end tag as recorded by ReadAreaBody, so reading continues after it.
  context.engine.source.Reposition(endUnit + 1);
}

// Only lines still marked Normal are changed; lines with any other mark keep it. The range is also
// held within the lines that exist.
void MarkAlternatives(PanelContext& context, std::size_t from, std::size_t to) {
  std::vector<ScreenLine>& lines = context.lines.lines();
  for (std::size_t i = from; i < to && i < lines.size(); ++i)
    if (lines[i].mark == ColourMark::Normal) lines[i].mark = ColourMark::Alternative;
}

// The area's end tag is consumed. A panel end is put back and the result is true. An imbed is put
// back and the result is false, and `*endUnit` is then left unset. Units with an empty word are
// passed over.
bool ReadAreaBody(PanelContext& context, AreaFrame& frame,
                  const std::function<void(std::string_view unit, const std::string& word)>& tag,
                  std::uint32_t* endUnit) {
  std::string unit, word;
  while (context.NextUnit(&unit, &word)) {
    if (word == frame.endWord()) break;
    if (IsImbed(unit)) {
      context.Unread();
      return false;
    }
    if (PanelContext::EndsPanel(word)) {
      context.Unread();
      break;
    }
    if (word == "TOPINST")
      EmitTopInstructions(context, frame, unit);
    else if (!word.empty())
      tag(unit, word);
  }
  *endUnit = context.engine.source.UnitIndex();
  return true;
}

void EmitAlternativeRows(PanelContext& context, const VariantStart& start,
                         const std::vector<AreaRow>& rows, int variant) {
  // Each alternative starts from the same area rows and the same blank-line state that the main
  // arrangement began with, so blank lines are handled alike.
  AreaRows area = start.rows;
  if (start.lastBlank)
    context.lines.SetBlankTracker();
  else
    context.lines.ClearBlankTracker();
  for (const AreaRow& row : rows) {
    std::string text = row.text;
    TrimTrailingWhitespace(&text);
    context.lines.Add(LineKind::Body, area, std::move(text), row.ref, row.mark, variant);
  }
}

void EmitVariants(PanelContext& context, AreaFrame& frame,
                  const std::function<std::vector<AreaRow>(int row)>& arrange,
                  const std::function<void(const std::vector<AreaRow>&)>& emitMain) {
  const std::size_t from = context.lines.size();
  const VariantStart start{frame.rows, context.lines.lastBlank()};
  // Only the main arrangement is padded by FillArea. An arrangement whose texts equal any already
  // shown is skipped. Once one alternative is emitted, the main lines between `from` and `to`
  // become Alternative, and the padding after `to` is left as it is. Example: with 3 variants,
  // where arrangement 2 repeats 1 and arrangement 3 differs, only arrangement 3 is emitted.
  std::vector<std::vector<AreaRow>> shown{arrange(1)};
  emitMain(shown.front());
  const std::size_t to = context.lines.size();
  FillArea(context, frame);
  for (int variant = 2; variant <= context.variants; ++variant) {
    std::vector<AreaRow> rows = arrange(variant);
    if (std::any_of(shown.begin(), shown.end(),
                    [&](const std::vector<AreaRow>& s) { return SameTexts(s, rows); }))
      continue;
    EmitAlternativeRows(context, start, rows, variant);
    shown.push_back(std::move(rows));
    MarkAlternatives(context, from, to);
  }
}

}  // namespace zev::uimsim
