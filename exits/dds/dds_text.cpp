/*
 * Helpers for fixed-column DDS lines and for the text between tags: column checks and numbers,
 * trimming, blank protection and quote doubling. The rewriting helpers treat a lead byte and its
 * follower as one unit, so the second byte of a double-byte character is never changed.
 */
#include "dds_text.h"

namespace zev::dds {

bool ColumnsBlank(std::string_view line, std::size_t first, std::size_t last) {
  for (std::size_t c = first; c <= last; ++c)
    if (Column(line, c) != ' ') return false;
  return true;
}

// Blanks inside the columns are skipped, so "1 2" reads as 12. With " 7x" in the columns, the x
// gives `fallback` even though a digit came before it.
int ColumnsNumber(std::string_view line, std::size_t first, std::size_t last, int fallback) {
  int value = 0;
  bool digits = false;
  for (std::size_t c = first; c <= last; ++c) {
    char ch = Column(line, c);
    if (ch == ' ') continue;
    if (ch < '0' || ch > '9') return fallback;
    value = value * 10 + (ch - '0');
    digits = true;
  }
  return digits ? value : fallback;
}

void TrimRight(std::string* text, std::size_t keep) {
  std::size_t end = text->size();
  while (end > keep && IsWhite((*text)[end - 1])) --end;
  text->resize(end);
}

void ProtectBlanks(std::string* text, const platform::LeadByteTable& lead) {
  if (AllBlank(*text)) return;
  std::string& t = *text;
  const std::size_t n = t.size();
  for (std::size_t i = 0; i < n;) {
    // A lead byte and its follower are stepped over together, so a second byte that equals a blank
    // is not protected.
    if (lead(static_cast<unsigned char>(t[i])) && i + 1 < n) {
      i += 2;
      continue;
    }
    if (t[i] != ' ') {
      ++i;
      continue;
    }
    std::size_t run = i;
    while (run < n && t[run] == ' ') ++run;
    // In "A  B C ", both blanks between A and B and the final blank are protected, while the
    // single blank between B and C stays.
    bool protect = i == 0 || run == n || run - i >= 2;
    if (protect)
      for (std::size_t k = i; k < run; ++k) t[k] = kBlankProtect;
    i = run;
  }
}

void UnprotectBlanks(std::string* text, const platform::LeadByteTable& lead) {
  std::string& t = *text;
  for (std::size_t i = 0; i < t.size(); ++i) {
    // The byte after a lead byte is skipped, so a second byte equal to kBlankProtect is kept.
    if (lead(static_cast<unsigned char>(t[i])) && i + 1 < t.size())
      ++i;
    else if (t[i] == kBlankProtect)
      t[i] = ' ';
  }
}

void DoubleQuotes(std::string* text, const platform::LeadByteTable& lead) {
  // Without a quote, no copy is made.
  if (text->find('\'') == std::string::npos) return;
  std::string out;
  out.reserve(text->size() + 4);
  for (std::size_t i = 0; i < text->size(); ++i) {
    char c = (*text)[i];
    if (lead(static_cast<unsigned char>(c)) && i + 1 < text->size()) {
      out.append(*text, i, 2);
      ++i;
      continue;
    }
    out += c;
    if (c == '\'') out += '\'';
  }
  text->swap(out);
}

bool AllBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace zev::dds
