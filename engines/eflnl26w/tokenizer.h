// Splits text in a single-byte code page into tokens: words, numbers,
// punctuation, sentence ends and symbols, each with its attributes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zev/eflnl26w/request_block.h"
#include "zev/platform/code_page_table.h"

namespace zev::eflnl26w {

struct Token {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  std::uint16_t type = 0;
  TokenClass tokenClass = TokenClass::kWord;
  std::vector<std::uint16_t> attributes;
  // With token_type::kNormalised: the text as the caller should take it
  // (typographic apostrophes made plain), as long as the source.
  std::string normalised;
};

// Whether a word (code-page bytes, with its full stop) is a known abbreviation.
using AbbreviationTest = std::function<bool(std::string_view)>;

// Normalised copies are made for tokens up to this length only, so that a
// token record always fits an output buffer.
inline constexpr std::size_t kMaxNormalisedLength = 255;

// The tokeniser of one code page.
class Tokenizer {
 public:
  explicit Tokenizer(const platform::CodePageTable& table);

  // The next token from `position` on, which moves past it; nothing at the
  // end of the text.
  std::optional<Token> Next(std::string_view text, std::size_t& position,
                            const AbbreviationTest& isAbbreviation) const;

  enum class Kind : std::uint8_t {
    kSpace,
    kLetter,
    kDigit,
    kApostrophe,
    kHyphen,
    kSentenceEnd,
    kPunctuation,
    kSymbol
  };

 private:
  Kind KindAt(std::string_view text, std::size_t i) const {
    return i < text.size() ? kinds_[static_cast<unsigned char>(text[i])] : Kind::kSpace;
  }
  std::size_t AddressEnd(std::string_view text, std::size_t start) const;
  void Classify(std::string_view text, Token& token) const;

  const platform::CodePageTable* table_;
  Kind kinds_[256];
};

}  // namespace zev::eflnl26w
