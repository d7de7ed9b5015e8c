/*
 * Turns one engine line into blocks of plain running text, together with the mapping back to the
 * line. ReadEngineLine walks the line byte by byte. Where ParseElement recognises a
 * pseudo-element, its orig text goes into segmentText; every other byte is copied to segmentText
 * and, through BlockBuilder, into the current block along with its source range. Break elements
 * close the current block and open one of the kind they name, word elements add one placeholder
 * that covers the whole element, and inline ones add nothing to the block.
 * Block::LineStart/LineEnd and EngineLine::SegmentTextOf then turn block positions back into line
 * and segment offsets.
 */
#include "engine_line.h"

#include <array>

namespace zev::intrnplw {
namespace {

enum class ElementRole { Break, Inline, Word };

struct ElementName {
  std::string_view name;
  ElementRole role;
  BlockKind opens;  // the kind of text an opening element starts
};

// The pseudo-elements the analysis library writes for the classes of inline
// tags. Breaks end the running text, words stand for a word of the sentence,
// inline ones vanish.
constexpr std::array<ElementName, 11> kElements = {{
    {"heading", ElementRole::Break, BlockKind::Heading},
    {"p", ElementRole::Break, BlockKind::Text},
    {"xtrct", ElementRole::Break, BlockKind::Extract},
    {"li", ElementRole::Break, BlockKind::ListItem},
    {"addinf", ElementRole::Break, BlockKind::Text},
    {"hilit", ElementRole::Inline, BlockKind::Text},
    {"default", ElementRole::Inline, BlockKind::Text},
    {"protect", ElementRole::Word, BlockKind::Text},
    {"tref", ElementRole::Word, BlockKind::Text},
    {"lref", ElementRole::Word, BlockKind::Text},
    {"var", ElementRole::Word, BlockKind::Text},
}};

struct Element {
  const ElementName* name = nullptr;
  bool closing = false;
  std::size_t end = 0;    // one past the closing ">"
  std::string_view orig;  // the tag's text
};

// An element at `pos`: "<" ["/"] name " orig=\"" text "\">". The tag text is
// not escaped; brackets inside it are balanced so that a tag such as
// <a href="x"> does not end the element early.
bool ParseElement(std::string_view line, std::size_t pos, Element* element) {
  // pos must lie inside line; line[pos] is read without a check.
  if (line[pos] != '<') return false;
  std::size_t p = pos + 1;
  bool closing = p < line.size() && line[p] == '/';
  if (closing) ++p;
  // Names are tried in table order. A name only matches when " orig=\"" follows it directly, so
  // "p" does not take "<protect orig=...".
  for (const ElementName& candidate : kElements) {
    std::string_view rest = line.substr(p);
    if (rest.substr(0, candidate.name.size()) != candidate.name) continue;
    std::size_t q = p + candidate.name.size();
    constexpr std::string_view kOrig = " orig=\"";
    if (line.substr(q, kOrig.size()) != kOrig) continue;
    std::size_t valueStart = q + kOrig.size();
    // depth counts the '<' not yet closed inside the value, and a quote followed by '>' ends the
    // element only at depth 0. For the value <a href="x">, the quote after x is at depth 1, the
    // '>' brings depth back to 0, and the next quote with '>' ends the element.
    int depth = 0;
    for (std::size_t i = valueStart; i < line.size(); ++i) {
      char c = line[i];
      if (c == '<') {
        ++depth;
      } else if (c == '>' && depth > 0) {
        --depth;
      } else if (c == '"' && depth == 0 && i + 1 < line.size() && line[i + 1] == '>') {
        element->name = &candidate;
        element->closing = closing;
        element->end = i + 2;
        element->orig = line.substr(valueStart, i - valueStart);
        return true;
      }
    }
    // No end at balanced depth: take the first "\">" there is.
    std::size_t close = line.find("\">", valueStart);
    if (close == std::string_view::npos) return false;
    element->name = &candidate;
    element->closing = closing;
    element->end = close + 2;
    element->orig = line.substr(valueStart, close - valueStart);
    return true;
  }
  return false;
}

// Collects bytes with their line ranges into current_. Start finishes the running block first, and
// Finish drops a block that holds only spaces and tabs.
class BlockBuilder {
 public:
  explicit BlockBuilder(std::vector<Block>* blocks) : blocks_(blocks) {}

  void Start(BlockKind kind) {
    Finish();
    current_ = Block{};
    current_.kind = kind;
  }
  void Add(char c, std::uint32_t from, std::uint32_t to) {
    current_.text += c;
    current_.from.push_back(from);
    current_.to.push_back(to);
  }
  BlockKind kind() const { return current_.kind; }
  void Finish() {
    // A placeholder byte is not blank, so a block that holds only a variable is kept.
    bool blank = current_.text.find_first_not_of(" \t") == std::string::npos;
    if (!blank) blocks_->push_back(std::move(current_));
    // The reset makes a second Finish in a row push nothing; the list-item path relies on this
    // when it calls Finish and then Start.
    current_ = Block{};
  }

 private:
  std::vector<Block>* blocks_;
  Block current_;
};

}  // namespace

// At pos == text.size() the result is the end of the last byte; an empty block gives 0.
std::uint32_t Block::LineStart(std::size_t pos) const {
  if (pos < from.size()) return from[pos];
  return to.empty() ? 0 : to.back();
}

std::uint32_t Block::LineEnd(std::size_t pos) const {
  // At pos 0 there is no byte before, so the start of the first byte stands in.
  if (pos == 0) return from.empty() ? 0 : from.front();
  return to[pos - 1];
}

std::string EngineLine::SegmentTextOf(std::uint32_t start, std::uint32_t end) const {
  // Both ends are clamped to line.size(); toSegment has line.size()+1 entries, so index
  // line.size() is valid. Every byte of an element maps to the offset where its orig begins, so a
  // range that covers a whole element yields exactly its orig text.
  if (start > line.size()) start = static_cast<std::uint32_t>(line.size());
  if (end > line.size()) end = static_cast<std::uint32_t>(line.size());
  if (end <= start) return {};
  return segmentText.substr(toSegment[start], toSegment[end] - toSegment[start]);
}

EngineLine ReadEngineLine(std::string_view text) {
  EngineLine result;
  result.line.assign(text);
  result.toSegment.reserve(text.size() + 1);
  BlockBuilder blocks(&result.blocks);
  bool sawText = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    Element element;
    if (!ParseElement(text, pos, &element)) {
      // The offset is recorded before the byte is appended, so toSegment[i] is where byte i starts
      // in segmentText.
      result.toSegment.push_back(static_cast<std::uint32_t>(result.segmentText.size()));
      result.segmentText += text[pos];
      // A literal placeholder byte in the input becomes a space, so only word elements put
      // placeholders into block text.
      char c = text[pos] == kPlaceholder ? ' ' : text[pos];
      blocks.Add(c, static_cast<std::uint32_t>(pos), static_cast<std::uint32_t>(pos + 1));
      // sawText records whether any non-blank byte or word element came earlier; it decides
      // startsWithListItem.
      if (c != ' ' && c != '\t') sawText = true;
      ++pos;
      continue;
    }
    auto segmentAt = static_cast<std::uint32_t>(result.segmentText.size());
    // Every byte of the element maps to the segment offset at which its orig text begins.
    for (std::size_t i = pos; i < element.end; ++i) result.toSegment.push_back(segmentAt);
    result.segmentText += element.orig;
    const ElementName& name = *element.name;
    if (name.role == ElementRole::Break) {
      if (!element.closing && name.opens == BlockKind::ListItem && !sawText)
        result.startsWithListItem = true;
      // An opening li ends the running block and marks the last kept block. If the running block
      // was blank, the flag falls on the block before it in this line.
      if (!element.closing && name.opens == BlockKind::ListItem) {
        blocks.Finish();
        if (!result.blocks.empty()) result.blocks.back().listFollows = true;
      }
      // A closing break resumes plain Text, and an opening one starts its own kind: "<li ...>a</li
      // ...>b" gives a ListItem "a" and a Text "b".
      blocks.Start(element.closing ? BlockKind::Text : name.opens);
    } else if (name.role == ElementRole::Word) {
      blocks.Add(kPlaceholder, static_cast<std::uint32_t>(pos),
                 static_cast<std::uint32_t>(element.end));
      sawText = true;
    }
    pos = element.end;
  }
  result.toSegment.push_back(static_cast<std::uint32_t>(result.segmentText.size()));
  // The last block is finished after the loop; a line without any break element forms a single
  // Text block.
  blocks.Finish();
  return result;
}

}  // namespace zev::intrnplw
