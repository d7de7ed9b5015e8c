/*
 * Checks the tokenizer and sentence splitter on code page 1252 text. `Kinds` prints each token as
 * a kind letter and its text, so a whole line's tokenization is compared as one string. The two
 * abbreviation tests are passed in: `kAbbreviations` to `Tokenize`, where etc. and approx. pass,
 * and `kFinal` to `SplitSentences`, where only etc. passes.
 */
#include "tokens.h"

#include <gtest/gtest.h>

namespace zev::intrnplw {
namespace {

const AbbreviationTest kAbbreviations = [](std::string_view w) {
  return w == "etc." || w == "approx.";
};
const AbbreviationTest kFinal = [](std::string_view w) { return w == "etc."; };

std::string Kinds(std::string_view text) {
  std::string out;
  for (const Token& t : Tokenize(text, CharDecoder(1252), kAbbreviations)) {
    // X covers any kind not listed, so an unexpected kind shows up in a failing comparison instead
    // of being dropped.
    const char* kind = t.kind == TokenKind::Word     ? "W"
                       : t.kind == TokenKind::Number ? "N"
                       : t.kind == TokenKind::Code   ? "C"
                       : t.kind == TokenKind::Punct  ? "P"
                                                     : "X";
    out += std::string(kind) + ":" + t.text + " ";
  }
  return out;
}

TEST(Tokens, WordsNumbersCodeAndPunctuation) {
  // Dotted file names, paths, letter-digit mixes and calls become code tokens. Hyphenated, slashed
  // and apostrophe words stay words, 1st is a number, and three dots form one punctuation token.
  struct Case {
    const char* text;
    const char* tokens;
  } cases[] = {
      {"Don't open setup.exe.", "W:Don't W:open C:setup.exe P:. "},
      {"See e.g. the \"Save\" button, etc.",
       "W:See W:e.g. W:the P:\" W:Save P:\" W:button P:, W:etc. "},
      {"Use 10 MB, the 1st disk and a 10-second delay.",
       "W:Use N:10 W:MB P:, W:the N:1st W:disk W:and W:a W:10-second W:delay P:. "},
      {"Select file(s) and box(es) (if any).",
       "W:Select W:file(s) W:and W:box(es) P:( W:if W:any P:) P:. "},
      {"Run /usr/bin/zev or C:\\zev\\bin, x86 and IPv6.",
       "W:Run C:/usr/bin/zev W:or C:C:\\zev\\bin P:, C:x86 W:and C:IPv6 P:. "},
      {"Use and/or input/output.", "W:Use W:and/or W:input/output P:. "},
      {"The users' files...", "W:The W:users' W:files P:... "},
      {"Call f() now.", "W:Call C:f() W:now P:. "},
  };
  for (const Case& c : cases) EXPECT_EQ(Kinds(c.text), c.tokens) << c.text;
}

TEST(Tokens, CapitalsAndApostrophesAreNoted) {
  // The flags are separate, so "Server" is capitalized without being all capitals. The fourth
  // token is not ASCII, yet its lower form is expected to be "can't".
  std::vector<Token> t =
      Tokenize("JavaScript USB Server can\x92t", CharDecoder(1252), kAbbreviations);
  ASSERT_EQ(t.size(), 4u);
  EXPECT_TRUE(t[0].innerCaps);
  EXPECT_TRUE(t[1].allCaps);
  EXPECT_TRUE(t[2].capitalized);
  EXPECT_FALSE(t[2].allCaps);
  EXPECT_EQ(t[3].lower, "can't");
  EXPECT_FALSE(t[3].ascii);
}

std::vector<std::string> Sentences(std::string_view text) {
  std::vector<Token> tokens = Tokenize(text, CharDecoder(1252), kAbbreviations);
  std::vector<std::string> out;
  // A span holds the index of its first token and one past its last. The sentence runs from the
  // first token's begin to the last token's end in the original text, so inner spacing is kept.
  for (const SentenceSpan& s : SplitSentences(tokens, kFinal))
    out.push_back(std::string(
        text.substr(tokens[s.first].begin, tokens[s.last - 1].end - tokens[s.first].begin)));
  return out;
}

TEST(Tokens, SentencesEndAtMarksBeforeAWordThatCanStartOne) {
  // "? yes." stays together because "yes" is lower case. "approx." and "config.xml" end no
  // sentence, a closing quote stays with its sentence, and a digit may start the next one.
  EXPECT_EQ(Sentences("Save the file. Then close it! Is it closed? yes."),
            (std::vector<std::string>{"Save the file.", "Then close it!", "Is it closed? yes."}));
  EXPECT_EQ(
      Sentences("Open config.xml and approx. two files. \"Done.\" Next."),
      (std::vector<std::string>{"Open config.xml and approx. two files.", "\"Done.\"", "Next."}));
  EXPECT_EQ(Sentences("Copy logs, images, etc. Then stop."),
            (std::vector<std::string>{"Copy logs, images, etc.", "Then stop."}));
  EXPECT_EQ(Sentences("Version 2.5 is out. 3 files changed."),
            (std::vector<std::string>{"Version 2.5 is out.", "3 files changed."}));
  // Text with no final mark is still returned as one sentence.
  EXPECT_EQ(Sentences("No mark at the end"), (std::vector<std::string>{"No mark at the end"}));
}

}  // namespace
}  // namespace zev::intrnplw
