/*
 * Checks a translated UIM segment against the compiler's text-length rules and shows an error box
 * for each rule broken. CheckTranslation reads the tag name from the source segment and looks up
 * its limit. It measures the target in host length, minus the extra length of entities. It narrows
 * the limit for PDCACCEL and for a PANEL or HELP width. It then checks the overall length, text
 * split over lines and, for column tags, each heading word against MAXWIDTH. It returns 1 for a
 * segment that is not a tag with a limit or that passes every check, otherwise 0.
 */
#include "segment_check.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "text_length_table.h"
#include "uim_text.h"
#include "zev/exits/error_box.h"
#include "zev/exits/host_length.h"

namespace zev::uim {
namespace {

// Tag names are read for at most this many bytes.
constexpr std::size_t kTagNameMax = 14;
// Texts whose limit is below this must stay on one source line.
constexpr int kSingleLineLimit = 80;

std::string Format(const char* format, auto... values) {
  // Messages longer than 511 bytes are cut by snprintf.
  char text[512];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// Entities the compiler turns into one character.
int EntityAllowance(std::string_view text, const platform::LeadByteTable& lead) {
  static constexpr std::string_view kEntities[] = {"&COLON.", "&AMP.", "&PERIOD.", "&SLR.",
                                                   "&YUAN."};
  int allowance = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // A lead byte takes its trail byte with it, so a trail byte is never read as '&'.
    if (lead(static_cast<unsigned char>(text[at]))) {
      ++at;
      continue;
    }
    if (text[at] != '&') continue;
    std::string_view rest = text.substr(at);
    for (std::string_view entity : kEntities)
      if (StartsWithNoCase(rest, entity)) allowance += static_cast<int>(entity.size()) - 1;
    if (StartsWithNoCase(rest, "&MSG(")) {
      std::size_t period = rest.find('.');
      if (period != std::string_view::npos) allowance += static_cast<int>(period);
    }
  }
  return allowance;
}

// The number after " WIDTH" or " MAXWIDTH" (either all capitals or all small
// letters), past blanks and "="; up to 3 digits.
std::optional<int> AttributeNumber(std::string_view source, std::string_view upper,
                                   std::string_view lower) {
  // npos is the largest size_t, so the comparison picks whichever spelling occurs first. Example:
  // " WIDTH = 72" gives 72, and "1234" gives 123.
  std::size_t a = source.find(upper), b = source.find(lower);
  std::size_t at = a < b ? a : b;
  if (at == std::string_view::npos) return std::nullopt;
  at += upper.size();
  while (at < source.size() && (IsWhitespace(source[at]) || source[at] == '=')) ++at;
  if (at >= source.size() || !IsDigit(source[at])) return std::nullopt;
  int value = 0;
  for (int digits = 0; digits < 3 && at < source.size() && IsDigit(source[at]); ++digits, ++at)
    value = value * 10 + (source[at] - '0');
  return value;
}

std::string_view WithoutTrailingWhitespace(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && IsWhitespace(text[end - 1])) --end;
  return text.substr(0, end);
}

// Checks each word of a column heading against the column's width.
int CheckHeadingWords(std::string_view text, const std::string& tag, int width,
                      const platform::LeadByteTable& lead) {
  int result = 1;
  std::size_t at = 0;
  while (true) {
    while (at < text.size() && IsWhitespace(text[at])) ++at;
    if (at >= text.size()) break;
    std::string_view word;
    if (text[at] == '\'') {
      std::size_t end = at + 1;
      while (end < text.size() && text[end] != '\'')
        end += lead(static_cast<unsigned char>(text[end])) ? 2 : 1;
      if (end >= text.size()) {
        exits::ShowErrorBox("Invalid Field Quote",
                            Format("%s word has missing end quote. ", tag.c_str()) +
                                "Must be corrected, otherwise UIM file cannot be compiled.");
        return 0;
      }
      word = text.substr(at + 1, end - at - 1);
      at = end + 1;
    } else {
      std::size_t end = at;
      while (end < text.size() && !IsWhitespace(text[end]))
        end += lead(static_cast<unsigned char>(text[end])) ? 2 : 1;
      // A lead byte in the last position steps one past the end; the word is clamped to the text.
      if (end > text.size()) end = text.size();
      word = text.substr(at, end - at);
      at = end;
    }
    int length = static_cast<int>(exits::HostLength(word, lead));
    if (length > width) {
      exits::ShowErrorBox("Invalid Field Length",
                          Format("%s word length (%d) cannot be greater than maximum text "
                                 "length (%d). ",
                                 tag.c_str(), length, width) +
                              "Text must be shortened, otherwise UIM file cannot be compiled.");
      result = 0;
    }
  }
  return result;
}

}  // namespace

int CheckTranslation(const char* sourceSegment, const char* targetText) {
  // Only segments beginning with a tag are checked.
  if (sourceSegment == nullptr || sourceSegment[0] != ':') return 1;
  std::string_view source(sourceSegment);
  std::string_view target(targetText != nullptr ? targetText : "");
  const platform::LeadByteTable& lead = platform::AnsiLeadBytes();

  std::string tag;
  // The tag ends at a blank, period, line feed or tab, or after 14 bytes.
  for (std::size_t at = 1; at < source.size() && tag.size() < kTagNameMax; ++at) {
    char c = source[at];
    if (c == ' ' || c == '.' || c == '\n' || c == '\t') break;
    tag.push_back(c);
  }
  std::optional<int> limit = TextLengthLimit(tag);
  // Tags with no length rule always pass.
  if (!limit) return 1;
  std::string upperTag = UpperPrefix(tag, 0, tag.size());

  int max = *limit;
  // Trailing whitespace does not count toward the length.
  std::string_view measured = WithoutTrailingWhitespace(target);
  int length =
      static_cast<int>(exits::HostLength(measured, lead)) - EntityAllowance(measured, lead);

  // A PDCACCEL accelerator may be a single character unless it starts with a double-byte
  // character.
  if (upperTag == "PDCACCEL" && (target.empty() || !lead(static_cast<unsigned char>(target[0]))))
    max = 1;
  if (upperTag == "PANEL" || upperTag == "HELP") {
    std::optional<int> width = AttributeNumber(source, " WIDTH", " width");
    // Example: WIDTH=60 allows at most 58, but only when that is below the table limit.
    if (width && *width - 2 < max) max = *width - 2;
  }

  int result = 1;
  if (length > max) {
    exits::ShowErrorBox(
        "Invalid UIM Text Length",
        Format("Text length is longer than maximum:\n\n   Current length:   %d\n   Maximum "
               "length:  %d\n\n",
               length, max) +
            "Text must be shortened, otherwise UIM cannot be compiled.");
    result = 0;
  }
  std::size_t feed = target.find('\n');
  // Rejects a line feed followed by two or more bytes; "abc\n" passes, "ab\ncd" fails.
  if (max < kSingleLineLimit && feed != std::string_view::npos && target.size() - feed - 1 >= 2) {
    exits::ShowErrorBox("Invalid Split Text",
                        "Translated text must exist on a single source line.  Re-join text onto a "
                        "single line before saving.");
    result = 0;
  }
  // The upper-cased name selects the check, while the tag as written appears in the messages.
  if (upperTag == "DATACOL" || upperTag == "LISTCOL") {
    std::optional<int> width = AttributeNumber(source, " MAXWIDTH", " maxwidth");
    if (width && CheckHeadingWords(target, tag, *width, lead) == 0) result = 0;
  }
  return result;
}

}  // namespace zev::uim
