/*
 * Splits catalogue lines into tokens and reads the quote directive. The directive reader takes its
 * word and its character with the same tokenizer, so commas and blanks separate them alike.
 */
#include "xpg4_text.h"

#include <cctype>

namespace zev::msgcat {
namespace {

bool IsTokenDelimiter(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',';
}

}  // namespace

std::string_view NextToken(std::string_view text, std::size_t* pos) {
  std::size_t begin = *pos;
  while (begin < text.size() && IsTokenDelimiter(text[begin])) ++begin;
  std::size_t end = begin;
  while (end < text.size() && !IsTokenDelimiter(text[end])) ++end;
  *pos = end;
  return text.substr(begin, end - begin);
}

bool ApplyQuoteDirective(std::string_view text, QuoteState* state) {
  std::size_t pos = 0;
  std::string_view word = NextToken(text, &pos);
  // The size check turns the prefix test into a whole-word match, so "$quotes" is no directive.
  bool directive = (word.size() == 6 && StartsWithNoCase(word, 0, "$quote")) ||
                   (word.size() == 7 && StartsWithNoCase(word, 0, "$$quote"));
  if (!directive) return false;
  std::string_view character = NextToken(text, &pos);
  // An empty or longer token, such as "ab", switches quoting off and clears the character.
  state->on = character.size() == 1;
  state->ch = state->on ? character[0] : '\0';
  return true;
}

}  // namespace zev::msgcat
