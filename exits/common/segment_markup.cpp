#include "zev/exits/segment_markup.h"

#include <charconv>
#include <cstring>

#include "zev/platform/text_case.h"

namespace zev::exits {
namespace {

using platform::StartsWithNoCase;

// A start tag is this, the segment number and a period.
std::string_view StartTagPrefix(int kind) {
  return kind == kTranslatable ? ":qff n=" : ":qfn n=";
}

// Writes ":qff n=<number>." or ":qfn n=<number>." into `tag`; its length.
// Formatted by hand: an exit writes one for every few words of a file.
std::size_t FormatStartTag(int kind, std::uint32_t number, char (&tag)[32]) {
  std::memcpy(tag, StartTagPrefix(kind).data(), 7);
  char* end = std::to_chars(tag + 7, tag + sizeof tag - 1, number).ptr;
  *end++ = '.';
  return static_cast<std::size_t>(end - tag);
}

std::string_view EndTag(int kind) {
  return kind == kTranslatable ? ":eqff." : ":eqfn.";
}

// Segment kinds that open with ":qfX" and close with ":eqfX.".
constexpr std::string_view kPairedKinds[] = {"qfa", "qff", "qfn", "qfx", "qfc", "qfj", "qfs"};
// Host markers that stand alone.
constexpr std::string_view kMarkers[] = {":none.", ":qfmark."};

// Recognises a start tag at `pos`: ":" kind, then "." or a blank and
// attributes up to the first ".". Fills kind, attributes and the tag length.
bool ReadStartTag(std::string_view text, std::size_t pos, std::string* kind,
                  std::string* attributes, std::size_t* length) {
  if (pos >= text.size() || text[pos] != ':') return false;
  for (std::string_view k : kPairedKinds) {
    if (!StartsWithNoCase(text, pos + 1, k)) continue;
    std::size_t after = pos + 1 + k.size();
    if (after >= text.size()) return false;
    if (text[after] != '.' && text[after] != ' ') continue;
    std::size_t period = text.find('.', after);
    if (period == std::string_view::npos) return false;
    std::string_view attrs = text.substr(after, period - after);
    if (attrs.find_first_of(":\n") != std::string_view::npos) return false;
    *kind = std::string(k);
    *attributes = std::string(attrs);
    *length = period + 1 - pos;
    return true;
  }
  return false;
}

std::size_t MarkerLength(std::string_view text, std::size_t pos) {
  for (std::string_view m : kMarkers)
    if (StartsWithNoCase(text, pos, m)) return m.size();
  return 0;
}

// Position of the end tag ":eqfX." of `kind` at or after `from`.
std::size_t FindEndTag(std::string_view text, std::size_t from, const std::string& kind) {
  std::string end = ":e" + kind + ".";
  for (std::size_t pos = text.find(':', from); pos != std::string_view::npos;
       pos = text.find(':', pos + 1)) {
    if (StartsWithNoCase(text, pos, end)) return pos;
  }
  return std::string_view::npos;
}

std::uint32_t NumberOf(std::string_view attributes) {
  std::string_view digits = SegmentNumberDigits(attributes);
  std::uint32_t n = 0;
  for (char c : digits) {
    if (n > 100000000u) break;
    n = n * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return n;
}

}  // namespace

void EndSegment(std::FILE* out, int* openKind) {
  if (*openKind != kNoSegment) std::fwrite(EndTag(*openKind).data(), 1, 6, out);
  *openKind = kNoSegment;
}

void EndSegment(std::string* out, int* openKind) {
  if (*openKind != kNoSegment) out->append(EndTag(*openKind));
  *openKind = kNoSegment;
}

void StartSegment(std::FILE* out, int kind, int* openKind, std::uint32_t* counter) {
  EndSegment(out, openKind);
  ++*counter;
  char tag[32];
  std::fwrite(tag, 1, FormatStartTag(kind, *counter, tag), out);
  *openKind = kind;
}

void StartSegment(std::string* out, int kind, int* openKind, std::uint32_t* counter) {
  EndSegment(out, openKind);
  ++*counter;
  char tag[32];
  out->append(tag, FormatStartTag(kind, *counter, tag));
  *openKind = kind;
}

std::size_t FormatSegmentStart(char* tags, int kind, int* openKind, std::uint32_t* counter,
                               SegmentNumberText* held) {
  std::size_t size = 0;
  if (*openKind != kNoSegment) {
    std::memcpy(tags, EndTag(*openKind).data(), 6);
    size = 6;
  }
  ++*counter;
  if (held->size != 0 && held->number + 1 == *counter) {
    // Count up the digits held; a carry out of the first digit adds one.
    int at = held->size - 1;
    while (at >= 0 && held->digits[at] == '9') held->digits[at--] = '0';
    if (at >= 0) {
      ++held->digits[at];
    } else {
      held->size = 0;
    }
  } else {
    held->size = 0;
  }
  if (held->size == 0) {
    char* end = std::to_chars(held->digits, held->digits + sizeof held->digits, *counter).ptr;
    held->size = static_cast<std::uint8_t>(end - held->digits);
  }
  held->number = *counter;
  std::memcpy(tags + size, StartTagPrefix(kind).data(), 7);
  size += 7;
  // Byte by byte: the digits were just counted up a byte at a time, and a
  // wider read of them would wait for those writes.
  for (int i = 0; i < held->size; ++i) tags[size++] = held->digits[i];
  tags[size++] = '.';
  *openKind = kind;
  return size;
}

void StartSegment(std::string* out, int kind, int* openKind, std::uint32_t* counter,
                  SegmentNumberText* held) {
  // The end tag, the start tag and its number go out in one piece.
  char tags[kSegmentTagsSize];
  out->append(tags, FormatSegmentStart(tags, kind, openKind, counter, held));
}

int SegmentKindAt(std::string_view text, std::size_t pos) {
  if (pos > text.size()) pos = text.size();
  std::size_t at = pos;
  while (at > 0) {
    std::size_t colon = text.rfind(':', at - 1);
    if (colon == std::string_view::npos) break;
    std::string_view head = text.substr(colon, 3);
    if (head == ":qf" || head == ":QF") {
      char fourth = colon + 3 < text.size() ? text[colon + 3] : '\0';
      return (fourth == 'n' || fourth == 'N') ? kNotTranslatable : kTranslatable;
    }
    at = colon;
  }
  return kNoSegment;
}

std::string_view SegmentNumberDigits(std::string_view tag) {
  // The first "n=" or "N=": found by its "=", which is rare in text.
  std::size_t at = tag.find('=', 1);
  while (at != std::string_view::npos && tag[at - 1] != 'n' && tag[at - 1] != 'N')
    at = tag.find('=', at + 1);
  if (at == std::string_view::npos) return {};
  std::size_t begin = at + 1, end = begin;
  while (end < tag.size() && tag[end] >= '0' && tag[end] <= '9') ++end;
  return tag.substr(begin, end - begin);
}

std::size_t FindSegmentMarkup(std::string_view text, std::size_t from) {
  for (std::size_t pos = text.find(':', from); pos != std::string_view::npos;
       pos = text.find(':', pos + 1)) {
    if (StartsWithNoCase(text, pos + 1, "qf") || StartsWithNoCase(text, pos + 1, "eqf") ||
        StartsWithNoCase(text, pos, ":none."))
      return pos;
  }
  return std::string_view::npos;
}

std::vector<SegmentView> ParseSegmentedViews(std::string_view text) {
  std::vector<SegmentView> segments;
  // Room for every start tag and the text between: a document of millions of
  // segments never holds its views twice while the vector grows.
  std::size_t starts = 0;
  for (std::size_t at = text.find(':'); at != std::string_view::npos; at = text.find(':', at + 1))
    starts += StartsWithNoCase(text, at + 1, "qf");
  segments.reserve(starts + 1);
  std::size_t looseBegin = 0;
  auto flushLoose = [&](std::size_t end) {
    if (end > looseBegin) {
      SegmentView s;
      s.text = text.substr(looseBegin, end - looseBegin);
      segments.push_back(s);
    }
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t colon = text.find(':', pos);
    if (colon == std::string_view::npos) break;
    std::string kind, attributes;
    std::size_t length = 0;
    if (std::size_t marker = MarkerLength(text, colon)) {
      flushLoose(colon);
      pos = looseBegin = colon + marker;
      continue;
    }
    if (!ReadStartTag(text, colon, &kind, &attributes, &length)) {
      pos = colon + 1;
      continue;
    }
    flushLoose(colon);
    SegmentView s;
    for (std::string_view k : kPairedKinds)
      if (k == kind) s.kind = k;
    s.attributes = text.substr(colon + 1 + kind.size(), attributes.size());
    s.number = NumberOf(s.attributes);
    std::size_t begin = colon + length;
    std::size_t end = FindEndTag(text, begin, kind);
    if (end == std::string_view::npos) {
      s.text = text.substr(begin);
      s.closed = false;
      pos = text.size();
    } else {
      s.text = text.substr(begin, end - begin);
      pos = end + kind.size() + 3;
    }
    segments.push_back(s);
    looseBegin = pos;
  }
  flushLoose(text.size());
  return segments;
}

std::vector<MarkedSegment> ParseSegmentedText(std::string_view text) {
  std::vector<MarkedSegment> segments;
  for (const SegmentView& v : ParseSegmentedViews(text)) {
    // Text outside segments on both sides of a dropped marker is one stretch.
    if (v.kind.empty() && !segments.empty() && segments.back().kind.empty()) {
      segments.back().text.append(v.text);
      continue;
    }
    MarkedSegment s;
    s.kind = std::string(v.kind);
    s.number = v.number;
    s.attributes = std::string(v.attributes);
    s.text = std::string(v.text);
    s.closed = v.closed;
    segments.push_back(std::move(s));
  }
  return segments;
}

std::string UnsegmentText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const MarkedSegment& s : ParseSegmentedText(text)) out += s.text;
  return out;
}

std::string StartTagOf(const SegmentView& segment) {
  if (segment.kind.empty()) return {};
  return ":" + std::string(segment.kind) + std::string(segment.attributes) + ".";
}

std::string EndTagOf(const SegmentView& segment) {
  if (segment.kind.empty() || !segment.closed) return {};
  return ":e" + std::string(segment.kind) + ".";
}

std::string StartTagOf(const MarkedSegment& segment) {
  return StartTagOf(
      SegmentView{segment.kind, segment.number, segment.closed, segment.attributes, segment.text});
}

std::string EndTagOf(const MarkedSegment& segment) {
  return EndTagOf(
      SegmentView{segment.kind, segment.number, segment.closed, segment.attributes, segment.text});
}

std::string FormatSegmentedText(const std::vector<MarkedSegment>& segments) {
  std::string out;
  for (const MarkedSegment& s : segments) {
    out += StartTagOf(s);
    out += s.text;
    out += EndTagOf(s);
  }
  return out;
}

}  // namespace zev::exits
