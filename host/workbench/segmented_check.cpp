/*
 * Checks segmented text against the segment views parsed from it and words each failure with a
 * 1-based line number. CheckSegmentedText rebuilds the text view by view, as start tag, text and
 * end tag, and stops at the first byte that does not fit. Markup inside a segment's text, or text
 * outside any segment, is therefore reported where it sits.
 */
#include "zev/workbench/segmented_check.h"

#include <algorithm>

#include "zev/exits/segment_markup.h"
#include "zev/platform/text_case.h"

namespace zev::workbench {
namespace {

// The markup at `pos` as the message shows it: up to its period, at most
// a few characters.
std::string MarkupAt(std::string_view text, std::size_t pos) {
  // Example: at "x.y" from offset 0 the period is at 1, so the 2 bytes "x." are shown; with no
  // period 12 bytes are shown, and never more than 24.
  std::size_t end = text.find('.', pos);
  std::size_t length =
      end == std::string_view::npos ? 12 : std::min<std::size_t>(end + 1 - pos, 24);
  std::string shown(text.substr(pos, length));
  std::replace(shown.begin(), shown.end(), '\n', ' ');
  return shown;
}

std::string StrayAt(std::string_view text, std::size_t pos) {
  return LineOf(text, pos) + " holds \"" + MarkupAt(text, pos) +
         "\", which reads as segment markup";
}

}  // namespace

std::string LineOf(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  return "line " +
         std::to_string(
             std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n') +
             1);
}

bool CheckPreparedText(std::string_view text, std::string* error) {
  std::size_t at = exits::FindSegmentMarkup(text);
  if (at == std::string_view::npos) return true;
  *error = StrayAt(text, at);
  return false;
}

bool CheckSegmentedText(std::string_view text, std::string* error) {
  std::size_t pos = 0;
  // Numbered segments must run 1, 2, 3 ... in order with none left out; views with an empty kind
  // carry no number and are not counted.
  std::uint32_t expected = 1;
  std::size_t lastEnd = std::string_view::npos;
  for (const exits::SegmentView& s : exits::ParseSegmentedViews(text)) {
    // Every byte belongs to a segment: text after an end tag means that the
    // end tag stood inside a segment's text.
    if (s.kind.empty() && !s.text.empty()) {
      *error = lastEnd != std::string_view::npos
                   ? StrayAt(text, lastEnd)
                   : LineOf(text, pos) + " holds text outside any segment";
      return false;
    }
    // Tags read in either letter case.
    std::string start = exits::StartTagOf(s);
    if (!platform::StartsWithNoCase(text, pos, start)) {
      *error = StrayAt(text, pos);
      return false;
    }
    if (!s.kind.empty()) {
      if (s.number != expected) {
        *error = LineOf(text, pos) + ": segment " + std::to_string(s.number) + " where segment " +
                 std::to_string(expected) + " should begin";
        return false;
      }
      if (!s.closed) {
        *error = LineOf(text, pos) + ": segment " + std::to_string(s.number) + " has no end";
        return false;
      }
      ++expected;
    }
    pos += start.size();
    // stray is an offset within the segment's text, so pos + stray names the same byte in the
    // whole text.
    std::size_t stray = exits::FindSegmentMarkup(s.text);
    if (stray != std::string::npos || text.compare(pos, s.text.size(), s.text) != 0) {
      *error = StrayAt(text, stray != std::string::npos ? pos + stray : pos);
      return false;
    }
    pos += s.text.size();
    std::string end = exits::EndTagOf(s);
    if (!platform::StartsWithNoCase(text, pos, end)) {
      *error = StrayAt(text, pos);
      return false;
    }
    lastEnd = pos;
    pos += end.size();
  }
  // Bytes after the last end tag belong to no view.
  if (pos != text.size()) {
    *error = StrayAt(text, std::min(pos, text.size()));
    return false;
  }
  return true;
}

}  // namespace zev::workbench
