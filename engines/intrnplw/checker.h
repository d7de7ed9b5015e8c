// Checks the lines of the engine input: cuts them into sentences, parses
// each sentence once (a sentence seen before is not parsed again), runs the
// rules and places their findings in the line.
#pragma once

#include <chrono>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine_line.h"
#include "language.h"
#include "morphology.h"
#include "parser.h"
#include "profile.h"
#include "sentence_context.h"
#include "spell_cache.h"
#include "user_words.h"

namespace zev::intrnplw {

// A finding placed in its engine line, with the message written out.
struct LineFinding {
  plainwise::Rule rule = plainwise::Rule::A;
  std::uint32_t start = 0, end = 0;  // engine-line positions
  int sentence = 0;                  // 1 for the line's first sentence
  std::string message;               // description, &%1 marked text &%2 proposals
};

struct CheckStats {
  std::uint64_t words = 0;
  std::uint64_t sentences = 0;
  std::uint64_t cleanSentences = 0;
  std::uint64_t findings = 0;
  std::uint64_t parses = 0;       // parser runs
  std::uint64_t parsesSaved = 0;  // answered from the cache
  std::chrono::nanoseconds parseTime{0};
};

// A sentence as the term collection sees it.
struct SentenceView {
  const SentenceContext& context;
  const Block& block;
  const EngineLine& line;
};

class Checker {
 public:
  Checker(const Language& language, Speller& speller, Parser& parser, const Profile& profile,
          const UserWords& userWords);

  // `cancelled` is asked between sentences; true stops the line early.
  std::vector<LineFinding> CheckLine(const EngineLine& line, bool listAfterLine,
                                     DocumentState& document,
                                     const std::function<bool()>& cancelled = {});

  // Walks the sentences of a line with their parse and no rules (term
  // collection).
  void VisitLine(const EngineLine& line, DocumentState& document,
                 const std::function<void(const SentenceView&)>& visit);

  const CheckStats& stats() const { return stats_; }
  std::chrono::nanoseconds spellTime() const { return spell_.time(); }

 private:
  std::optional<ParseResult> ParseRun(
      const std::vector<Token>& tokens, std::size_t first, std::size_t last,
      const std::vector<std::pair<std::size_t, std::string>>& overrides, int maxNulls);
  std::string ParserWord(const Token& t, bool first);
  template <typename Each>
  void Walk(const EngineLine& line, DocumentState& document, bool listAfterLine,
            const std::function<bool()>& cancelled, Each each);

  const Language& language_;
  SpellCache spell_;
  Parser& parser_;
  const Profile& profile_;
  const UserWords& userWords_;
  Morphology morphology_;
  CheckStats stats_;
  std::unordered_map<std::string, std::optional<ParseResult>> parseCache_;
};

// The finding's message as the results file carries it: the description,
// "&%1", the writer's text of the marked range, "&%2", the replacement
// proposals separated by "&%2", and an insertion proposal followed by "&%4".
std::string FindingMessage(const Finding& finding, const std::string& markedText);

}  // namespace zev::intrnplw
