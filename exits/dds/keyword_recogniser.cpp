/*
 * Locates the one translatable quoted text of a DDS statement from column 45 onward and normalises
 * it. RecogniseText skips leading blanks and a leading SPACEA or SPACEB word. It then takes a
 * quoted constant or a table keyword at that point, or, when a quote follows, the first keyword
 * preceded by a blank; KindAllowed filters each candidate by the record's kind. Scans step over
 * double-byte characters through the lead-byte table, so a trail byte is never read as a quote or
 * a blank. A COLHDG's headings are merged and doubled quotes reduced, both written back into the
 * statement so FoundText's offsets index it as rewritten.
 */
#include "keyword_recogniser.h"

#include <array>
#include <string_view>
#include <vector>

namespace zev::dds {

namespace {

// Pairs a keyword, written with its opening parenthesis so that a longer word merely starting with
// the name does not match, with the field kind it yields.
struct Keyword {
  std::string_view name;
  char kind;
};

// In the order they are tried.
constexpr std::array<Keyword, 7> kKeywords{{{"CHOICE(", 'P'},
                                            {"COLHDG(", 'C'},
                                            {"DFT(", 'D'},
                                            {"ERRMSG(", 'E'},
                                            {"HLPTITLE(", 'H'},
                                            {"MNUBARCHC(", 'M'},
                                            {"TEXT(", 'T'}}};

constexpr std::size_t kKeywordArea = 44;  // column 45, 0-based

// True when `word` starts at `pos`; a word reaching past the end compares unequal, and `pos` equal
// to the size is accepted so callers may probe just past the last byte.
bool At(std::string_view text, std::size_t pos, std::string_view word) {
  return pos <= text.size() && text.compare(pos, word.size(), word) == 0;
}

// Bytes taken by the character at `pos`: 2 for a lead byte followed by another byte, else 1, so a
// lead byte in the last position counts alone and scans never run past the end.
std::size_t CharSize(std::string_view text, std::size_t pos, const platform::LeadByteTable& lead) {
  return lead(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

// First keyword of the table that starts at `pos` and whose kind the record kind allows, or 0; a
// keyword the record does not allow is skipped rather than ending the search.
char KeywordAt(std::string_view text, std::size_t pos, char recordKind) {
  for (const Keyword& k : kKeywords)
    if (At(text, pos, k.name) && KindAllowed(k.kind, recordKind)) return k.kind;
  return 0;
}

// The closing quote of a text opened at `open`; npos when it never closes.
std::size_t ClosingQuote(std::string_view text, std::size_t open,
                         const platform::LeadByteTable& lead) {
  for (std::size_t j = open + 1; j < text.size();) {
    if (text[j] == '\'') {
      // A doubled quote is a quote inside the text, not its end: in 'IT''S' both quotes are
      // skipped and the quote after S is returned.
      if (j + 1 < text.size() && text[j + 1] == '\'') {
        j += 2;
        continue;
      }
      return j;
    }
    // Stepping by whole characters keeps a trail byte equal to a quote from being taken as the
    // end.
    j += CharSize(text, j, lead);
  }
  return std::string_view::npos;
}

// The quoted strings of a COLHDG from `open` up to the first ")" outside
// quotes, doubled quotes kept; the last closing quote goes to `lastClose`.
std::vector<std::string> Headings(std::string_view text, std::size_t open,
                                  const platform::LeadByteTable& lead, std::size_t* lastClose) {
  std::vector<std::string> headings;
  *lastClose = std::string_view::npos;
  std::size_t j = open;
  // Blanks between headings are stepped over; a heading whose quote never closes ends the scan,
  // leaving `lastClose` at the last complete heading, or npos when there is none.
  while (j < text.size()) {
    char c = text[j];
    if (c == ')') break;
    if (c != '\'') {
      j += CharSize(text, j, lead);
      continue;
    }
    std::size_t close = ClosingQuote(text, j, lead);
    if (close == std::string_view::npos) break;
    headings.emplace_back(text.substr(j + 1, close - j - 1));
    *lastClose = close;
    j = close + 1;
  }
  return headings;
}

// A heading that is empty after trimming, including one added by the resize to three, becomes a
// single blank so every part of the joined text holds something.
void TrimHeading(std::string* heading) {
  while (!heading->empty() && heading->back() == ' ') heading->pop_back();
  if (heading->empty()) *heading = " ";
}

// Doubled quotes reduced to one.
std::string ReduceQuotes(std::string_view text, const platform::LeadByteTable& lead) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t j = 0; j < text.size();) {
    std::size_t size = CharSize(text, j, lead);
    out.append(text, j, size);
    // Only a single-byte quote followed by another quote drops the second: IT''S becomes IT'S, and
    // a lone quote is copied unchanged.
    if (size == 1 && text[j] == '\'' && j + 1 < text.size() && text[j + 1] == '\'') ++j;
    j += size;
  }
  return out;
}

}  // namespace

// Constants and DFT are allowed under U, C, D or P; ERRMSG under U or D; HLPTITLE, MNUBARCHC and
// CHOICE under U, C or D; TEXT and COLHDG under U or L. Any other field kind is refused, so
// KindAllowed('T', 'D') is false.
bool KindAllowed(char fieldKind, char recordKind) {
  std::string_view allowed;
  switch (fieldKind) {
    case 'S':
    case 'D':
      allowed = "UCDP";
      break;
    case 'E':
      allowed = "UD";
      break;
    case 'H':
    case 'M':
    case 'P':
      allowed = "UCD";
      break;
    case 'T':
    case 'C':
      allowed = "UL";
      break;
    default:
      return false;
  }
  return allowed.find(recordKind) != std::string_view::npos;
}

bool RecogniseText(std::string* statement, char recordKind, const platform::LeadByteTable& lead,
                   FoundText* found) {
  std::string& line = *statement;
  // Trailing line ends are left out of the scanned view but stay in the statement, so a rewritten
  // line keeps them.
  std::size_t end = line.size();
  while (end > 0 && line[end - 1] == '\n') --end;
  const std::string_view text(line.data(), end);

  // A statement ending before column 45, or blank from there on, carries no text.
  std::size_t i = kKeywordArea;
  while (i < end && text[i] == ' ') ++i;
  if (i >= end) return false;
  // A leading SPACEA or SPACEB word is passed over up to the next blank, together with the blanks
  // after it, so that the keyword behind it is examined.
  if (At(text, i, "SPACEA") || At(text, i, "SPACEB")) {
    while (i < end && text[i] != ' ') ++i;
    while (i < end && text[i] == ' ') ++i;
    if (i >= end) return false;
  }

  char kind = 0;
  std::size_t keyword = i;
  if (text[i] == '\'')
    kind = KindAllowed('S', recordKind) ? 'S' : 0;
  else
    kind = KeywordAt(text, i, recordKind);
  // A later keyword is looked for only when a quote follows, since every text needs one; each
  // blank followed by an allowed keyword is tried in turn, the first wins and its start goes to
  // `keyword`.
  if (kind == 0 && text.find('\'', i) != std::string_view::npos) {
    for (std::size_t j = i; j < end && kind == 0; j += CharSize(text, j, lead)) {
      if (text[j] == ' ' && (kind = KeywordAt(text, j + 1, recordKind)) != 0) keyword = j + 1;
    }
  }
  if (kind == 0) return false;

  // The text opens at the first quote at or after the keyword; a keyword with no quote after it
  // yields no text.
  std::size_t open = keyword;
  while (open < end && text[open] != '\'') open += CharSize(text, open, lead);
  if (open >= end) return false;

  std::size_t close;
  if (kind == 'C') {
    std::vector<std::string> headings = Headings(text, open, lead, &close);
    if (close == std::string_view::npos) return false;
    // Missing headings are added empty and extra ones dropped, so COLHDG('Cust' 'Name') becomes
    // the single text 'Cust<COL>Name<COL> ', replacing everything from the first opening quote to
    // the last closing quote.
    headings.resize(3);
    std::string joined;
    for (std::size_t h = 0; h < 3; ++h) {
      TrimHeading(&headings[h]);
      if (h > 0) joined += "<COL>";
      joined += headings[h];
    }
    line = line.substr(0, open + 1) + joined + line.substr(close);
    // In the rewritten line the closing quote sits right after the joined text.
    close = open + 1 + joined.size();
  } else {
    close = ClosingQuote(text, open, lead);
    if (close == std::string_view::npos) return false;
  }

  std::string reduced =
      ReduceQuotes(std::string_view(line).substr(open + 1, close - open - 1), lead);
  // The quoted part is rewritten only when a doubled quote was shrunk, and `close` moves back by
  // the number of quotes removed, so `open` and `close` always index the statement as it now
  // stands.
  if (reduced.size() != close - open - 1) {
    line = line.substr(0, open + 1) + reduced + line.substr(close);
    close = open + 1 + reduced.size();
  }
  found->kind = kind;
  found->open = open;
  found->close = close;
  found->keyword = keyword;
  found->text = std::move(reduced);
  return true;
}

}  // namespace zev::dds
