// What a rule sees of one sentence: its tokens, the parse when there is one,
// the language data and the writer's words, and where its findings go.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine_line.h"
#include "language.h"
#include "morphology.h"
#include "parser.h"
#include "profile.h"
#include "speller.h"
#include "tokens.h"
#include "user_words.h"
#include "zev/plainwise/rule_table.h"

namespace zev::intrnplw {

// A finding on the block's plain text, before it is placed in the line.
struct Finding {
  plainwise::Rule rule = plainwise::Rule::A;
  std::uint32_t begin = 0, end = 0;  // the marked text
  std::string description;
  std::vector<std::string> replacements;
  std::string insertion;  // inserted at `begin`
};

// What the checker remembers across the sentences of one document.
struct DocumentState {
  std::set<std::string> acronymsSeen;
};

// Parses a run of the sentence's tokens, with some tokens written otherwise;
// the words of the result refer to positions in the run.
using TokenParser = std::function<std::optional<ParseResult>(
    std::size_t first, std::size_t last,
    const std::vector<std::pair<std::size_t, std::string>>& overrides)>;

struct SentenceContext {
  const std::vector<Token>& tokens;
  BlockKind kind = BlockKind::Text;
  bool lastInBlock = false;
  bool listFollows = false;
  std::size_t sentencesInBlock = 1;
  const ParseResult* parse = nullptr;  // the best linkage found, complete or not
  const Language& language;
  const Profile& profile;
  const UserWords& userWords;
  Speller& speller;  // UTF-8 words
  const CharDecoder& decoder;
  const Morphology& morphology;
  DocumentState& document;
  TokenParser parseTokens;
  std::vector<Finding>& findings;

  bool Complete() const { return parse && parse->complete; }
  int WordCount() const;
  // The finding's marked text runs over tokens [first, last).
  Finding& Add(plainwise::Rule rule, std::size_t first, std::size_t last, std::string description);
  // Marked text given in bytes of the block.
  Finding& AddAt(plainwise::Rule rule, std::uint32_t begin, std::uint32_t end,
                 std::string description);

  // The text of tokens [first, last) as written, with the blanks between them.
  std::string TextOf(std::size_t first, std::size_t last) const;
  bool IsWord(std::size_t i) const {
    return i < tokens.size() && tokens[i].kind == TokenKind::Word;
  }
  std::uint32_t Classes(std::size_t i) const {
    return i < tokens.size() ? language.ClassesOf(tokens[i].lower) : 0;
  }
  // The parser's tag of a token ("n", "v-d" ...), empty when unparsed.
  std::string Tag(std::size_t i) const;
  bool TagStarts(std::size_t i, const char* prefix) const { return Tag(i).rfind(prefix, 0) == 0; }
  // Index of the first token that is not an opening bracket or quote.
  std::size_t FirstWordIndex() const;
  // Index of the last token that is not closing punctuation; tokens.size()
  // when none.
  std::size_t LastWordIndex() const;
};

}  // namespace zev::intrnplw
