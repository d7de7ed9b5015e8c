/*
 * Renders one panel into the context's screen lines in a fixed order: a marker, the title, the top
 * separator, the body areas, blank filler, the command or option line, the function keys, the
 * message lines and an end marker. Rows are shared out through `panel.budget`, which starts at the
 * depth less one and loses the separator, key and message rows before `PreScan` reads ahead.
 * `PreScan` then takes off the command-line rows, sets the rows left for areas, and puts the
 * source back after the panel tag so the body loop reads from there. For example, depth 24 gives
 * 23, then 22, 21 and 20 after one separator, key and message row, and 18 after a full CMDLINE.
 */
#include "panel_renderer.h"

#include <algorithm>
#include <cstdio>

#include "area_renderers.h"
#include "display_text.h"
#include "key_layout.h"
#include "tag_attributes.h"
#include "uim_tags.h"

namespace zev::uimsim {
namespace {

// Picks the definitions' keys whose list matches the panel's KEYL value, in definition order.
std::vector<KeyText> PanelKeys(const PanelContext& context) {
  std::vector<KeyText> keys;
  for (const KeyItem& item : context.engine.definitions.keys)
    if (item.list == context.panel.keyList) keys.push_back({item.condition, item.text, item.ref});
  return keys;
}

int MeasureKeys(const PanelContext& context) {
  // Reserves at most two rows: any key set needing more than one line at the panel width is given
  // two.
  return KeyLinesNeeded(context, PanelKeys(context), context.width(), 1) > 1 ? 2 : 1;
}

void RenderKeys(PanelContext& context) {
  KeyArea area;
  area.lines = context.panel.keyLines;
  EmitKeyVariants(context, PanelKeys(context), area);
}

WrapFrame PromptFrame(const PanelContext& context) {
  return WrapFrame{1, 0, context.width() - 2, false};
}

void RenderCommandLine(PanelContext& context, std::string_view tag, std::string_view word) {
  AreaRows none;
  // Prompt text read behind the tag comes first, wrapped above the entry row.
  if (context.engine.texts.Read())
    context.EmitWrapped(context.engine.texts.text(), context.engine.texts.ref(),
                        PromptFrame(context), none, LineKind::Command);
  const int w = context.width();
  if (word == "CMDLINE") {
    // At width 80 the arrow's 6 characters get 73 underscores, so the row is 79 characters, one
    // short of the width.
    std::string line = " ===> ";
    if (static_cast<int>(line.size()) < w - 1)
      line.append(static_cast<std::size_t>(w - 1) - line.size(), '_');
    context.lines.ClearBlankTracker();
    context.lines.Add(LineKind::Command, none, std::move(line), {});
    // Any SIZE but SHORT adds a second entry row of width-1 underscores, matching the 2 rows
    // PreScan reserved.
    if (AttributeOr(tag, "SIZE") != "SHORT")
      context.lines.Add(LineKind::Command, none,
                        std::string(static_cast<std::size_t>(std::max(w - 1, 0)), '_'), {});
  } else {
    std::string line(7, ' ');
    // The option field is right-aligned in 7 columns and capped at 7: optionWidth 2 sets indexes 6
    // and 5, giving "     __".
    for (int i = 0; i < context.panel.optionWidth && i < 7; ++i)
      line[6 - static_cast<std::size_t>(i)] = '_';
    context.lines.ClearBlankTracker();
    context.lines.Add(LineKind::Command, none, std::move(line), {});
  }
}

// Reads the panel to its end: rows of command and option lines, and the
// depths of its areas, for the rows that DEPTH='*' areas get.
void PreScan(PanelContext& context) {
  PanelState& panel = context.panel;
  long sum = 0;
  std::string unit, word;
  while (context.NextUnit(&unit, &word)) {
    if (IsImbed(unit) || PanelContext::EndsPanel(word)) break;
    if (word == "CMDLINE" || word == "OPTLINE") {
      // The unit is kept so the line can be read again and drawn after the body; with several
      // command lines, each one's rows are subtracted but the last one's unit is kept.
      std::uint32_t at = context.engine.source.UnitIndex();
      // Prompt text adds rows at the panel width, rounded up: 100 characters at width 80 give
      // (100+79)/80 = 2 more rows.
      int rows = word == "OPTLINE" ? 1 : AttributeOr(unit, "SIZE") == "SHORT" ? 1 : 2;
      if (context.engine.texts.Read())
        rows += (static_cast<int>(context.engine.texts.text().size()) + context.width() - 1) /
                context.width();
      panel.budget -= rows;
      panel.commandLine = true;
      panel.commandLineUnit = at;
    } else if (word == "DATA" || word == "INFO" || word == "LIST" || word == "MENU") {
      // Only areas that give a numeric DEPTH add to the sum.
      if (std::optional<int> depth = NumericAttribute(unit, "DEPTH")) sum += *depth;
    }
  }
  // With 18 rows left and areas of DEPTH 10, 8 rows remain for a '*' area or blank filler; a sum
  // that reaches the budget leaves none and marks the rest as taken.
  if (sum < panel.budget) {
    panel.remaining = panel.budget - static_cast<int>(sum);
    panel.restTaken = false;
  } else {
    panel.remaining = 0;
    panel.restTaken = true;
  }
  // The body loop starts again at the unit after the panel tag, so the units scanned here are read
  // a second time.
  context.engine.source.Reposition(context.panelUnit + 1);
}

void RenderTextArea(PanelContext& context, std::string_view tag) {
  // Without a VAR of known width, 9999 placeholder characters are drawn, more than any screen
  // holds.
  long length = 9999;
  if (std::optional<std::string> name = Attribute(tag, "VAR")) {
    const VariableDefinition* v = context.engine.definitions.Variable(*name);
    if (v != nullptr && v->width > 0) length = v->width;
  }
  // The text area may use every row still in the budget.
  AreaRows area{context.NewArea(), context.panel.budget, 0, false};
  const long perRow = std::max(context.width() - 1, 0);
  // A print panel has no bottom to fill: its rows end with the text.
  while (area.limit > 0 && area.rows < area.limit && !(context.print() && length <= 0)) {
    std::string line = context.Blank(context.width());
    long n = std::min(length, perRow);
    if (n > 0) line.replace(1, static_cast<std::size_t>(n), static_cast<std::size_t>(n), 'O');
    length -= n;
    TrimTrailingWhitespace(&line);
    context.lines.ClearBlankTracker();
    context.lines.Add(LineKind::Body, area, std::move(line), {});
  }
  // Marks the rest as taken, so RenderPanel adds no blank filler afterwards.
  context.panel.restTaken = true;
}

// True when `word` ends the panel: its end tag (`*ended` is set) or another
// panel's start, which is left to be read again.
bool AtPanelEnd(PanelContext& context, std::string_view word, bool* ended) {
  if (word == "EPANEL" || word == "EPRTPNL" || word == "EPRTHEAD") {
    *ended = true;
    return true;
  }
  // Another panel's start tag is put back for the caller to read; `*ended` stays false, so the end
  // tag counts as missing.
  if (!IsPanelStartWord(word)) return false;
  context.Unread();
  return true;
}

}  // namespace

void RenderPanel(PanelContext& context, std::string_view tag) {
  Engine& engine = context.engine;
  PanelState& panel = context.panel;
  PanelInfo& info = panel.info;
  const std::string word = TagWord(tag);
  info.print = word == "PRTPNL" || word == "PRTHEAD";
  info.name = Attribute(tag, "NAME").value_or("UNKNOWN");
  // WIDTH defaults to 80 and DEPTH to 24, each clamped to the screen limits; print panels get a
  // depth of 8888 instead.
  info.width = std::clamp(NumericAttribute(tag, "WIDTH").value_or(80), 1, kMaxScreenWidth);
  info.depth = info.print
                   ? 8888
                   : std::clamp(NumericAttribute(tag, "DEPTH").value_or(24), 1, kMaxScreenDepth);
  // One row less than the depth, as the title row is not subtracted anywhere below.
  panel.budget = info.depth - 1;
  const int w = info.width;

  AreaRows none;
  context.lines.Add(LineKind::Marker, none,
                    MarkerLine("PANEL", info.name, info.number, w, info.depth, info.print ? 1 : 0),
                    {});
  panel.truthTable = AttributeOr(tag, "TT");
  panel.keyList = AttributeOr(tag, "KEYL");

  // Title.
  std::string title;
  SourceRef titleRef;
  if (engine.texts.Read()) {
    title = engine.texts.text();
    titleRef = engine.texts.ref();
  } else {
    // With no text behind the tag, a TITLE attribute naming a variable with text overrides this
    // default.
    title = info.print ? " " : "---Unknown Panel Title---";
    if (std::optional<std::string> name = Attribute(tag, "TITLE")) {
      const VariableDefinition* v = engine.definitions.Variable(*name);
      if (v != nullptr && !v->text.empty()) {
        title = v->text;
        titleRef = v->ref;
      }
    }
  }
  context.EmitTitle(title, titleRef, none, LineKind::Title);
  // Kept so a DATETIME separator can write into the title row after it was emitted.
  const std::size_t titleLine = context.lines.size() - 1;

  // Top separator.
  std::optional<std::string> topsep = Attribute(tag, "TOPSEP");
  // An absent TOPSEP is not "NONE", so it reaches the final branch and gets the system-name line;
  // every kind but NONE costs one row.
  if (topsep != std::optional<std::string>("NONE")) {
    std::string line = context.Blank(w);
    if (info.print || topsep == std::optional<std::string>("SPACE")) {
    } else if (topsep == std::optional<std::string>("RULE")) {
      if (w > 2)
        line.replace(1, static_cast<std::size_t>(w - 2), static_cast<std::size_t>(w - 2), '-');
    } else if (topsep == std::optional<std::string>("DATETIME")) {
      // At width 80 the date starts at column 61 and the time at column 71, with a 10-character
      // placeholder put into the title at column 69.
      PlaceText(&line, w - 19, "OO/OO/OO", engine.lead);
      PlaceText(&line, w - 9, "OO:OO:OO", engine.lead);
      std::string& titleText = context.lines.lines()[titleLine].text;
      titleText.resize(static_cast<std::size_t>(w), ' ');
      PlaceText(&titleText, w - 11, "xxxxxxxxxx", engine.lead);
    } else {
      PlaceText(&line, w - 19, "System: xxxxxxxxxx", engine.lead);
    }
    TrimTrailingWhitespace(&line);
    context.lines.ClearBlankTracker();
    context.lines.Add(LineKind::Title, none, std::move(line), {});
    context.lines.SetBlankTracker();
    panel.budget -= 1;
  }

  // Function keys, menu bar and message lines.
  if (!panel.keyList.empty()) {
    panel.keyLines = MeasureKeys(context);
    panel.budget -= panel.keyLines;
  }
  // No screen has more message lines than rows: a mistyped MSGL cannot fill
  // the disk with blank lines.
  panel.messageLines =
      std::min(NumericAttribute(tag, "MSGL").value_or(info.print ? 0 : 1), kMaxScreenDepth);
  panel.budget -= panel.messageLines;

  // Runs only after every frame row is subtracted, because it compares the area depths with what
  // is left.
  PreScan(context);

  // The body.
  std::string unit, bodyWord;
  bool ended = false;
  for (;;) {
    if (!context.NextUnit(&unit, &bodyWord)) break;
    // An imbed stops the panel: an error line is emitted, the rest of the panel is skipped, and
    // the function returns with no filler, command line, keys or end marker. RowCountError reports
    // nothing for such a panel.
    if (IsImbed(unit)) {
      std::vector<std::string> words = Words(unit);
      std::string name = words.size() > 1 ? words[1] : std::string();
      context.lines.ClearBlankTracker();
      context.lines.Add(LineKind::Body, none,
                        "Imbedded file " + name + " could not be found.  Terminating...",
                        engine.source.CurrentRef(), ColourMark::Error);
      panel.imbedStopped = true;
      info.imbedStopped = true;
      while (context.NextUnit(&unit, &bodyWord) && !AtPanelEnd(context, bodyWord, &ended)) {
      }
      // The caller resumes reading after this unit.
      panel.endUnit = engine.source.UnitIndex();
      return;
    }
    if (AtPanelEnd(context, bodyWord, &ended)) break;
    if (bodyWord == "DATA")
      RenderDataArea(context, unit);
    else if (bodyWord == "LIST")
      RenderListArea(context, unit);
    else if (bodyWord == "MENU")
      RenderMenuArea(context, unit);
    else if (bodyWord == "INFO")
      RenderInfoArea(context, unit);
    else if (bodyWord == "TEXT")
      RenderTextArea(context, unit);
    else if (bodyWord == "PRTTRAIL" && engine.texts.Read())
      context.EmitTitle("* * * * *   " + engine.texts.text() + "   * * * * *", engine.texts.ref(),
                        none);
  }
  // Saved before the command line is read again, which moves the source back.
  panel.endUnit = engine.source.UnitIndex();

  // The end of the panel.
  if (!ended)
    context.lines.Add(LineKind::Body, none, "---Panel end tag missing---", {}, ColourMark::Error);
  // Blank filler keeps a display panel at its full depth; forced blanks are kept even after
  // another blank line.
  if (!panel.restTaken && panel.remaining > 0 && !info.print)
    for (int i = 0; i < panel.remaining; ++i) context.lines.AddForcedBlank(LineKind::Body, none);
  // Moves back to the command-line tag so it and its prompt text are read again and drawn below
  // the body.
  if (panel.commandLine && engine.source.Reposition(panel.commandLineUnit) &&
      context.NextUnit(&unit, &bodyWord))
    RenderCommandLine(context, unit, bodyWord);
  if (!panel.keyList.empty()) RenderKeys(context);
  // Message rows are forced blanks at the bottom, of the Command kind.
  for (int i = 0; i < panel.messageLines; ++i)
    context.lines.AddForcedBlank(LineKind::Command, none);
  context.lines.Add(LineKind::EndMarker, none, "*@EPANEL: " + info.name, {});
}

}  // namespace zev::uimsim
