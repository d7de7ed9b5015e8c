// The segmented-file markup: writing segments (":qff n=1." ... ":eqff.") and
// reading them back. Shared by the exits, the host layers and the simulators.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace zev::exits {

// Kinds of the segment writer.
inline constexpr int kNoSegment = 0;
inline constexpr int kNotTranslatable = 1;
inline constexpr int kTranslatable = 2;

// Writes the end tag of the open segment, if any, and clears the open kind.
void EndSegment(std::FILE* out, int* openKind);
void EndSegment(std::string* out, int* openKind);

// Closes the open segment, counts one more and writes the start tag of `kind`
// (kTranslatable or kNotTranslatable) with the count as its number.
void StartSegment(std::FILE* out, int kind, int* openKind, std::uint32_t* counter);
void StartSegment(std::string* out, int kind, int* openKind, std::uint32_t* counter);

// The digits of the last segment number written, so that a pass writing
// many segments counts them up in place instead of formatting each number.
struct SegmentNumberText {
  std::uint32_t number = 0;
  std::uint8_t size = 0;  // 0: nothing held
  char digits[10] = {};
};
void StartSegment(std::string* out, int kind, int* openKind, std::uint32_t* counter,
                  SegmentNumberText* held);
// The same written at `tags`, for writers that format in place: the end
// tag and the start tag, kSegmentTagsSize bytes at most; their length.
inline constexpr std::size_t kSegmentTagsSize = 6 + 7 + 10 + 1;
std::size_t FormatSegmentStart(char* tags, int kind, int* openKind, std::uint32_t* counter,
                               SegmentNumberText* held);

// The writer as one object, for exits that keep no exported counter.
struct SegmentWriter {
  std::FILE* out = nullptr;
  int openKind = kNoSegment;
  std::uint32_t counter = 0;

  void Start(int kind) { StartSegment(out, kind, &openKind, &counter); }
  void End() { EndSegment(out, &openKind); }
};

// Kind of the segment a position lies in: found from the nearest ":qf" or
// ":QF" before `pos`; its fourth character "n"/"N" means not translatable.
// kNoSegment when there is no start tag before `pos`.
int SegmentKindAt(std::string_view text, std::size_t pos);

// Digits of the segment number in a start tag (the run of decimal digits
// after the first "n=" or "N="); empty when the tag has none.
std::string_view SegmentNumberDigits(std::string_view tag);

// The first place at or after `from` where a text holds what a reader of
// segmented files may take for segment markup: ":qf" or ":eqf" in any letter
// case (a reader finds the kind of a segment by the nearest ":qf"), or
// ":none.". npos when there is none. A text that holds such markup cannot be
// put into a segmented file without changing where its segments end.
std::size_t FindSegmentMarkup(std::string_view text, std::size_t from = 0);

// One stretch of a segmented file.
struct MarkedSegment {
  std::string kind;  // tag name in lower case: "qff", "qfn", "qfa" ...; empty for text
                     // outside any segment
  std::uint32_t number = 0;
  std::string attributes;  // everything between the tag name and its period, as written
  std::string text;        // the segment's text, byte for byte
  bool closed = true;      // false when the file ended before the end tag
  bool translatable() const { return kind == "qff"; }
};

// One stretch of a segmented file as a view into its text: what a host
// holds of a large document, for it costs no copy of the text. Valid as long
// as the text is.
struct SegmentView {
  std::string_view kind;  // "qff", "qfn" ...; empty for text outside any segment
  std::uint32_t number = 0;
  bool closed = true;
  std::string_view attributes;
  std::string_view text;
  bool translatable() const { return kind == "qff"; }
};

// The stretches of a segmented file, as ParseSegmentedText finds them; text
// outside segments that a host marker interrupts is two stretches here.
std::vector<SegmentView> ParseSegmentedViews(std::string_view text);

// Splits a segmented file into its stretches. Tags are read in either letter
// case; host markers without an end tag (":none.", ":qfmark.") are dropped.
// Nothing of the text is lost: text outside segments becomes a stretch of its
// own kind "".
std::vector<MarkedSegment> ParseSegmentedText(std::string_view text);

// The text without segment markup, as the host's unsegmenter leaves it.
std::string UnsegmentText(std::string_view text);

// The start and end tag of a stretch as the host writes them back.
std::string StartTagOf(const SegmentView& segment);
std::string EndTagOf(const SegmentView& segment);
std::string StartTagOf(const MarkedSegment& segment);
std::string EndTagOf(const MarkedSegment& segment);

// Writes the stretches back as a segmented file.
std::string FormatSegmentedText(const std::vector<MarkedSegment>& segments);

}  // namespace zev::exits
