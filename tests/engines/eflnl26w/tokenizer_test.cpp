/*
 * Tests a tokenizer built over the code page 850 table: which pieces of text become tokens and
 * which attributes each token gets. A local helper drives the tokenizer to the end of a string and
 * returns the token texts, plus each token's attribute list when asked.
 */
#include "tokenizer.h"

#include <gtest/gtest.h>

using namespace zev::eflnl26w;

namespace {

// Collects tokens by calling Next until it returns nothing; each token's text is cut from the
// input by its offset and length, so the text is never rewritten.
std::vector<std::string> Split(const std::string& text,
                               std::vector<std::vector<std::uint16_t>>* attributes = nullptr) {
  Tokenizer tokenizer(*zev::platform::CodePageTable::ForCodePage(850));
  std::vector<std::string> out;
  std::size_t position = 0;
  while (auto token = tokenizer.Next(text, position, nullptr)) {
    out.push_back(text.substr(token->offset, token->length));
    // Attribute lists stay in step with the returned tokens, one list per token, index for index.
    if (attributes != nullptr) attributes->push_back(token->attributes);
  }
  return out;
}

}  // namespace

TEST(Tokenizer, SplitsWordsNumbersAndMarks) {
  struct Case {
    std::string text;
    std::vector<std::string> tokens;
  } cases[] = {
      {"well-known don't", {"well-known", "don't"}},
      {"a - b", {"a", "-", "b"}},
      {"word- next", {"word", "-", "next"}},
      {"1,000.50 and 3.x", {"1,000.50", "and", "3", ".", "x"}},
      {"file.txt", {"file", ".", "txt"}},
      {"see https://example.org/a?b=c. Then", {"see", "https://example.org/a?b=c", ".", "Then"}},
      {"mail me@example.com.", {"mail", "me@example.com", "."}},
      {"no@domain here", {"no", "@", "domain", "here"}},
      {"Wait... what?!", {"Wait", "...", "what", "?!"}},
      {"\"Yes.\" He", {"\"", "Yes", ".", "\"", "He"}},
      {"21st 2nd 3x4", {"21st", "2nd", "3x4"}},
      {"line\r\nnext\ttab", {"line", "next", "tab"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.text), c.tokens) << c.text;
}

TEST(Tokenizer, AttributesSayWhatATokenIs) {
  std::vector<std::vector<std::uint16_t>> attributes;
  // Six tokens are expected, one per space-separated piece, so the hyphens and dots inside the
  // date, number and address do not split them.
  auto tokens = Split("21st 2024-05-12 1.5 www.example.org ABC A", &attributes);
  ASSERT_EQ(tokens.size(), 6u);
  EXPECT_EQ(attributes[0], std::vector<std::uint16_t>{attribute::kOrdinal});
  EXPECT_EQ(attributes[1], std::vector<std::uint16_t>{attribute::kDate});
  EXPECT_EQ(attributes[2], std::vector<std::uint16_t>{attribute::kFormattedNumber});
  EXPECT_EQ(attributes[3], std::vector<std::uint16_t>{attribute::kAddress});
  EXPECT_EQ(attributes[4], std::vector<std::uint16_t>{attribute::kAllCapitals});
  EXPECT_TRUE(attributes[5].empty()) << "one capital is not a word in capitals";
}
