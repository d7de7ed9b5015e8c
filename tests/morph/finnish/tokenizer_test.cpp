// The tokeniser: its steps over the character classes, abbreviations, words
// broken at line ends, and the four output forms as golden buffers.
#include <gtest/gtest.h>

#include "tokenizer.h"

namespace zev::suomi::test {
namespace {

const ListFile& Abbreviations() {
  static const ListFile list = ListFile::FromText("#.\nesim.\nks.\nklo.\nn.\ns.\n");
  return list;
}

std::vector<std::uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

void Put16(std::string& b, int v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

struct Step {
  std::uint32_t flags;
  std::string word;
  int start, length;
};

// One text that meets every rule: a capitalised word, all capitals, an
// abbreviation, a number, a sentence end, a word broken at a line end, a
// hyphen, an apostrophe inside and outside a word, a character of no class.
const std::string kText =
    "Talo ja AUTO: esim. 12 kpl. Kirja-\n  kauppa vaa'an 'lainaus' e@mail (ks. s. 3)!";

const std::vector<Step> kSteps = {
    {0x100, "Talo", 0, 4},  // capitalised
    {0x000, "ja", 5, 2},
    {0x108, "AUTO", 8, 4},  // capitalised and all capitals
    {0x010, "", 12, 1},     // ":" before a blank ends a sentence
    {0x004, "esim.", 14, 5},
    {0x002, "12", 20, 2},
    {0x000, "kpl", 23, 3},
    {0x010, "", 26, 1},
    {0x100, "Kirjakauppa", 28, 15},  // joined over the line end; the span covers it
    {0x000, "vaa'an", 44, 6},
    {0x000, "lainaus", 52, 7},
    // "e@mail" has a character of no class: an empty step, in no output
    {0x004, "ks.", 69, 3},
    {0x004, "s.", 73, 2},
    {0x002, "3", 76, 1},
    {0x010, "", 78, 1},
};

TEST(FinnishTokenizer, StepsOverAText) {
  std::vector<Step> got;
  std::size_t pos = 0;
  for (int guard = 0; guard < 100; ++guard) {
    TokenStep s = TokenizeStep(kText, pos, Abbreviations());
    if (s.result == 2) break;
    ASSERT_GT(s.advance, pos);
    pos = s.advance;
    if (s.result == 1)
      got.push_back(
          {s.flags, s.word, static_cast<int>(s.start), static_cast<int>(s.advance - s.start)});
  }
  ASSERT_EQ(got.size(), kSteps.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].word, kSteps[i].word);
    EXPECT_EQ(got[i].flags, kSteps[i].flags) << std::hex << got[i].flags;
    EXPECT_EQ(got[i].start, kSteps[i].start);
    EXPECT_EQ(got[i].length, kSteps[i].length);
  }
}

TEST(FinnishTokenizer, TheFourOutputForms) {
  const std::uint32_t hidden = 0x01 | 0x02 | 0x10;
  std::string mode1, mode2, mode3, mode4;
  Put32(mode4, 16);
  Put16(mode4, 1);
  Put16(mode4, 0);
  for (const Step& s : kSteps) {
    if (!(s.flags & hidden)) {
      mode1 += s.word + '\0';
      Put16(mode2, s.length);
      Put16(mode2, s.start);
    }
    Put32(mode3, s.flags);
    mode3 += s.word + '\0';
    Put32(mode4, s.flags);
    Put16(mode4, s.length);
    Put16(mode4, s.start);
  }
  mode1 += '\0';
  Put32(mode2, 0);
  Put32(mode3, 0);
  mode3 += '\0';
  Put32(mode4, 0);
  Put32(mode4, 0);
  const std::string expected[] = {mode1, mode2, mode3, mode4};
  for (int mode = 1; mode <= 4; ++mode) {
    SCOPED_TRACE(mode);
    TokenizeResult r = Tokenize(kText, mode, Abbreviations());
    EXPECT_EQ(r.code, kCodeDone);
    EXPECT_EQ(r.buffer, Bytes(expected[mode - 1]));
    EXPECT_EQ(r.count, expected[mode - 1].size());
  }
  EXPECT_EQ(Tokenize(kText, 5, Abbreviations()).code, kCodeNotSupported);
}

TEST(FinnishTokenizer, TooManyWordsForTheBufferGiveNothing) {
  std::string text;
  while (text.size() <= kMaxWordListBytes) text += "sana ";
  TokenizeResult r = Tokenize(text, 1, Abbreviations());
  EXPECT_EQ(r.code, kCodeTooLong);
  EXPECT_EQ(r.count, 0u);
  EXPECT_TRUE(r.buffer.empty());
  // The same words fit when there are fewer of them.
  text.resize(kMaxWordListBytes - 10);
  EXPECT_EQ(Tokenize(text, 1, Abbreviations()).code, kCodeDone);
  // Offsets are 16-bit: a word beyond 64 KB of text cannot be named.
  const std::string far = std::string(70000, ' ') + "sana";
  EXPECT_EQ(Tokenize(far, 1, Abbreviations()).code, kCodeDone);
  EXPECT_EQ(Tokenize(far, 2, Abbreviations()).code, kCodeTooLong);
  EXPECT_EQ(Tokenize(far, 4, Abbreviations()).code, kCodeTooLong);
}

TEST(FinnishTokenizer, AHugeTextOfHiddenWordsIsWalkedOnce) {
  // Numbers are left out of modes 1 and 2, so no buffer limit ends the walk:
  // each step must not look through the rest of the text again, which made
  // the time grow with the square of the text's length.
  std::string text;
  while (text.size() < (1u << 20)) text += "123456789012345 ";
  for (int mode : {1, 2}) {
    TokenizeResult r = Tokenize(text + std::string("\0sana", 5), mode, Abbreviations());
    EXPECT_EQ(r.code, kCodeDone) << mode;
    EXPECT_EQ(r.count, mode == 1 ? 1u : 4u) << mode;  // only the end marker
  }
}

TEST(FinnishTokenizer, EdgesOfASingleStep) {
  struct Case {
    const char* text;
    int result;
    std::uint32_t flags;
    const char* word;
  } cases[] = {
      {"", 2, 0, ""},
      {"   ", 2, 0, ""},
      {".", 1, 0x10, ""},  // sentence end at the end of the text
      {".a", 0, 0, ""},    // no sentence end before a letter
      {"?! Seuraava", 1, 0x10, ""},
      {"talo-\r\nssa", 1, 0, "talossa"},  // CR LF joined as one line end
      {"talo-ssa", 1, 0, "talo"},         // a hyphen inside a line ends the word
      {"#", 2, 0, ""},                    // no word starts before the end
      {"1.", 1, 0x06, "1."},              // "#." in the list: a number with a full stop
      {"klo.12", 1, 0, "klo"},            // an abbreviation must end the word
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TokenStep s = TokenizeStep(c.text, 0, Abbreviations());
    EXPECT_EQ(s.result, c.result);
    EXPECT_EQ(s.flags, c.flags);
    EXPECT_EQ(s.word, c.word);
  }
  // A long run without a word start ends the step after 256 positions.
  TokenStep s = TokenizeStep(std::string(300, ')') + "sana", 0, Abbreviations());
  EXPECT_EQ(s.result, 0);
  EXPECT_EQ(s.advance, 256u);
}

TEST(FinnishTokenizer, AbbreviationLookup) {
  const ListFile& list = Abbreviations();
  EXPECT_EQ(MatchAbbreviation(list, "esim. x"), 5u);
  EXPECT_EQ(MatchAbbreviation(list, "esim.x"), 0u);
  EXPECT_EQ(MatchAbbreviation(list, "7. "), 2u);
  EXPECT_EQ(MatchAbbreviation(list, "s."), 2u);
  EXPECT_EQ(MatchAbbreviation(list, "esi. "), 0u);
  EXPECT_EQ(MatchAbbreviation(ListFile::FromText(""), "esim. "), 0u);
  EXPECT_EQ(MatchAbbreviation(ListFile::FromText(std::string(30001, 'a')), "a"), 0u);
}

}  // namespace
}  // namespace zev::suomi::test
