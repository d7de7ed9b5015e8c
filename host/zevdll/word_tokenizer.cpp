// MorphTokenize: words and punctuation of a text as a host term list. The
// text is in the ANSI code page; its double-byte characters are letters.
#include <cstring>
#include <string_view>

#include "languages.h"
#include "zev/exits/entry_guard.h"
#include "zev/platform/code_page.h"
#include "zev/zevdll.h"

using zev::exits::GuardEntry;

namespace {

bool IsAsciiLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Letters of the single-byte pages beyond ASCII: the upper half from 0xC0
// (without the multiplication and division signs) and the few letters the
// Windows pages keep below it.
bool IsHighLetter(unsigned char c) {
  if (c >= 0xC0) return c != 0xD7 && c != 0xF7;
  return c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}

bool IsWordByte(std::string_view text, std::size_t pos) {
  unsigned char c = static_cast<unsigned char>(text[pos]);
  if (IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_') return true;
  if (c < 0x80) return false;
  return zev::platform::IsLeadByte(c) || IsHighLetter(c);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsSentencePunctuation(char c) {
  return c == '.' || c == '!' || c == '?' || c == ';' || c == ':';
}

// Apostrophes, hyphens and inner periods and commas ("don't", "e-mail",
// "3.5") keep a word together when a word character follows.
bool JoinsWord(std::string_view text, std::size_t pos) {
  char c = text[pos];
  return (c == '\'' || c == '-' || c == '.' || c == ',') && pos + 1 < text.size() &&
         IsWordByte(text, pos + 1);
}

uint32_t WordFlags(std::string_view word) {
  uint32_t flags = 0;
  bool upper = false, lower = false;
  for (char ch : word) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= '0' && c <= '9') flags |= ZEV_TERM_NUMBER;
    if (c >= 'A' && c <= 'Z') upper = true;
    if (c >= 'a' && c <= 'z') lower = true;
  }
  if (word[0] >= 'A' && word[0] <= 'Z') flags |= ZEV_TERM_CAPITALIZED;
  if (upper && !lower) flags |= ZEV_TERM_ALL_CAPITALS;
  return flags;
}

struct Term {
  std::size_t begin;
  std::size_t end;
  uint32_t flags;
};

// The next term at or after *pos, or false at the end of the text.
bool NextTerm(std::string_view text, std::size_t* pos, Term* term) {
  std::size_t at = *pos;
  while (at < text.size() && (IsBlank(text[at]) || static_cast<unsigned char>(text[at]) < 0x20))
    ++at;
  if (at >= text.size()) return false;
  std::size_t end = at;
  if (IsWordByte(text, at)) {
    while (end < text.size() && (IsWordByte(text, end) || (end > at && JoinsWord(text, end))))
      end += static_cast<std::size_t>(zev::platform::CharLength(text.data(), end, text.size()));
    *term = {at, end, WordFlags(text.substr(at, end - at))};
  } else if (IsSentencePunctuation(text[at])) {
    while (end < text.size() && IsSentencePunctuation(text[end])) ++end;
    bool ends = end == text.size() || IsBlank(text[end]);
    *term = {at, end, ZEV_TERM_NOT_A_WORD | (ends ? ZEV_TERM_SENTENCE_END : 0u)};
  } else {
    end += static_cast<std::size_t>(zev::platform::CharLength(text.data(), at, text.size()));
    *term = {at, end, ZEV_TERM_NOT_A_WORD};
  }
  *pos = end;
  return true;
}

}  // namespace

extern "C" uint16_t MorphTokenize(int16_t languageId, const char* text, uint32_t* size, void** list,
                                  uint16_t type) {
  if (text == nullptr || size == nullptr || list == nullptr || type < ZEV_TERMLIST_TERMS ||
      type > ZEV_TERMLIST_FLAGGED_OFFSETS || !zev::zevdll::IsLanguageId(languageId))
    return ZEV_ERROR_INVALID_PARAMETER;
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint16_t {
    std::string_view all(text);
    bool offsets = type == ZEV_TERMLIST_OFFSETS || type == ZEV_TERMLIST_FLAGGED_OFFSETS;
    uint32_t used = 0;
    if (*list == nullptr) *size = 0;
    if (type == ZEV_TERMLIST_FLAGGED_OFFSETS) {
      uint16_t code =
          MorphAddTermToList(list, size, &used, text, 1, 0, ZEV_TERM_SENTENCE_END, type);
      if (code != ZEV_NO_ERROR) return code;
    }
    std::size_t pos = 0;
    Term term{};
    while (NextTerm(all, &pos, &term)) {
      std::size_t length = term.end - term.begin;
      if (length > 0xFFFF || (offsets && term.begin > 0xFFFF)) return ZEV_ERROR_INVALID_PARAMETER;
      uint16_t code =
          MorphAddTermToList(list, size, &used, text + term.begin, static_cast<uint16_t>(length),
                             offsets ? static_cast<uint16_t>(term.begin) : 0, term.flags, type);
      if (code != ZEV_NO_ERROR) return code;
    }
    return MorphAddTermToList(list, size, &used, nullptr, 0, 0, 0, type);
  });
}
