/*
 * Recognises UIM tag names and classifies tag words for the unit reader and renderers. Known tags
 * live in one upper-case list that is searched by binary search; a compile-time check keeps the
 * list sorted. IsUimTag upper-cases a candidate before the lookup. TagNameAt and TagWord cut the
 * name behind a colon at blanks, periods and line ends, and TagWord also cuts at an apostrophe.
 * The remaining predicates compare whole words or leading text against fixed sets.
 */
#include "uim_tags.h"

#include <algorithm>
#include <array>

#include "uim_text.h"

namespace zev::uimsim {
namespace {

// Entries must be upper case and in strictly ascending byte order. If the declared size exceeds
// the entries, empty strings fill the tail, and the sorted check then fails.
constexpr std::array<std::string_view, 116> kTags = {
    "APPFMT",  "BOTINST",  "CHECK",   "CLASS",    "CMDLINE",  "COND",    "COPYR",    "DATA",
    "DATAC",   "DATACOL",  "DATAGRP", "DATAI",    "DATAIX",   "DATASLT", "DATASLTC", "DD",
    "DDHD",    "DL",       "DT",      "DTHD",     "ECLASS",   "EDATA",   "EDATAGRP", "EDATASLT",
    "EDL",     "EFIG",     "EHELP",   "EINFO",    "EKEYL",    "ELINES",  "ELIST",    "ELISTGRP",
    "EMBAR",   "EMBARC",   "EMENU",   "EMENUGRP", "EMIGRP",   "ENOTE",   "ENT",      "EOL",
    "EPANEL",  "EPARML",   "EPDFLD",  "EPNLGRP",  "EPRTHEAD", "EPRTPNL", "ESL",      "ETL",
    "ETT",     "EUL",      "EXMP",    "FIG",      "FIGCAP",   "H1",      "H2",       "H3",
    "H4",      "HELP",     "IMHELP",  "IMPORT",   "INFO",     "ISCH",    "ISCHSUBT", "ISCHSYN",
    "KEYI",    "KEYL",     "LI",      "LINES",    "LIST",     "LISTACT", "LISTCOL",  "LISTDEF",
    "LISTGRP", "LISTVIEW", "LP",      "MBAR",     "MBARC",    "MENU",    "MENUGRP",  "MENUI",
    "MI",      "MIGRP",    "NOTE",    "NT",       "OL",       "OPTLINE", "P",        "PANEL",
    "PARML",   "PC",       "PD",      "PDACCEL",  "PDFLD",    "PDFLDC",  "PNLGRP",   "PRTHEAD",
    "PRTPNL",  "PRTTRAIL", "PT",      "REVISION", "SL",       "TEXT",    "TI",       "TL",
    "TOPINST", "TT",       "TTROW",   "UL",       "VAR",      "VARRCD",  "VORCOPYR", "XH1",
    "XH2",     "XH3",      "XH4",     "XMP",
};

// Strict less-than also rejects duplicate entries.
constexpr bool Sorted() {
  for (std::size_t i = 1; i < kTags.size(); ++i)
    if (!(kTags[i - 1] < kTags[i])) return false;
  return true;
}
static_assert(Sorted(), "the tag list is searched by halves");

bool IsNameEnd(char c) {
  return c == ' ' || c == '.' || c == '\n' || c == '\t' || c == '\r';
}

}  // namespace

bool IsUimTag(std::string_view name) {
  // The length check also keeps the copy within the 14-byte upper buffer. A name longer than any
  // tag can never match.
  if (name.empty() || name.size() > kMaxTagName) return false;
  char upper[kMaxTagName];
  for (std::size_t i = 0; i < name.size(); ++i) upper[i] = uim::Upper(name[i]);
  std::string_view key(upper, name.size());
  // Works only because kTags is sorted and upper-cased; a lower-case entry would never be found.
  return std::binary_search(kTags.begin(), kTags.end(), key);
}

std::string_view TagNameAt(std::string_view line, std::size_t colon) {
  // The scan stops after 14 characters even without an end character. For ":datai var=x." with the
  // colon at 0, the result is "datai".
  std::size_t begin = colon + 1, end = begin;
  while (end < line.size() && end - begin < kMaxTagName && !IsNameEnd(line[end])) ++end;
  return line.substr(begin, end - begin);
}

std::string TagWord(std::string_view unit) {
  if (unit.empty() || unit[0] != ':') return {};
  std::string word;
  // An apostrophe also ends the word. The word may grow to 15 characters before the break, so an
  // overlong name never equals a 14-character tag.
  for (std::size_t at = 1; at < unit.size() && !IsNameEnd(unit[at]) && unit[at] != '\''; ++at) {
    word.push_back(uim::Upper(unit[at]));
    if (word.size() > kMaxTagName) break;
  }
  return word;
}

bool IsPanelStartWord(std::string_view word) {
  return word == "PANEL" || word == "HELP" || word == "PRTPNL" || word == "PRTHEAD";
}

bool IsPanelEndWord(std::string_view word) {
  return word == "EPANEL" || word == "EHELP" || word == "EPRTPNL" || word == "EPRTHEAD";
}

bool IsImbed(std::string_view unit) {
  // Only an all-lower or all-upper prefix counts, so ".Im " is not an imbed.
  return unit.size() >= 4 && (unit.substr(0, 4) == ".im " || unit.substr(0, 4) == ".IM ");
}

bool IsPhraseTagAt(std::string_view text, std::size_t at) {
  static constexpr std::string_view kPhrases[] = {":CIT", ":HP",  ":LINK", ":PK",  ":PV",
                                                  ":REV", ":RT",  ":ECIT", ":EHP", ":ELINK",
                                                  ":EPK", ":EPV", ":EREV", ":ERT"};
  for (std::string_view phrase : kPhrases)
    if (uim::StartsWithNoCase(text, at, phrase)) return true;
  return false;
}

}  // namespace zev::uimsim
