/*
 * Reads attribute values and keywords out of a tag unit. Attribute searches without regard to case
 * for every occurrence of the name that follows a blank or quote, takes a quoted value or an
 * unquoted one ended by a blank, period, newline or tab, joins the values, trims them and
 * upper-cases the result. NumericAttribute and AttributeOr build on Attribute; HasKeyword and
 * Words scan the text on their own.
 */
#include "tag_attributes.h"

#include "uim_text.h"

namespace zev::uimsim {
namespace {

bool IsValueEnd(char c) {
  return c == ' ' || c == '.' || c == '\n' || c == '\t';
}

// The value of one occurrence whose name ends at `at`; false when this
// occurrence gives none.
bool ValueAfter(std::string_view tag, std::size_t at, std::string_view* value) {
  while (at < tag.size() && uim::IsWhitespace(tag[at])) ++at;
  if (at >= tag.size() || tag[at] != '=') return false;
  ++at;
  while (at < tag.size() && uim::IsWhitespace(tag[at])) ++at;
  if (at >= tag.size()) return false;
  // A quoted value runs to the next matching quote and may hold blanks or periods; an unclosed
  // quote gives no value.
  if (tag[at] == '\'' || tag[at] == '"') {
    std::size_t close = tag.find(tag[at], at + 1);
    if (close == std::string_view::npos) return false;
    *value = tag.substr(at + 1, close - at - 1);
    return true;
  }
  std::size_t end = at;
  while (end < tag.size() && !IsValueEnd(tag[end])) ++end;
  // ":PANEL WIDTH=80." gives "80", but in ":PANEL WIDTH=80" the value runs to the end and is
  // ignored.
  if (end >= tag.size()) return false;  // an unquoted value must be ended
  *value = tag.substr(at, end - at);
  return true;
}

}  // namespace

std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
  std::string joined;
  bool any = false;
  // The search starts at 1, so `tag[at - 1]` always exists.
  for (std::size_t at = uim::FindNoCase(tag, name, 1); at != std::string_view::npos;
       at = uim::FindNoCase(tag, name, at + 1)) {
    char before = tag[at - 1];
    // A name inside another word is skipped, as "NAME" in "XNAME=".
    if (!uim::IsWhitespace(before) && before != '\'') continue;
    std::string_view value;
    if (!ValueAfter(tag, at + name.size(), &value)) continue;
    // NAME=A and later NAME=B give "A B".
    if (any) joined.push_back(' ');
    joined.append(value);
    any = true;
  }
  std::size_t begin = 0, end = joined.size();
  while (begin < end && uim::IsWhitespace(joined[begin])) ++begin;
  while (end > begin && uim::IsWhitespace(joined[end - 1])) --end;
  // An empty value, as in TITLE='', counts as missing.
  if (begin == end) return std::nullopt;
  std::string value = joined.substr(begin, end - begin);
  for (char& c : value) c = uim::Upper(c);
  return value;
}

std::string AttributeOr(std::string_view tag, std::string_view name) {
  return Attribute(tag, name).value_or(std::string());
}

std::optional<int> NumericAttribute(std::string_view tag, std::string_view name) {
  std::optional<std::string> value = Attribute(tag, name);
  // "12AB" gives 12 and "A1" gives nothing; the value is not empty here, so its first character
  // exists.
  if (!value || !uim::IsDigit((*value)[0])) return std::nullopt;
  long number = 0;
  for (char c : *value) {
    if (!uim::IsDigit(c)) break;
    number = number * 10 + (c - '0');
    // Stops one digit past 1000000, so the number always stays below 10000010 and fits an int.
    if (number > 1000000) break;  // larger values mean nothing on a screen
  }
  return static_cast<int>(number);
}

bool HasKeyword(std::string_view tag, std::string_view word) {
  for (std::size_t at = uim::FindNoCase(tag, word, 1); at != std::string_view::npos;
       at = uim::FindNoCase(tag, word, at + 1)) {
    if (!uim::IsWhitespace(tag[at - 1])) continue;
    std::size_t after = at + word.size();
    // "COMPACT" is found in ":DL COMPACT." but not in "COMPACTX" or "COMPACT=".
    if (after >= tag.size() || IsValueEnd(tag[after])) return true;
  }
  return false;
}

std::vector<std::string> Words(std::string_view value) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < value.size()) {
    while (at < value.size() && (value[at] == ' ' || value[at] == '\n' || value[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < value.size() && value[end] != ' ' && value[end] != '\n' && value[end] != '\t')
      ++end;
    // Runs of separators give no empty words.
    if (end > at) words.emplace_back(value.substr(at, end - at));
    at = end;
  }
  return words;
}

}  // namespace zev::uimsim
