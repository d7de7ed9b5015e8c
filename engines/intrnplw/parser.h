// Sentence parsing behind an interface: Link Grammar in the engine, a parser
// that never finds a linkage in tests of the token rules.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zev::intrnplw {

struct ParsedWord {
  std::string word;  // as the parser read it, without its subscript
  std::string tag;   // the subscript: "n", "v", "v-d", "a", "g" ... or empty
  int token = -1;    // index of the caller's word it came from; -1 for the walls
  bool dropped = false;
};

struct ParsedLink {
  std::string label;        // "Ss*s", "Pv", "AN" ...
  int left = 0, right = 0;  // indexes into words
  bool Is(const char* prefix) const { return label.rfind(prefix, 0) == 0; }
};

struct ParseResult {
  bool complete = false;  // every word linked
  int nullCount = 0;
  std::vector<ParsedWord> words;  // the walls included
  std::vector<ParsedLink> links;

  // The parsed word of a caller's word (its first one), or -1.
  int WordOf(int token) const;
  bool HasTag(int token, const char* tagPrefix) const;
  // Links at a parsed word.
  std::vector<const ParsedLink*> LinksAt(int word) const;
};

struct ParseLimits {
  int seconds = 1;   // time for one sentence
  int maxNulls = 0;  // words the linkage may leave out
};

class Parser {
 public:
  virtual ~Parser() = default;
  // Parses words (UTF-8) given in order; nothing when no linkage came within
  // the limits.
  virtual std::optional<ParseResult> Parse(const std::vector<std::string>& words,
                                           const ParseLimits& limits) = 0;
  // Whether several threads may parse at once.
  virtual bool ThreadSafe() const { return false; }
};

std::unique_ptr<Parser> MakeLinkGrammarParser(std::string* error);
std::unique_ptr<Parser> MakeNullParser();

}  // namespace zev::intrnplw
