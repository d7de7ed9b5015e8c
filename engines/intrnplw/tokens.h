// Words, numbers, code-like strings and punctuation of a block of plain text,
// and the sentences they make.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "code_page_text.h"

namespace zev::intrnplw {

enum class TokenKind { Word, Number, Code, Punct, Placeholder };

struct Token {
  TokenKind kind = TokenKind::Word;
  std::uint32_t begin = 0, end = 0;  // bytes of the block text
  std::string text;                  // as written
  std::string lower;                 // ASCII letters folded, apostrophes as '
  bool spaceBefore = false;
  bool capitalized = false;  // the first letter is a capital
  bool allCaps = false;      // two letters or more, all capitals
  bool innerCaps = false;    // a capital after a small letter ("JavaScript")
  bool ascii = true;

  bool Is(std::string_view lowerText) const { return lower == lowerText; }
  bool IsPunct(std::string_view p) const { return kind == TokenKind::Punct && text == p; }
};

// Whether a word written with a final period is an abbreviation that keeps
// its period ("e.g.", "etc."); the tokenizer asks the word lists.
using AbbreviationTest = std::function<bool(std::string_view lowerWithPeriod)>;

std::vector<Token> Tokenize(std::string_view text, const CharDecoder& decoder,
                            const AbbreviationTest& isAbbreviation);

struct SentenceSpan {
  std::size_t first = 0, last = 0;  // tokens [first, last)
};

// Sentence ends: ".", "!", "?" (and closing quotes or brackets after them)
// followed by the end of the block or by a word that can start a sentence.
// `endsSentence` says whether an abbreviation may also close a sentence
// before a capital ("etc.").
std::vector<SentenceSpan> SplitSentences(const std::vector<Token>& tokens,
                                         const AbbreviationTest& endsSentence);

}  // namespace zev::intrnplw
