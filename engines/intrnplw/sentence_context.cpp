/*
 * Helpers shared by every rule for one sentence: counting words, turning token ranges into byte
 * spans for findings, reading text and parser tags back, and locating the first and last word. Add
 * turns token indices into byte offsets and passes them to AddAt, which appends to the shared
 * findings list.
 */
#include "sentence_context.h"

namespace zev::intrnplw {

// Every token that is not punctuation counts, numbers and placeholders included.
int SentenceContext::WordCount() const {
  int n = 0;
  for (const Token& t : tokens)
    if (t.kind != TokenKind::Punct) ++n;
  return n;
}

Finding& SentenceContext::Add(plainwise::Rule rule, std::size_t first, std::size_t last,
                              std::string description) {
  // An empty or reversed range marks the single token at first, so first must be a valid token
  // index.
  if (last <= first) last = first + 1;
  return AddAt(rule, tokens[first].begin, tokens[last - 1].end, std::move(description));
}

Finding& SentenceContext::AddAt(plainwise::Rule rule, std::uint32_t begin, std::uint32_t end,
                                std::string description) {
  Finding f;
  f.rule = rule;
  f.begin = begin;
  f.end = end;
  f.description = std::move(description);
  // The returned reference points into findings and stays usable only until the next push into
  // that vector.
  findings.push_back(std::move(f));
  return findings.back();
}

std::string SentenceContext::TextOf(std::size_t first, std::size_t last) const {
  std::string text;
  for (std::size_t i = first; i < last && i < tokens.size(); ++i) {
    if (i > first && tokens[i].spaceBefore) text += ' ';
    text += tokens[i].text;
  }
  return text;
}

std::string SentenceContext::Tag(std::size_t i) const {
  if (!parse) return {};
  // A token with no parse word, or one the parser dropped, gives an empty tag, so TagStarts is
  // then false for any non-empty prefix.
  int w = parse->WordOf(static_cast<int>(i));
  if (w < 0) return {};
  const ParsedWord& word = parse->words[static_cast<std::size_t>(w)];
  return word.dropped ? std::string() : word.tag;
}

std::size_t SentenceContext::FirstWordIndex() const {
  std::size_t i = 0;
  while (i < tokens.size() && tokens[i].kind == TokenKind::Punct) ++i;
  return i;
}

std::size_t SentenceContext::LastWordIndex() const {
  std::size_t i = tokens.size();
  while (i > 0 && tokens[i - 1].kind == TokenKind::Punct) --i;
  // When every token is punctuation the result is tokens.size(), which callers test before
  // indexing.
  return i == 0 ? tokens.size() : i - 1;
}

}  // namespace zev::intrnplw
