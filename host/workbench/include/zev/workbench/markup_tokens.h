// Cuts text into the tokens of a markup table: tags, entities, special lines
// and plain text. The host segmenter and the split of a segment into its
// editable text and its codes read text through this one tokenizer.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "zev/workbench/markup_table.h"

namespace zev::workbench {

enum class TokenKind { Text, Entity, Tag, Line };

struct Token {
  TokenKind kind = TokenKind::Text;
  std::size_t begin = 0;
  std::size_t end = 0;
  const TagRule* tag = nullptr;    // kind Tag
  const LineRule* line = nullptr;  // kind Line: a comment or protect line with its line
                                   // end, or the key of a text line
};

// `atLineStart` says whether text[0] begins a line of the document.
// `stopped`, when given, is asked now and then on the way through a long
// text; a true answer ends the tokens there.
std::vector<Token> Tokenize(const MarkupTable& table, std::string_view text,
                            bool atLineStart = true, const std::function<bool()>& stopped = {});

bool IsBlank(char c);

}  // namespace zev::workbench
