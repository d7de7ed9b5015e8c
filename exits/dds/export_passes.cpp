/*
 * Export passes over the tagged DDS source. MarkTextEnds joins the lines of each translatable text
 * until a ":qfn " segment start is on the line, and inserts kTextEndTag after the period that
 * closes that tag. RebuildStatements drops record tag lines and hands each other line to
 * RebuildLine. RebuildLine removes the field tag, turns protected blanks back into blanks, pads
 * fixed-length texts, doubles quotes and folds statements longer than 44 bytes.
 */
#include "export_passes.h"

#include <string_view>

#include "dds_text.h"
#include "tagged_source.h"
#include "zev/exits/host_length.h"
#include "zev/exits/line_reader.h"
#include "zev/exits/pass_output.h"
#include "zev/exits/yuan_sign.h"

namespace zev::dds {

namespace {

constexpr std::size_t kFoldAfter = 44;  // bytes of a statement kept on its first line

// False past the end, so callers can test the byte after a text without a bounds check.
bool IsLead(const platform::LeadByteTable& lead, const std::string& text, std::size_t at) {
  return at < text.size() && lead(static_cast<unsigned char>(text[at]));
}

// Whether a line ends in a double-byte character.
bool EndsInDoubleByte(const std::string& text, const platform::LeadByteTable& lead) {
  // The walk starts at the line's start because a second byte can only be told apart by where
  // characters begin. With L a lead byte, "aLx" ends in the pair Lx and gives true.
  bool last = false;
  for (std::size_t i = 0; i < text.size();) {
    last = IsLead(lead, text, i) && i + 1 < text.size();
    i += last ? 2 : 1;
  }
  return last;
}

// The first field tag of a text (a kind other than blank and "O").
std::size_t FindTextTag(const std::string& line, std::size_t from = 0) {
  for (std::size_t at = line.find(kFieldTag, from); at != std::string::npos;
       at = line.find(kFieldTag, at + 1)) {
    // A tag cut off before its kind byte counts as blank and is passed over.
    char kind = at + kFieldKindAt < line.size() ? line[at + kFieldKindAt] : ' ';
    if (kind != ' ' && kind != 'O') return at;
  }
  return std::string::npos;
}

std::size_t FindNotTranslatableStart(const std::string& line, std::size_t from) {
  // Matches either letter case followed by a blank. The result is npos only when neither form is
  // found.
  return std::min(line.find(":QFN ", from), line.find(":qfn ", from));
}

void StripLineEnd(std::string* line) {
  while (!line->empty() && (line->back() == '\n' || line->back() == '\r')) line->pop_back();
}

}  // namespace

bool MarkTextEnds(std::FILE* in, std::FILE* out) {
  const platform::LeadByteTable& lead = platform::AnsiLeadBytes();
  exits::LineReader lines(in);
  exits::PassOutput output(out);
  std::string line;
  std::string next;
  while (lines.Next(&line)) {
    std::size_t tag = FindTextTag(line);
    if (tag != std::string::npos) {
      std::size_t segment;
      // Following lines are joined on until the not-translatable segment that ends the text
      // appears after the tag.
      while ((segment = FindNotTranslatableStart(line, tag)) == std::string::npos) {
        if (!lines.Next(&next)) return false;  // the text's end never comes
        StripLineEnd(&line);
        // If the next line holds a shift-out, every shift-out and shift-in byte is dropped from it
        // before it is joined.
        if (next.find(static_cast<char>(exits::kShiftOut)) != std::string::npos)
          std::erase_if(next, [](char c) {
            return c == static_cast<char>(exits::kShiftOut) ||
                   c == static_cast<char>(exits::kShiftIn);
          });
        // An empty line is replaced by the next one, with no blank put in.
        if (line.empty()) {
          line.swap(next);
          continue;
        }
        // A blank goes between the lines only when neither side is double-byte and the line does
        // not already end in white space; "ABC" and "DEF" give "ABC DEF".
        if (!EndsInDoubleByte(line, lead) && !IsLead(lead, next, 0) && !IsWhite(line.back()))
          line += ' ';
        line += next;
      }
      std::size_t period = line.find('.', segment);
      // No period after the segment start fails the whole pass.
      if (period == std::string::npos) return false;
      line.insert(period + 1, kTextEndTag);
    }
    output.Write(line);
    // Stops at the first failed write instead of reading on.
    if (output.failed()) return false;
  }
  output.Flush();
  return !std::ferror(in) && !output.failed();
}

// Keeps the first 44 bytes. Each continuation ends the line before it with "-" and starts with the
// statement's first five columns, an A, and blanks up to column 44. `count` measures a
// continuation line, counting one byte for the shift-out and one for the shift-in around each
// double-byte run. A run that starts at 32 or more opens a new line. Inside a run, a pair at 33 or
// more opens a new line that starts at 1 for the shift-out. A single byte at 35 or more opens one,
// unless it is the last byte.
std::string FoldStatement(const std::string& line, const platform::LeadByteTable& lead) {
  std::string out = line.substr(0, kFoldAfter);
  const std::string head = line.substr(0, 5);
  int count = 0;
  bool inRun = false;
  auto breakLine = [&](int startCount) {
    out += "-\n";
    out += head;
    out += 'A';
    // The caller only folds lines longer than 44, so head has 5 bytes; 5 + 1 + 38 blanks refills
    // the 44 columns.
    out.resize(out.size() + (kFoldAfter - head.size() - 1), ' ');
    count = startCount;
  };
  for (std::size_t i = kFoldAfter; i < line.size();) {
    bool doubleByte = IsLead(lead, line, i) && i + 1 < line.size();
    if (doubleByte) {
      if (!inRun) {
        if (count >= 32) breakLine(0);
        ++count;  // the shift-out
        inRun = true;
      } else if (count >= 33) {
        breakLine(1);
      }
      out.append(line, i, 2);
      count += 2;
      i += 2;
      continue;
    }
    if (inRun) {
      ++count;  // the shift-in
      inRun = false;
    }
    if (count >= 35 && i + 1 < line.size()) breakLine(0);
    out += line[i];
    ++count;
    ++i;
  }
  return out;
}

std::string RebuildLine(std::string line, const platform::LeadByteTable& lead) {
  TrimRight(&line);
  // Yuan entities become the yuan byte again before the text is measured and folded.
  exits::RestoreYuanSign(&line);
  std::size_t tag = line.find(kFieldTag);
  if (tag != std::string::npos) {
    char kind = tag + kFieldKindAt < line.size() ? line[tag + kFieldKindAt] : ' ';
    // The source length is the four characters at kFieldLengthAt inside the tag.
    int sourceLength = TagNumber(line, tag + kFieldLengthAt, 4);
    std::size_t close = line.find('>', tag);
    // Without a '>', the tag is taken to run to the line's end.
    if (close == std::string::npos) close = line.size() - 1;
    line.erase(tag, close - tag + 1);
    std::size_t end = line.find(kTextEndTag, tag);
    // Only texts of a kind other than blank or O that have an end marker are rewritten; other
    // lines keep their text as it stands.
    if (kind != ' ' && kind != 'O' && end != std::string::npos) {
      UnprotectBlanks(&line, lead);
      std::string text = line.substr(tag, end - tag);
      // The source side keeps the blank-field tags (export --source).
      if (text.starts_with(kBlankFieldTag)) {
        std::size_t x = text.find(">X");
        if (x != std::string::npos) text.erase(0, x + 2);
      }
      // A kind C text is up to three heading parts split by "<COL>". Each part loses its trailing
      // blanks and has its quotes doubled, and the parts are joined with "' '". An empty middle
      // part becomes one blank when a third part follows, and "Part<COL>No" gives "Part' 'No".
      if (kind == 'C') {
        std::string heading[3];
        std::size_t from = 0;
        for (int h = 0; h < 3; ++h) {
          std::size_t sep = h < 2 ? text.find("<COL>", from) : std::string::npos;
          if (from <= text.size()) heading[h] = text.substr(from, sep - from);
          // Setting `from` past the end marks that no part is left, so the next substr is skipped.
          from = sep == std::string::npos ? text.size() + 1 : sep + 5;
          while (!heading[h].empty() && heading[h].back() == ' ') heading[h].pop_back();
          DoubleQuotes(&heading[h], lead);
        }
        text = heading[0];
        if (!heading[1].empty() || !heading[2].empty())
          text += "' '" + (heading[1].empty() ? std::string(" ") : heading[1]);
        if (!heading[2].empty()) text += "' '" + heading[2];
      } else {
        // Keeps at least one byte, and an empty text becomes a single blank.
        TrimRight(&text, 1);
        if (text.empty()) text = " ";
        // D and S texts are padded to the source length as HostLength measures it; a text of
        // length 5 with a source length of 8 gets 3 blanks.
        if ((kind == 'D' || kind == 'S') && sourceLength > 0) {
          std::size_t length = exits::HostLength(text, lead);
          if (length < static_cast<std::size_t>(sourceLength))
            text.append(static_cast<std::size_t>(sourceLength) - length, ' ');
        }
        DoubleQuotes(&text, lead);
      }
      line.replace(tag, end - tag + kTextEndTag.size(), text);
    }
  }
  // Comment lines, with an asterisk in column 7, are never folded.
  bool comment = Column(line, 7) == '*';
  if (line.size() > kFoldAfter && !comment) line = FoldStatement(line, lead);
  TrimRight(&line);
  return line;
}

bool RebuildStatements(std::FILE* in, std::FILE* out) {
  const platform::LeadByteTable& lead = platform::AnsiLeadBytes();
  exits::LineReader lines(in);
  exits::PassOutput output(out);
  std::string line;
  while (lines.Next(&line)) {
    // Line ends are stripped and a single "\n" is added back, so a CRLF line comes out ending in
    // LF.
    StripLineEnd(&line);
    if (line.starts_with(kRecordTag)) continue;
    std::string rebuilt = RebuildLine(std::move(line), lead);
    rebuilt += '\n';
    output.Write(rebuilt);
    if (output.failed()) return false;
  }
  output.Flush();
  return !std::ferror(in) && !output.failed();
}

}  // namespace zev::dds
