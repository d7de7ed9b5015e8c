/*
 * Byte-level text operations for the simulated screen: removing shift bytes and phrase tags,
 * testing for blank text, and writing or cutting text without splitting a double-byte character.
 * Double-byte characters are found by walking from the start of a string with the lead-byte table,
 * because a byte's role depends on the bytes before it. A lead byte in the last position counts as
 * a single byte.
 */
#include "display_text.h"

#include <vector>

#include "uim_tags.h"
#include "uim_text.h"

namespace zev::uimsim {

void RemoveShiftBytes(std::string* text) {
  // Compacts in place: kept bytes are copied forward and the tail is cut off.
  std::size_t out = 0;
  for (char c : *text)
    if (c != kShiftOut && c != kShiftIn) (*text)[out++] = c;
  text->resize(out);
}

bool EndsWithDoubleByte(std::string_view text, const platform::LeadByteTable& lead) {
  bool last = false;
  // `last` ends up telling whether the final step consumed a pair.
  for (std::size_t at = 0; at < text.size();) {
    last = lead(static_cast<unsigned char>(text[at])) && at + 1 < text.size();
    at += last ? 2 : 1;
  }
  return last;
}

std::string RemovePhraseTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t colon = text.find(':', at);
    if (colon == std::string_view::npos) break;
    // A colon that does not start a phrase tag, or has no later period, is kept with the text
    // before it. A tag is removed from its colon through its period.
    std::size_t period =
        IsPhraseTagAt(text, colon) ? text.find('.', colon) : std::string_view::npos;
    if (period == std::string_view::npos) {
      out.append(text.substr(at, colon + 1 - at));
      at = colon + 1;
      continue;
    }
    out.append(text.substr(at, colon - at));
    at = period + 1;
  }
  out.append(text.substr(at));
  return out;
}

bool IsBlankText(std::string_view text) {
  for (char c : text)
    if (!uim::IsWhitespace(c)) return false;
  return true;
}

void TrimTrailingWhitespace(std::string* text) {
  std::size_t end = text->size();
  while (end > 0 && uim::IsWhitespace((*text)[end - 1])) --end;
  text->resize(end);
}

namespace {

// Lead bytes are never below 0x81: a text without high bytes has no
// double-byte characters whatever the code page.
bool HasHighByte(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

}  // namespace

void PlaceText(std::string* line, int column, std::string_view text,
               const platform::LeadByteTable& lead) {
  // Without any high byte there can be no pair, so all the double-byte fixing below is skipped.
  const bool doubleBytes = HasHighByte(*line) || HasHighByte(text);
  const long size = static_cast<long>(line->size());
  long begin = column, end = static_cast<long>(column) + static_cast<long>(text.size());
  // For a negative column, the part of the text left of the line is dropped. Example: column -3
  // with "abcde" writes "de" at column 0.
  if (begin < 0) {
    text.remove_prefix(
        static_cast<std::size_t>(std::min<long>(-begin, static_cast<long>(text.size()))));
    begin = 0;
  }
  if (end > size) end = size;
  if (begin >= end) return;
  // Characters of the line that the span cuts in two lose their other half.
  if (doubleBytes) {
    // Before overwriting, both bytes of any pair in the line that straddles `begin` or `end` are
    // blanked.
    for (long at = 0; at < size;) {
      bool pair =
          lead(static_cast<unsigned char>((*line)[static_cast<std::size_t>(at)])) && at + 1 < size;
      long next = at + (pair ? 2 : 1);
      if (pair && ((at < begin && next > begin) || (at < end && next > end))) {
        (*line)[static_cast<std::size_t>(at)] = ' ';
        (*line)[static_cast<std::size_t>(at + 1)] = ' ';
      }
      at = next;
    }
  }
  // Only end - begin bytes are written, so the line's length never changes.
  line->replace(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin),
                text.substr(0, static_cast<std::size_t>(end - begin)));
  // A lead byte left alone at the cut end of the text becomes a blank.
  if (doubleBytes && static_cast<std::size_t>(end - begin) < text.size()) {
    // Walks the written span from `begin` to find where the last character starts.
    std::size_t at = static_cast<std::size_t>(begin), last = at;
    while (at < static_cast<std::size_t>(end)) {
      last = at;
      at += lead(static_cast<unsigned char>((*line)[at])) && at + 1 < static_cast<std::size_t>(end)
                ? 2
                : 1;
    }
    if (lead(static_cast<unsigned char>((*line)[last])) &&
        last + 1 == static_cast<std::size_t>(end))
      (*line)[last] = ' ';
  }
}

std::string CutToWidth(std::string_view text, std::size_t width,
                       const platform::LeadByteTable& lead) {
  // A text that fits is returned unchanged, even if it holds shift bytes.
  if (text.size() <= width) return std::string(text);
  std::string out;
  bool inRun = false;
  for (std::size_t at = 0; at < text.size();) {
    char c = text[at];
    bool pair = lead(static_cast<unsigned char>(c)) && at + 1 < text.size();
    std::size_t length = pair ? 2 : 1;
    std::size_t room = width - out.size();
    // Inside a run one byte stays free for the shift-in that closes it.
    std::size_t need = length + ((inRun || c == kShiftOut) && c != kShiftIn ? 1 : 0);
    if (need > room) break;
    if (c == kShiftOut) inRun = true;
    if (c == kShiftIn) inRun = false;
    out.append(text.substr(at, length));
    at += length;
  }
  // An open run is closed by a shift-in in the reserved byte, or, if it ended on a bare shift-out,
  // by dropping that byte. In the example above the result is "x".
  if (inRun) {
    if (!out.empty() && out.back() == kShiftOut)
      out.pop_back();
    else
      out.push_back(kShiftIn);
  }
  return out;
}

}  // namespace zev::uimsim
