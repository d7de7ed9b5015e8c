#include "zev/workbench/byte_limit.h"

#include <cctype>

#include "zev/workbench/markup_tokens.h"

namespace zev::workbench {
namespace {

// The tag that opens a segment (a break or protect tag at its very start),
// and where it ends; null when the segment opens with text.
const Token* OpeningTag(const std::vector<Token>& tokens) {
  if (tokens.empty() || tokens[0].begin != 0 || tokens[0].kind != TokenKind::Tag ||
      tokens[0].tag->kind == TagKind::Inline)
    return nullptr;
  return &tokens[0];
}

// The name of a tag token: after the tag start, up to a blank or the tag end.
bool Names(const MarkupTable& table, std::string_view text, const Token& tag,
           const std::string& name) {
  std::size_t at = tag.begin + table.tagStart.size();
  if (!table.Matches(text, at, name)) return false;
  std::size_t after = at + name.size();
  return after >= tag.end || !(std::isalnum(static_cast<unsigned char>(text[after])) ||
                               text[after] == '_' || text[after] == '-');
}

std::size_t HexDigits(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) n += std::isxdigit(static_cast<unsigned char>(c)) ? 1 : 0;
  return n;
}

}  // namespace

std::string ByteLimitProblem(const MarkupTable& table,
                             const std::vector<exits::SegmentView>& segments, std::size_t index) {
  if (table.byteLimits.empty() || table.tagStart.empty()) return {};
  // Back to the segment that opens the text.
  std::size_t first = index;
  std::vector<Token> tokens;
  for (;;) {
    tokens = Tokenize(table, segments[first].text);
    if (OpeningTag(tokens) != nullptr || first == 0) break;
    --first;
  }
  const Token* opening = OpeningTag(tokens);
  if (opening == nullptr) return {};
  const ByteLimit* rule = nullptr;
  for (const ByteLimit& limit : table.byteLimits)
    if (Names(table, segments[first].text, *opening, limit.tag)) rule = &limit;
  if (rule == nullptr) return {};
  std::size_t bytes = segments[first].text.size() - opening->end;
  std::size_t next = first + 1;
  for (; next < segments.size(); ++next) {
    tokens = Tokenize(table, segments[next].text);
    if (OpeningTag(tokens) != nullptr) break;
    bytes += segments[next].text.size();
  }
  std::size_t tail = 0;
  if (!rule->hexTailTag.empty() && next < segments.size()) {
    std::string_view text = segments[next].text;
    const Token* tag = OpeningTag(tokens);
    if (Names(table, text, *tag, rule->hexTailTag)) {
      std::size_t end =
          tokens.size() > 1 && tokens[1].kind == TokenKind::Text ? tokens[1].end : tag->end;
      tail = HexDigits(text.substr(tag->end, end - tag->end)) / 2;
    }
  }
  if (bytes + tail <= rule->bytes) return {};
  return "the text after " + table.tagStart + rule->tag + table.tagEnd + " would hold " +
         std::to_string(bytes) + " bytes" +
         (tail > 0 ? " and a tail of " + std::to_string(tail) : std::string()) +
         ", more than the " + std::to_string(rule->bytes) + " the format can store";
}

}  // namespace zev::workbench
