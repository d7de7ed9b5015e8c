/*
 * Cuts a text into tokens using a markup table: line prefixes at a line start, known tags,
 * entities, and text between them. Tokens hold byte offsets and the matching rule, not copies.
 * Each non-text token first closes the pending text, so no text token overlaps another token.
 */
#include "zev/workbench/markup_tokens.h"

#include <cctype>

#include "zev/platform/code_page.h"

namespace zev::workbench {
namespace {

// Letters, digits and _-$#@ make up entity names, and tag names before the table's own name
// characters are added.
bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '$' ||
         c == '#' || c == '@';
}

// Tag names may hold the table's own name characters too; blanks that end
// the run ("[Footnote : 12,40]") are not part of the name.
std::string_view TagNameAt(const MarkupTable& table, std::string_view text, std::size_t begin,
                           std::size_t* end) {
  std::size_t pos = begin;
  while (pos < text.size() &&
         (IsNameChar(text[pos]) ||
          (text[pos] != '\0' && table.nameCharacters.find(text[pos]) != std::string::npos)))
    ++pos;
  *end = pos;
  std::string_view name = text.substr(begin, pos - begin);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

// End of a tag whose name ends at `pos`: behind the first tag end outside
// quotes; a tag that never ends runs to the end of the text.
std::size_t TagEnd(const MarkupTable& table, std::string_view text, std::size_t pos) {
  // A quote character opens a stretch that only the same character closes, and a tag end inside it
  // does not count. An unclosed quote runs the tag to the end of the text.
  char quote = '\0';
  while (pos < text.size()) {
    char c = text[pos];
    if (quote != '\0') {
      if (c == quote) quote = '\0';
    } else if (table.quotes.find(c) != std::string::npos && c != '\0') {
      quote = c;
    } else if (table.Matches(text, pos, table.tagEnd)) {
      return pos + table.tagEnd.size();
    }
    pos += static_cast<std::size_t>(platform::CharLength(text.data(), pos, text.size()));
  }
  return text.size();
}

}  // namespace

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::vector<Token> Tokenize(const MarkupTable& table, std::string_view text, bool atLineStart,
                            const std::function<bool()>& stopped) {
  // Asks the stop callback once per 65536 bytes. On true, it returns the tokens made so far,
  // without the text pending since the last token.
  constexpr std::size_t kStopStride = 1 << 16;
  std::size_t nextAsk = kStopStride;
  std::vector<Token> tokens;
  std::size_t textBegin = 0;
  auto flushText = [&](std::size_t at) {
    if (at > textBegin) tokens.push_back({TokenKind::Text, textBegin, at, nullptr, nullptr});
  };
  bool lineStart = atLineStart;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (stopped && pos >= nextAsk) {
      nextAsk = pos + kStopStride;
      if (stopped()) return tokens;
    }
    if (lineStart) {
      lineStart = false;
      // Line rules are tried only at a line start. A text line gives up just its prefix, and the
      // rest of the line is scanned as usual. A comment or protect line takes the whole line
      // through its '\n'.
      if (const LineRule* rule = table.LineAt(text, pos)) {
        flushText(pos);
        std::size_t end = pos + rule->prefix.size();
        if (rule->kind != LineKind::Text) {
          std::size_t newline = text.find('\n', pos);
          end = newline == std::string_view::npos ? text.size() : newline + 1;
          lineStart = true;
        }
        tokens.push_back({TokenKind::Line, pos, end, nullptr, rule});
        pos = textBegin = end;
        continue;
      }
    }
    // A tag start counts only when its name is a known tag; otherwise its bytes stay in the
    // running text.
    if (!table.tagStart.empty() && table.Matches(text, pos, table.tagStart)) {
      std::size_t nameEnd = 0;
      std::string_view name = TagNameAt(table, text, pos + table.tagStart.size(), &nameEnd);
      if (const TagRule* rule = table.FindTag(name)) {
        flushText(pos);
        std::size_t end = TagEnd(table, text, nameEnd);
        // An alone tag also takes one following LF or CRLF, so the scan goes on at a line start.
        if (rule->kind == TagKind::Alone) {
          if (table.Matches(text, end, "\r\n"))
            end += 2;
          else if (table.Matches(text, end, "\n"))
            end += 1;
        }
        tokens.push_back({TokenKind::Tag, pos, end, rule, nullptr});
        lineStart = text[end - 1] == '\n';
        pos = textBegin = end;
        continue;
      }
    }
    // An entity needs at least one name character between its start and its end; a lone start
    // stays text.
    if (!table.entityStart.empty() && table.Matches(text, pos, table.entityStart)) {
      std::size_t nameBegin = pos + table.entityStart.size();
      std::size_t nameEnd = nameBegin;
      while (nameEnd < text.size() && IsNameChar(text[nameEnd])) ++nameEnd;
      if (nameEnd > nameBegin && table.Matches(text, nameEnd, table.entityEnd)) {
        flushText(pos);
        std::size_t end = nameEnd + table.entityEnd.size();
        tokens.push_back({TokenKind::Entity, pos, end, nullptr, nullptr});
        pos = textBegin = end;
        continue;
      }
    }
    lineStart = text[pos] == '\n';
    pos += static_cast<std::size_t>(platform::CharLength(text.data(), pos, text.size()));
  }
  flushText(text.size());
  return tokens;
}

}  // namespace zev::workbench
