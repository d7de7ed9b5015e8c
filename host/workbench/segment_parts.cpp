/*
 * Splits a segment's bytes into pieces of plain text and codes: codes are markup tokens and runs
 * of control bytes, numbered from 1 in the order they appear. SplitSegment also moves an opening
 * block tag or text line marker, and the blanks around the text, into a prefix and suffix, so that
 * only the core remains for translation. JoinPieces puts pieces back together by concatenation.
 */
#include "zev/workbench/segment_parts.h"

#include "zev/workbench/markup_tokens.h"

namespace zev::workbench {
namespace {

bool IsControl(unsigned char c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

// Each run of control bytes becomes a code of its own. Other runs are appended to a text piece
// just before them, so a text piece never follows another text piece.
void AddText(std::vector<Piece>* pieces, std::string_view text, int* nextId) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = pos;
    bool control = IsControl(static_cast<unsigned char>(text[pos]));
    while (end < text.size() && IsControl(static_cast<unsigned char>(text[end])) == control) ++end;
    if (control) {
      pieces->push_back({true, (*nextId)++, std::string(text.substr(pos, end - pos))});
    } else if (!pieces->empty() && !pieces->back().code) {
      pieces->back().text.append(text.substr(pos, end - pos));
    } else {
      pieces->push_back({false, 0, std::string(text.substr(pos, end - pos))});
    }
    pos = end;
  }
}

}  // namespace

SegmentParts SplitSegment(const MarkupTable& table, std::string_view text, bool atLineStart) {
  SegmentParts parts;
  std::size_t begin = 0, end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  std::vector<Token> tokens = Tokenize(table, text.substr(0, end), atLineStart);
  // Only a token at offset 0 can move into the prefix, and only a non-inline tag or a line marker
  // of kind Text; inline tags stay in the core.
  if (!tokens.empty() && tokens[0].begin == 0) {
    const Token& t = tokens[0];
    bool opens = (t.kind == TokenKind::Tag && t.tag->kind != TagKind::Inline) ||
                 (t.kind == TokenKind::Line && t.line->kind == LineKind::Text);
    if (opens) {
      begin = t.end;
    }
  }
  while (begin < end && IsBlank(text[begin])) ++begin;
  parts.prefix = std::string(text.substr(0, begin));
  parts.suffix = std::string(text.substr(end));
  parts.core = PiecesOf(table, text.substr(begin, end - begin), false);
  return parts;
}

std::vector<Piece> PiecesOf(const MarkupTable& table, std::string_view text, bool atLineStart) {
  std::vector<Piece> pieces;
  // Ids restart at 1 on each call and are shared by markup codes and control-byte codes.
  int nextId = 1;
  for (const Token& t : Tokenize(table, text, atLineStart)) {
    std::string_view piece = text.substr(t.begin, t.end - t.begin);
    if (t.kind == TokenKind::Text || t.kind == TokenKind::Entity)
      AddText(&pieces, piece, &nextId);
    else
      pieces.push_back({true, nextId++, std::string(piece)});
  }
  return pieces;
}

std::string JoinPieces(const std::vector<Piece>& pieces) {
  std::string out;
  for (const Piece& p : pieces) out += p.text;
  return out;
}

}  // namespace zev::workbench
