/*
 * Converts key-line message files between their indented and unindented forms, one line at a time
 * through LineReader. Each line first loses its trailing whitespace and is then sorted by
 * ClassifyKeyLine. Track turns opening and closing keys into an in-block flag. A line of class
 * Other while that flag is set is a continuation line: import strips four blanks from it and
 * export puts them back. Both passes stop once writing to `out` has failed.
 */
#include "vamsg_lines.h"

#include <string>

#include "zev/exits/line_reader.h"
#include "zev/exits/progress.h"

namespace zev::msgcat {
namespace {

constexpr std::string_view kIndent = "    ";
// The blank after "FL:" is part of that key, so "FL:x" does not open a block.
constexpr std::string_view kOpeningKeys[] = {"FL: ", "SL:", "TD:", "UR:"};
constexpr std::string_view kClosingKeys[] = {
    "EML:", "GR:", "ID:", "ML:", "PN:", "SV:", "SY:", "TN:"};

// Covers the blank and tab through carriage return, so the CR of a CRLF line is trimmed as well.
bool IsTrailingSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view WithoutTrailingSpace(std::string_view line) {
  std::size_t end = line.size();
  while (end > 0 && IsTrailingSpace(line[end - 1])) --end;
  return line.substr(0, end);
}

// Follows the continuation flag through one line and gives its class.
KeyLine Track(std::string_view line, bool* inBlock) {
  // Comment and Empty lines leave the flag as it is, so a blank line inside a block does not end
  // the block.
  KeyLine kind = ClassifyKeyLine(line);
  if (kind == KeyLine::OpeningKey) *inBlock = true;
  if (kind == KeyLine::ClosingKey) *inBlock = false;
  return kind;
}

void WriteLine(std::FILE* out, bool indent, std::string_view line) {
  if (indent) std::fwrite(kIndent.data(), 1, kIndent.size(), out);
  // An empty line is written as a lone line feed.
  if (!line.empty()) std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
}

}  // namespace

// Keys match by prefix, and opening keys are tried before closing keys.
KeyLine ClassifyKeyLine(std::string_view line) {
  if (line.empty()) return KeyLine::Empty;
  if (line[0] == '*') return KeyLine::Comment;
  for (std::string_view key : kOpeningKeys)
    if (line.substr(0, key.size()) == key) return KeyLine::OpeningKey;
  for (std::string_view key : kClosingKeys)
    if (line.substr(0, key.size()) == key) return KeyLine::ClosingKey;
  return KeyLine::Other;
}

void ImportKeyLines(std::FILE* in, std::FILE* out, ZEVHWND progressWindow) {
  exits::ProgressReporter progress(progressWindow, in);
  exits::LineReader reader(in);
  progress.Begin();
  bool inBlock = false;
  std::string raw;
  while (!std::ferror(out) && reader.Next(&raw)) {
    progress.Advance(raw.size());
    std::string_view line = WithoutTrailingSpace(raw);
    // Only a continuation line that really starts with four blanks loses them. For example, "
    // more" becomes "more", while "  more" is kept as it is.
    if (Track(line, &inBlock) == KeyLine::Other && inBlock && line.starts_with(kIndent))
      line.remove_prefix(kIndent.size());
    WriteLine(out, false, line);
  }
  progress.End();
}

bool ExportKeyLines(std::FILE* in, std::FILE* out) {
  exits::LineReader reader(in);
  bool inBlock = false;
  std::string raw;
  while (!std::ferror(out) && reader.Next(&raw)) {
    std::string_view line = WithoutTrailingSpace(raw);
    // Every continuation line gets the indent, whether or not it had one before import.
    bool indent = Track(line, &inBlock) == KeyLine::Other && inBlock;
    WriteLine(out, indent, line);
  }
  // Only read errors on `in` are reported here; a write error only ends the loop early.
  return !std::ferror(in);
}

}  // namespace zev::msgcat
