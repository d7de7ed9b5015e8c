/*
 * Renders help modules and panel information areas into the panel's line list. RenderHelpModule
 * and RenderInfoArea set up the panel state, the title and an AreaRows body. They then run a
 * HelpEngine, which reads tags through PanelContext until the end tag, a panel boundary or, in
 * area mode, an imbed. The engine keeps layout state across tags: margins, a stack of open lists,
 * nesting counters, the pending definition term and saved figure margins. Start tags change this
 * state and end tags undo it, so each pair must balance. All wrapped text goes through Emit.
 */
#include "help_engine.h"

#include <algorithm>
#include <cstdio>

#include "area_renderers.h"
#include "display_text.h"
#include "tag_attributes.h"
#include "uim_tags.h"

namespace zev::uimsim {
namespace {

// One open list. items counts its :LI tags so far and gives the item number; compact skips the
// blank line before each item.
struct ListLevel {
  int kind = 2;  // 1 ordered, 2 simple, 3 unordered
  int items = 0;
  bool compact = false;
};

// Gives a non-negative result for a negative value: Modulo(-1, 4) is 3.
int Modulo(int value, int by) {
  return ((value % by) + by) % by;
}

// Pads a short text with blanks and never shortens a long one.
std::string PadTo(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

class HelpEngine {
 public:
  // areaMode is set for :INFO areas. There, headings keep the margin, :LINES adds no leading
  // blank, and imbeds and panel-ending tags stop Run.
  HelpEngine(PanelContext& context, bool areaMode, int width, AreaRows body)
      : context_(context),
        texts_(context.engine.texts),
        areaMode_(areaMode),
        width_(width),
        body_(body) {}

  int margin = 2;        // the indent, a column counted from 1
  int rightMargin = 78;  // text may reach column rightMargin - 1 (from 0)

  // Returned by reference so that callers see the rows the engine has counted.
  AreaRows& body() { return body_; }

  // Reads and renders tags up to `endWord`. Returns how the loop ended.
  LoopEnd Run(std::string_view endWord);

 private:
  void Handle(std::string_view unit, const std::string& word);
  void Blank() { context_.lines.Add(LineKind::Body, body_, std::string(), {}); }
  void Emit(std::string_view text, SourceRef ref, int hang = 0, int continuation = 0,
            bool lineOriented = false);
  bool ReadText() { return texts_.Read(false); }
  void EmitTagText(int hang = 0, int continuation = 0) {
    if (ReadText()) Emit(texts_.text(), texts_.ref(), hang, continuation);
  }
  void LineOrientedBlock();
  void Heading(std::string_view word);
  void ListItem();

  PanelContext& context_;
  TextReader& texts_;
  const bool areaMode_;
  const int width_;
  AreaRows body_;
  std::vector<ListLevel> lists_;
  // Nesting depths of ordered and unordered lists, which choose the numbering and bullet styles.
  int ordered_ = 0, unordered_ = 0;
  bool compactDefinitions_ = false;
  std::string term_, termHeading_;
  SourceRef termRef_, termHeadingRef_;
  // Lets consecutive instruction tags share a single leading blank line.
  std::string previousTag_;
  bool figureFramed_ = false;
  // figureRight_ of 0 means no figure margins are saved.
  int figureMargin_ = 0, figureRight_ = 0;
};

void HelpEngine::Emit(std::string_view text, SourceRef ref, int hang, int continuation,
                      bool lineOriented) {
  // Converts the 1-based margin to a 0-based column and moves it left by `hang` so that a label
  // hangs outside the margin. Example: margin 12 with hang 6 gives column 5. Both ends are clamped
  // to the width.
  int first = std::clamp(margin - hang - 1, 0, std::max(width_ - 1, 0));
  int last = std::clamp(rightMargin - 1, 0, std::max(width_ - 1, 0));
  // Keeps at least one column even when the margins cross.
  if (last < first) last = first;
  if (lineOriented && IsBlankText(text)) {
    // Blank lines of preformatted text are kept.
    context_.lines.ClearBlankTracker();
    context_.lines.Add(LineKind::Body, body_, std::string(), ref);
    return;
  }
  context_.EmitWrapped(text, ref, WrapFrame{first, continuation, last, lineOriented}, body_);
}

// Emits every text line as preformatted until the reader has no more.
void HelpEngine::LineOrientedBlock() {
  while (texts_.Read(true)) Emit(texts_.text(), texts_.ref(), 0, 0, true);
}

void HelpEngine::Heading(std::string_view word) {
  const int saved = margin;
  // Outside area mode a heading starts 4 columns left of the margin, but never left of column 2.
  if (!areaMode_) margin = std::max(margin - 4, 2);
  Blank();
  if (ReadText()) {
    const std::string& text = texts_.text();
    bool centred = word == "H1" || word == "XH1";
    // Only H1 and XH1 are centred, and only when the text without its phrase tags fits within
    // width - 2. Otherwise the heading wraps like normal text.
    if (centred && static_cast<int>(RemovePhraseTags(text).size()) <= width_ - 2) {
      ColourMark mark;
      std::string line = context_.TitleLine(text, &mark, width_);
      TrimTrailingWhitespace(&line);
      context_.lines.Add(LineKind::Body, body_, std::move(line), texts_.ref(), mark);
    } else {
      Emit(text, texts_.ref());
    }
  }
  Blank();
  margin = saved;
}

void HelpEngine::ListItem() {
  ListLevel* level = lists_.empty() ? nullptr : &lists_.back();
  // The count is raised before the label is built, so the first item is number 1.
  if (level != nullptr) ++level->items;
  if (level == nullptr || !level->compact) Blank();
  std::string label;
  if (level != nullptr && level->kind == 1) {
    int n = level->items;
    // Letters cycle back to 'a' after 'z'.
    char letter = static_cast<char>('a' + Modulo(n - 1, 26));
    char buffer[32];
    // Ordered-list depth chooses the style: depth 1 " 1.  ", depth 2 "  a.  ", depth 3 " 1)  ",
    // depth 4 "  a)  ". Example: item 3 at depth 2 gives "  c.  ".
    switch (Modulo(ordered_, 4)) {
      case 1:
        std::snprintf(buffer, sizeof buffer, " %2d.  ", n);
        break;
      case 2:
        std::snprintf(buffer, sizeof buffer, "  %c.  ", letter);
        break;
      case 3:
        std::snprintf(buffer, sizeof buffer, " %2d)  ", n);
        break;
      default:
        std::snprintf(buffer, sizeof buffer, "  %c)  ", letter);
        break;
    }
    label = buffer;
  } else if (level != nullptr && level->kind == 3) {
    // Bullets cycle with unordered depth: depth 1 gives " o  ", depth 2 " -  " and depth 3 " -- ".
    static constexpr const char* kBullets[] = {" -- ", " o  ", " -  "};
    label = kBullets[Modulo(unordered_, 3)];
  }
  // Hang and continuation both equal the label's width, so wrapped lines line up after the label.
  const int hang = static_cast<int>(label.size());
  if (ReadText())
    Emit(label + texts_.text(), texts_.ref(), hang, hang);
  else if (!label.empty())
    Emit(label, context_.engine.source.CurrentRef(), hang, hang);
}

void HelpEngine::Handle(std::string_view unit, const std::string& word) {
  // Instructions use the full width, and a run of instruction tags gets only one blank line before
  // it.
  const bool instruction = word == "BOTINST" || word == "TOPINST";
  if (instruction) {
    const int savedRight = rightMargin;
    rightMargin = width_;
    if (previousTag_ != "BOTINST" && previousTag_ != "TOPINST") Blank();
    EmitTagText();
    rightMargin = savedRight;
  } else if (word == "DDHD") {
    // The term heading is padded to 10 columns plus two blanks, so wrapped description lines
    // continue at column 12.
    if (ReadText()) Emit(PadTo(termHeading_, 10) + "  " + texts_.text(), texts_.ref(), 0, 12);
  } else if (word == "DD") {
    if (!compactDefinitions_) Blank();
    std::string description = ReadText() ? texts_.text() : std::string();
    // A nonzero unit marks a term ref that has been set. Without one, the description's ref is
    // used.
    Emit(PadTo(term_, 10) + "  " + description, termRef_.unit != 0 ? termRef_ : texts_.ref(), 0,
         12);
  } else if (word == "DL") {
    compactDefinitions_ = HasKeyword(unit, "COMPACT");
    Blank();
  } else if (word == "DTHD") {
    if (ReadText()) {
      termHeading_ = texts_.text();
      termHeadingRef_ = texts_.ref();
    }
  } else if (word == "DT") {
    if (ReadText()) {
      term_ = texts_.text();
      termRef_ = texts_.ref();
    }
  } else if (word == "FIGCAP") {
    const int savedMargin = margin, savedRight = rightMargin;
    margin = 2;
    rightMargin = width_;
    Blank();
    if (ReadText()) Emit("Figure:  " + texts_.text(), texts_.ref(), 0, 4);
    margin = savedMargin;
    rightMargin = savedRight;
  } else if (word == "FIG") {
    // Saves the margins for :EFIG and uses the full width. A frame is drawn unless FRAME is NONE,
    // and the figure body is then read as preformatted lines.
    figureMargin_ = margin;
    figureRight_ = rightMargin;
    margin = 2;
    rightMargin = width_;
    figureFramed_ = AttributeOr(unit, "FRAME") != "NONE";
    if (figureFramed_) {
      context_.lines.Add(LineKind::Body, body_,
                         " " + std::string(static_cast<std::size_t>(std::max(width_ - 1, 0)), '-'),
                         {});
      Blank();
    }
    LineOrientedBlock();
  } else if (word == "EFIG") {
    if (figureFramed_) {
      context_.lines.Add(LineKind::Body, body_,
                         " " + std::string(static_cast<std::size_t>(std::max(width_ - 1, 0)), '-'),
                         {});
      Blank();
    }
    // Restores only margins that :FIG saved, so a stray :EFIG leaves the margins alone.
    if (figureRight_ != 0) {
      margin = figureMargin_;
      rightMargin = figureRight_;
      figureRight_ = 0;
    }
    figureFramed_ = false;
  } else if (word == "H1" || word == "XH1" || word == "H2" || word == "XH2" || word == "H3" ||
             word == "XH3" || word == "H4" || word == "XH4") {
    Heading(word);
  } else if (word == "LINES") {
    const int savedRight = rightMargin;
    rightMargin = width_;
    if (!areaMode_) Blank();
    LineOrientedBlock();
    rightMargin = savedRight;
  } else if (word == "LI") {
    ListItem();
  } else if (word == "LP") {
    Blank();
    EmitTagText();
  } else if (word == "NOTE" || word == "NT") {
    // Notes stay indented by 4 until :ENOTE or :ENT.
    margin += 4;
    Blank();
    if (ReadText()) Emit("Note:  " + texts_.text(), texts_.ref());
  } else if (word == "OL") {
    ++ordered_;
    lists_.push_back({1, 0, HasKeyword(unit, "COMPACT")});
    margin += 6;
  } else if (word == "P" || word == "PC" || word == "ISCH") {
    Blank();
    EmitTagText();
  } else if (word == "PARML") {
    margin += 4;
  } else if (word == "PD") {
    EmitTagText();
  } else if (word == "PT") {
    // A parameter term starts 4 columns left of the parameter-list margin.
    margin -= 4;
    Blank();
    EmitTagText();
    margin += 4;
  } else if (word == "SL") {
    lists_.push_back({2, 0, HasKeyword(unit, "COMPACT")});
    margin += 4;
  } else if (word == "UL") {
    ++unordered_;
    lists_.push_back({3, 0, HasKeyword(unit, "COMPACT")});
    margin += 4;
  } else if (word == "XMP") {
    const int savedRight = rightMargin;
    margin += 4;
    rightMargin = width_;
    Blank();
    LineOrientedBlock();
    margin -= 4;
    rightMargin = savedRight;
  } else if (word == "EDL") {
    compactDefinitions_ = false;
  } else if (word == "EOL") {
    --ordered_;
    if (!lists_.empty()) lists_.pop_back();
    margin -= 6;
  } else if (word == "ENOTE" || word == "ENT" || word == "EPARML") {
    margin -= 4;
  } else if (word == "ESL") {
    if (!lists_.empty()) lists_.pop_back();
    margin -= 4;
  } else if (word == "EUL") {
    --unordered_;
    if (!lists_.empty()) lists_.pop_back();
    margin -= 4;
  }
  // Every tag is recorded, including ones that are not handled.
  previousTag_ = word;
}

LoopEnd HelpEngine::Run(std::string_view endWord) {
  std::string unit, word;
  while (context_.NextUnit(&unit, &word)) {
    // The end tag is consumed and not unread.
    if (word == endWord) return LoopEnd::EndTag;
    // The imbed is unread and left for the caller, which returns without finishing the area.
    if (IsImbed(unit) && areaMode_) {
      context_.Unread();
      return LoopEnd::Imbed;
    }
    // The tag is unread so that the caller's next read sees the next panel or the end of this one.
    if (IsPanelStartWord(word) || (areaMode_ && PanelContext::EndsPanel(word))) {
      context_.Unread();
      return LoopEnd::Boundary;
    }
    if (!word.empty()) Handle(unit, word);
  }
  // A source that runs out is treated as a boundary.
  return LoopEnd::Boundary;
}

}  // namespace

void RenderHelpModule(PanelContext& context, std::string_view tag) {
  PanelInfo& info = context.panel.info;
  info.help = true;
  info.print = false;
  info.name = Attribute(tag, "NAME").value_or("UNKNOWN");
  // Missing attributes give 80 by 24; both values are kept within the screen limits.
  info.width = std::clamp(NumericAttribute(tag, "WIDTH").value_or(80), 1, kMaxScreenWidth);
  info.depth = std::clamp(NumericAttribute(tag, "DEPTH").value_or(24), 1, kMaxScreenDepth);
  const int w = info.width;
  AreaRows none;
  context.lines.Add(LineKind::Marker, none,
                    MarkerLine("HELP", info.name, info.number, w, info.depth, 0), {});
  if (context.engine.texts.Read())
    context.EmitTitle(context.engine.texts.text(), context.engine.texts.ref(), none,
                      LineKind::Title);
  else
    context.EmitTitle("---Unknown Help Title---", {}, none, LineKind::Title);
  context.lines.AddForcedBlank(LineKind::Title, none);

  // The body may use the panel depth less four lines.
  HelpEngine engine(context, false, w, AreaRows{context.NewArea(), info.depth - 4, 0, true});
  // An 80-column panel gets margin 6 and right margin 73; any other width gets 2 and w - 2.
  engine.margin = w == 80 ? 6 : 2;
  engine.rightMargin = w == 80 ? 73 : w - 2;
  LoopEnd end = engine.Run("EHELP");
  context.panel.endUnit = context.engine.source.UnitIndex();

  AreaRows& body = engine.body();
  // "More..." is shown when the body overflowed its limit. Otherwise the body is padded with
  // blanks up to the limit.
  const bool more = body.limit > 0 && body.rows > body.limit;
  while (body.limit > 0 && body.rows < body.limit)
    context.lines.AddForcedBlank(LineKind::Body, body);
  if (end != LoopEnd::EndTag)
    context.lines.Add(LineKind::Body, none, "---Help module end tag :EHELP missing---", {},
                      ColourMark::Error);
  std::string indicator = context.Blank(w);
  // Both indicator texts are 7 bytes, placed from column w - 8.
  PlaceText(&indicator, w - 8, more ? "More..." : " Bottom", context.engine.lead);
  context.lines.ClearBlankTracker();
  context.lines.Add(LineKind::Command, none, std::move(indicator), {});
  AreaRows keys{context.NewArea(), 2, 0, false};
  // Below 69 columns the keys are split over two shorter lines.
  if (w < 69) {
    context.lines.Add(LineKind::Key, keys, " F3=Exit help     F10=Move to top", {});
    context.lines.Add(LineKind::Key, keys, " F11=Questra   F24=More keys", {});
  } else {
    context.lines.Add(LineKind::Key, keys,
                      " F3=Exit help   F10=Move to top   F11=Questra   F12=Cancel", {});
    context.lines.Add(LineKind::Key, keys, " F13=Zerudadivar Idovezaro        F14=Print help", {});
  }
  context.lines.AddForcedBlank(LineKind::Command, none);
  context.lines.Add(LineKind::EndMarker, none, "*@EHELP: " + info.name, {});
}

void RenderInfoArea(PanelContext& context, std::string_view tag) {
  const bool print = context.print();
  // A print panel lays its information out 80 columns wide, but never wider
  // than the panel itself.
  const int w = print ? std::min(context.width(), 80) : context.width();
  int depth = context.panel.info.depth;
  if (print) {
    depth = 8888;
  } else if (Attribute(tag, "DEPTH") == std::optional<std::string>("*")) {
    // DEPTH('*') takes the rows left in the panel and marks them as taken. A numeric DEPTH is
    // capped at kMaxScreenDepth.
    depth = context.panel.remaining;
    context.panel.restTaken = true;
  } else if (std::optional<int> value = NumericAttribute(tag, "DEPTH")) {
    depth = std::min(*value, kMaxScreenDepth);
  }
  if (context.engine.texts.Read()) {
    AreaRows title{context.NewArea(), depth, 0, false};
    context.EmitTitle(context.engine.texts.text(), context.engine.texts.ref(), title,
                      LineKind::Body, w);
    // A title uses one row of the area's depth.
    depth -= 1;
  }
  const bool scroll = AttributeOr(tag, "SCROLL") == "YES";
  std::string botsep = AttributeOr(tag, "BOTSEP");
  // BOTSEP(RULE) gives a dashed line and NONE gives nothing. Any other value gives a blank line
  // that carries More/Bottom when scrolling. A separator uses one row.
  const int separator = botsep == "RULE" ? 2 : botsep == "NONE" ? 0 : 1;
  if (separator != 0) depth -= 1;

  HelpEngine engine(context, true, w, AreaRows{context.NewArea(), std::max(depth, 0), 0, scroll});
  engine.margin = 2;
  engine.rightMargin = std::min(w - 2, 73);
  // After an imbed, no padding or separator is written here.
  if (engine.Run("EINFO") == LoopEnd::Imbed) return;

  AreaRows& body = engine.body();
  const bool more = body.limit > 0 && body.rows > body.limit;
  // Print panels are not padded up to their depth.
  if (!print)
    while (body.limit > 0 && body.rows < body.limit)
      context.lines.AddForcedBlank(LineKind::Body, body);
  AreaRows none;
  if (separator == 1) {
    std::string line = context.Blank(w - 1);
    if (scroll) PlaceText(&line, w - 8, more ? "More..." : " Bottom", context.engine.lead);
    context.lines.ClearBlankTracker();
    context.lines.Add(LineKind::Body, none, std::move(line), {});
  } else if (separator == 2) {
    context.lines.ClearBlankTracker();
    context.lines.Add(LineKind::Body, none,
                      std::string(static_cast<std::size_t>(std::max(w - 1, 0)), '-'), {});
  }
}

}  // namespace zev::uimsim
