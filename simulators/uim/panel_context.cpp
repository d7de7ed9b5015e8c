/*
 * Implements the helpers PanelContext gives the area renderers: wrapping and emitting text into
 * the panel's screen lines, centring titles, testing conditions against the panel's truth table,
 * and reading units from the source. It also provides the free MarkerLine and HeadingWords
 * helpers. Lines go through lines.Add with the caller's AreaRows, so the caller's area keeps its
 * own row count.
 */
#include "panel_context.h"

#include <cstdio>

#include "display_text.h"
#include "uim_tags.h"

namespace zev::uimsim {

int PanelContext::EmitWrapped(std::string_view text, SourceRef ref, const WrapFrame& frame,
                              AreaRows& area, LineKind kind, int variant) {
  std::vector<WrappedLine> wrapped = WrapText(text, frame, engine.lead);
  for (WrappedLine& line : wrapped)
    lines.Add(kind, area, std::move(line.text), ref,
              line.cut ? ColourMark::Error : ColourMark::Normal, variant);
  // CountWrapped gives the same count without emitting anything.
  return static_cast<int>(wrapped.size());
}

int PanelContext::CountWrapped(std::string_view text, const WrapFrame& frame) const {
  return static_cast<int>(WrapText(text, frame, engine.lead).size());
}

std::string PanelContext::TitleLine(std::string_view input, ColourMark* mark, int lineWidth) const {
  const int w = lineWidth > 0 ? lineWidth : width();
  std::string line = Blank(w);
  std::string text = RemovePhraseTags(input);
  *mark = ColourMark::Normal;
  if (text.empty()) return line;
  const int length = static_cast<int>(text.size());
  // Example: width 80 and a 90-column text give the text cut to 78 from column 1, "..." over
  // columns 75 to 77, and an error mark. A 20-column text starts at (80 - 20) / 2 = 30.
  if (length > w - 2) {
    PlaceText(&line, 1, CutToWidth(text, static_cast<std::size_t>(std::max(w - 2, 0)), engine.lead),
              engine.lead);
    PlaceText(&line, w - 5, "...", engine.lead);
    *mark = ColourMark::Error;
  } else {
    PlaceText(&line, (w - length) / 2, text, engine.lead);
  }
  return line;
}

void PanelContext::EmitTitle(std::string_view text, SourceRef ref, AreaRows& area, LineKind kind,
                             int lineWidth) {
  ColourMark mark;
  std::string line = TitleLine(text, &mark, lineWidth);
  lines.Add(kind, area, std::move(line), ref, mark);
}

bool PanelContext::ConditionTrue(std::string_view condition, int row) const {
  const TruthTableEntry* entry = ConditionEntry(condition);
  // An unknown condition, or a row outside the entry's values, counts as true. Example: values
  // "10" make row 2 false.
  if (entry == nullptr || row < 1 || static_cast<std::size_t>(row) > entry->values.size())
    return true;
  return entry->values[static_cast<std::size_t>(row - 1)] != '0';
}

bool PanelContext::NextUnit(std::string* unit, std::string* word) {
  if (engine.source.Next(unit, true) == UnitResult::End) return false;
  *word = TagWord(*unit);
  return true;
}

bool PanelContext::EndsPanel(std::string_view word) {
  // The start of another panel also ends this one.
  return word == "EPANEL" || word == "EPRTPNL" || word == "EPRTHEAD" || IsPanelStartWord(word);
}

std::string MarkerLine(std::string_view kind, std::string_view name, int number, int width,
                       int depth, int flag) {
  std::string line = "*@S";
  line.append(kind);
  line.append(": ");
  line.append(name);
  if (name.size() < 32) line.append(32 - name.size(), ' ');
  char numbers[64];
  // Example: number 1, width 80, depth 24 and flag 0 append " 1 80 24 0".
  std::snprintf(numbers, sizeof numbers, " %d %d %d %d", number, width, depth, flag);
  line.append(numbers);
  return line;
}

std::vector<std::string> HeadingWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  // Words after the fifth are dropped.
  while (at < text.size() && words.size() < 5) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\t')) ++at;
    if (at >= text.size()) break;
    std::string word;
    // A quoted word ends at a single apostrophe. An unclosed quote runs to the end of the text,
    // and '' alone gives an empty word.
    if (text[at] == '\'') {
      ++at;
      while (at < text.size()) {
        if (text[at] == '\'') {
          if (at + 1 < text.size() && text[at + 1] == '\'') {
            word.push_back('\'');
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        word.push_back(text[at++]);
      }
    } else {
      while (at < text.size() && text[at] != ' ' && text[at] != '\n' && text[at] != '\t')
        word.push_back(text[at++]);
    }
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace zev::uimsim
