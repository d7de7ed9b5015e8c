/*
 * Escapes the translatable text of segmented catalogue lines at export. EscapeLine jumps between
 * the bytes that ByteStops marks, follows the :qf and :eqf tags to know whether it is in
 * translatable text and which segment that is, and skips both bytes of each double-byte character.
 * Inside translatable text it puts a backslash before the quote character, and before any
 * backslash that starts no escape the compiler knows, unless the source segment with the same
 * number already had that escape. SourceEscapes answers that question from the SSOURCE file, which
 * it reads lazily. EscapeContext carries the quote, the flag and the segment from line to line.
 */
#include "xpg4_escape.h"

#include <cstring>

#include "zev/exits/document_path.h"
#include "zev/exits/line_reader.h"
#include "zev/exits/produced_file.h"
#include "zev/exits/segment_markup.h"

namespace zev::msgcat {
namespace {

// Matches ":qf" or ":QF" only; mixed case such as ":Qf" is not a tag.
bool IsStartTagAt(std::string_view line, std::size_t pos) {
  return pos + 3 <= line.size() && line[pos] == ':' &&
         ((line[pos + 1] == 'q' && line[pos + 2] == 'f') ||
          (line[pos + 1] == 'Q' && line[pos + 2] == 'F'));
}

bool IsEndTagAt(std::string_view line, std::size_t pos) {
  return pos + 4 <= line.size() && line[pos] == ':' &&
         ((line.compare(pos + 1, 3, "eqf") == 0) || (line.compare(pos + 1, 3, "EQF") == 0));
}

// A fourth letter "n" or "N", as in ":qfn", marks the segment as not translatable.
bool NotTranslatableTag(std::string_view line, std::size_t pos) {
  return pos + 3 < line.size() && (line[pos + 3] == 'n' || line[pos + 3] == 'N');
}

// Escapes that the catalogue compiler reads with the character after them.
bool IsKnownEscapeLetter(char c) {
  switch (c) {
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't':
    case 'v':
    case 'B':
    case 'F':
    case 'N':
    case 'R':
    case 'T':
    case 'V':
      return true;
    default:
      // A digit after the backslash is also taken as an escape the compiler reads, so that
      // backslash is left alone.
      return c >= '0' && c <= '9';
  }
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::optional<std::string> SourceEscapes::SourcePathFor(std::string_view segTargetPath) {
  std::size_t at = exits::FindFolderDirectory(segTargetPath, "STARGET");
  if (at == std::string_view::npos) return std::nullopt;
  std::string path(segTargetPath);
  // A directory name written exactly in lowercase stays lowercase; any other spelling, such as
  // "Starget", is replaced by "SSOURCE".
  bool lower = segTargetPath.compare(at + 1, 7, "starget") == 0;
  path.replace(at + 1, 7, lower ? "ssource" : "SSOURCE");
  return path;
}

void SourceEscapes::Load() {
  loaded_ = true;
  std::optional<std::string> sourcePath = SourcePathFor(targetPath_);
  if (!sourcePath) return;
  exits::StdioFile file(*sourcePath, "rb");
  if (!file) return;
  platform::LeadByteTable lead = platform::AnsiLeadBytes();
  exits::LineReader reader(file.get());
  std::string line;
  std::bitset<256>* current = nullptr;
  std::bitset<256> ignored;
  while (reader.Next(&line)) {
    std::size_t pos = 0;
    while (pos < line.size()) {
      if (IsStartTagAt(line, pos)) {
        // The segment's number follows the first "=" of its tag; the first
        // segment of a number counts.
        std::size_t period = line.find('.', pos);
        std::size_t equals = line.find('=', pos);
        // The digits are read right after "=" only when that "=" comes before the first period.
        // For example, ":qf n=12.Hi" gives "12". A tag with no such "=" gives an empty number, and
        // its escapes are dropped.
        std::size_t end = equals < period ? equals + 1 : line.size();
        std::size_t digitsEnd = end;
        while (digitsEnd < line.size() && line[digitsEnd] >= '0' && line[digitsEnd] <= '9')
          ++digitsEnd;
        std::string number = line.substr(end, digitsEnd - end);
        current = &ignored;
        if (!number.empty()) {
          // A number seen again finds its entry already there, so the backslashes of that later
          // segment go to `ignored`.
          auto [entry, added] = escapes_.try_emplace(number);
          if (added) current = &entry->second;
        }
        pos += 3;
        continue;
      }
      if (IsEndTagAt(line, pos)) {
        current = nullptr;
        pos += 4;
        continue;
      }
      unsigned char b = static_cast<unsigned char>(line[pos]);
      // Skipping the trail byte keeps a trail byte equal to a backslash from being counted. A lead
      // byte that ends the line is handled as a single byte.
      if (lead(b) && pos + 1 < line.size()) {
        pos += 2;
        continue;
      }
      if (b == '\\' && current != nullptr) {
        // A backslash at the very end of the line records byte 0.
        unsigned char next = pos + 1 < line.size() ? static_cast<unsigned char>(line[pos + 1]) : 0;
        current->set(next);
        // Stepping over the escaped byte means "\\\\" records a backslash once and does not start
        // a second escape.
        pos += 2;
        continue;
      }
      ++pos;
    }
  }
}

bool SourceEscapes::Has(std::string_view segment, char c) {
  // An empty segment number answers false without reading the file.
  if (segment.empty()) return false;
  // Load sets loaded_ even when the source file cannot be opened, so it is tried only once.
  if (!loaded_) Load();
  auto found = escapes_.find(segment);
  return found != escapes_.end() && found->second.test(static_cast<unsigned char>(c));
}

EscapeContext::EscapeContext(std::string segTargetPath)
    : source(std::move(segTargetPath)), lead(platform::AnsiLeadBytes()) {
  // Outside translatable text, only a colon that may start a tag and the lead bytes need a look.
  // Inside, the backslash is added as well.
  outside_.Add(':');
  for (int b = 0; b < 256; ++b)
    if (lead(static_cast<unsigned char>(b))) outside_.Add(static_cast<unsigned char>(b));
  inside_ = outside_;
  inside_.Add('\\');
}

const EscapeContext::Stops& EscapeContext::StopsHere() {
  if (!inTranslatable) return outside_;
  // inside_ is rebuilt only when the quote state differs from the one it was last built for, and
  // then the current quote character becomes a stop too.
  if (quote.on != insideQuote_.on || quote.ch != insideQuote_.ch) {
    inside_ = outside_;
    inside_.Add('\\');
    if (quote.on) inside_.Add(static_cast<unsigned char>(quote.ch));
    insideQuote_ = quote;
  }
  return inside_;
}

void ApplyExportQuoteDirective(std::string_view line, QuoteState* quote) {
  std::size_t pos = 0;
  // The directive may also follow a closing tag and its period at the start of the line, as in
  // ":eqf.:qfn ...", where the tag starts at 6.
  if (IsEndTagAt(line, 0) && line.size() > 5 && line[5] == '.') pos = 6;
  if (!IsStartTagAt(line, pos) || !NotTranslatableTag(line, pos)) return;
  std::size_t period = line.find('.', pos);
  if (period == std::string_view::npos) return;
  // The directive is the text after the first period of the tag, without its leading blanks and
  // tabs.
  std::string_view text = line.substr(period + 1);
  std::size_t first = 0;
  while (first < text.size() && (text[first] == ' ' || text[first] == '\t')) ++first;
  ApplyQuoteDirective(text.substr(first), quote);
}

void EscapeLine(std::string_view in, EscapeContext* context, std::string* out) {
  ApplyExportQuoteDirective(in, &context->quote);
  std::size_t copied = 0;  // bytes of `in` already in `out`
  // Copies the bytes still pending up to `pos`, then the backslash. This builds `out` from whole
  // slices of `in` rather than byte by byte.
  auto insertBackslashAt = [&](std::size_t pos) {
    out->append(in.data() + copied, pos - copied);
    out->push_back('\\');
    copied = pos;
  };
  const QuoteState& quote = context->quote;
  std::size_t pos = 0;
  while (pos < in.size()) {
    // The stops are fetched again on every step because a tag may have changed whether the walk is
    // inside translatable text.
    const EscapeContext::Stops& stops = context->StopsHere();
    pos = stops.Next(in, pos);
    if (pos >= in.size()) break;
    if (IsStartTagAt(in, pos)) {
      context->inTranslatable = !NotTranslatableTag(in, pos);
      if (context->inTranslatable)
        context->segment.assign(exits::SegmentNumberDigits(in.substr(pos)));
      pos += 3;
      continue;
    }
    unsigned char b = static_cast<unsigned char>(in[pos]);
    if (context->lead(b) && pos + 1 < in.size()) {
      pos += 2;
      continue;
    }
    if (!context->inTranslatable) {
      ++pos;
      continue;
    }
    // With the quote character '"' in force, a bare '"' becomes '\"'.
    if (quote.on && in[pos] == quote.ch) {
      insertBackslashAt(pos);
      ++pos;
      continue;
    }
    if (in[pos] != '\\') {
      ++pos;
      continue;
    }
    char next = pos + 1 < in.size() ? in[pos + 1] : '\0';
    if (IsKnownEscapeLetter(next)) {
      ++pos;
    } else if (next == '\\' || next == '"' || next == '\'' || (quote.on && next == quote.ch)) {
      pos += 2;
    } else if ((next == 'x' || next == 'X') && pos + 2 < in.size() && IsHexDigit(in[pos + 2])) {
      ++pos;
    } else {
      // For example, "a\qb" becomes "a\\qb" unless the source segment also held "\q".
      if (!context->source.Has(context->segment, next)) insertBackslashAt(pos);
      ++pos;
    }
  }
  // Appends whatever follows the last inserted backslash.
  out->append(in.data() + copied, in.size() - copied);
}

void EscapeLine(std::string* line, EscapeContext* context) {
  std::string out;
  // Sixteen extra bytes leave room for a few inserted backslashes before `out` has to grow.
  out.reserve(line->size() + 16);
  EscapeLine(*line, context, &out);
  line->swap(out);
}

}  // namespace zev::msgcat
