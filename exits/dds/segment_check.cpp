/*
 * Checks a translated segment before it is saved. Line ends and internal tags in the target are
 * rejected first. The field tag at the head of the source segment then decides the length check
 * for any kind but ' ' and 'O': COLHDG text ('C') must split into exactly three headings of at
 * most 20 host bytes each. Other kinds must fit the tag's maximum. Lengths are host bytes from
 * exits::HostLength with the ANSI lead-byte table, measured on the text after RestoreYuanSign.
 * Every 0 result follows a box shown to the user.
 */
#include "segment_check.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "tagged_source.h"
#include "zev/exits/error_box.h"
#include "zev/exits/host_length.h"
#include "zev/exits/yuan_sign.h"

namespace zev::dds {

namespace {

constexpr int kHeadingLimit = 20;
constexpr const char* kLengthTitle = "Invalid Field Length";

// The position of the next "<COL>" or "<col>" at or after `from`.
std::size_t FindSeparator(std::string_view text, std::size_t from) {
  // Either spelling separates; npos is the largest size_t, so min picks whichever was found first,
  // or npos if neither.
  std::size_t upper = text.find("<COL>", from);
  std::size_t lower = text.find("<col>", from);
  return std::min(upper, lower);
}

// The host length of a heading, counted only until it passes the limit.
int HeadingMeasure(std::string_view heading, const platform::LeadByteTable& lead) {
  // Grows the prefix by one character (platform::CharLength) and measures it again, stopping once
  // past 20 bytes or at the end. A 30-byte single-byte heading stops at 21, while a heading within
  // the limit is measured whole.
  std::size_t measured = 0;
  std::size_t piece = 0;
  // Longer headings need not be measured whole: a few bytes past the limit tell.
  while (measured <= static_cast<std::size_t>(kHeadingLimit) && piece < heading.size()) {
    piece += platform::CharLength(heading.data(), piece, heading.size());
    measured = exits::HostLength(heading.substr(0, piece), lead);
  }
  return static_cast<int>(measured);
}

int CheckHeadings(std::string_view text, const platform::LeadByteTable& lead) {
  std::string_view heading[3];
  // The first heading always exists, even empty; the others only after a separator.
  bool present[3] = {true, false, false};
  bool fourth = false;
  std::size_t first = FindSeparator(text, 0);
  heading[0] = text.substr(0, first);
  if (first != std::string_view::npos) {
    present[1] = true;
    // The 5 skips "<COL>". For "A<COL>B<col>C", first is 1, second is 7, and the headings are "A",
    // "B" and "C" with no fourth.
    std::size_t second = FindSeparator(text, first + 5);
    heading[1] =
        text.substr(first + 5, second == std::string_view::npos ? second : second - first - 5);
    if (second != std::string_view::npos) {
      present[2] = true;
      std::size_t third = FindSeparator(text, second + 5);
      heading[2] =
          text.substr(second + 5, third == std::string_view::npos ? third : third - second - 5);
      // A third separator means a fourth heading; its text is never measured.
      fourth = third != std::string_view::npos;
    }
  }
  bool tooLong = false;
  std::string lines;
  for (int h = 0; h < 3; ++h) {
    if (!present[h] || HeadingMeasure(heading[h], lead) <= kHeadingLimit) continue;
    tooLong = true;
    char line[64];
    std::snprintf(line, sizeof line, "   Heading %d length:   %d\n", h + 1,
                  static_cast<int>(exits::HostLength(heading[h].substr(0, 79), lead)));
    lines += line;
  }
  // Passes only with exactly three headings, none too long; one or two headings are refused as
  // well.
  if (!tooLong && present[2] && !fourth) return 1;
  std::string message = "COLHDG can be only 3 fields of 20 characters each.\n\n" + lines;
  if (!present[2]) message += "   Less than 3 fields exist.\n";
  if (fourth) message += "   More than 3 fields exist.\n";
  // When any heading is too long, the compile warning is shown; otherwise only the heading count
  // is wrong.
  message += tooLong ? "\nText must be shortened, otherwise DDS file cannot be compiled."
                     : "\nNumber of heading fields must be adjusted for proper processing.";
  exits::ShowErrorBox(kLengthTitle, message);
  return 0;
}

int CheckLength(char kind, int maximum, std::string_view text,
                const platform::LeadByteTable& lead) {
  int length = static_cast<int>(exits::HostLength(text, lead));
  if (length <= maximum) return 1;
  char head[160];
  std::snprintf(head, sizeof head,
                "Text length is longer than maximum:\n\n   Current length:   %d\n   Maximum "
                "length:  %d\n\n",
                length, maximum);
  // For kinds 'S', 'D' and 'T', an overlong text is only a question: OK keeps it (1) and Cancel
  // returns to the segment (0); any other kind is refused.
  if (kind == 'S' || kind == 'D' || kind == 'T')
    return exits::AskOkCancel(kLengthTitle,
                              std::string(head) +
                                  "OK- Save current text and continue.\nCANCEL- Return to "
                                  "segment to correct length.")
               ? 1
               : 0;
  exits::ShowErrorBox(
      kLengthTitle,
      std::string(head) + "Text must be shortened, otherwise DDS file cannot be compiled.");
  return 0;
}

}  // namespace

int CheckTranslation(const char* sourceSegment, const char* targetText) {
  // A null target is checked as empty text.
  std::string_view target = targetText != nullptr ? targetText : "";
  int result = 1;
  // A line end clears the result, but the later checks still run, so one save can show several
  // boxes.
  if (target.find('\n') != std::string_view::npos) {
    exits::ShowErrorBox("Invalid Split Text",
                        "Translated text must exist on a single source line.  Re-join text onto a "
                        "single line before saving.");
    result = 0;
  }
  // The else makes sure that a blank-field tag at the start and other internal tags never show two
  // tag boxes.
  if (target.starts_with(kBlankFieldTag)) {
    exits::ShowErrorBox("Internal Tag in Target Text",
                        "Translated text cannot contain internal <RTMSB> tag.  Target segment "
                        "should be blank.");
    result = 0;
  } else if (target.find("<RTMS") != std::string_view::npos ||
             target.find("</RTMS") != std::string_view::npos) {
    // The export would take them for its own tags and lose the text around them.
    exits::ShowErrorBox("Internal Tag in Target Text",
                        "Translated text cannot contain internal <RTMS> tags.");
    result = 0;
  }
  FieldTag field;
  // Without a source segment or a readable field tag, only the text checks above decide.
  if (sourceSegment == nullptr || !ReadFieldTag(sourceSegment, &field)) return result;
  if (field.kind == ' ' || field.kind == 'O') return result;
  std::string text(target);
  exits::RestoreYuanSign(&text);
  const platform::LeadByteTable& lead = platform::AnsiLeadBytes();
  int verdict = field.kind == 'C' ? CheckHeadings(text, lead)
                                  : CheckLength(field.kind, std::max(field.maximum, 0), text, lead);
  // A refused length wins; otherwise the result of the text checks stands.
  return verdict == 0 ? 0 : result;
}

}  // namespace zev::dds
