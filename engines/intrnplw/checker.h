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
  std::uint64_t parsed = 0;               // sentences given to the parser
  std::uint64_t incomplete = 0;           // of those, without a complete linkage
  std::uint64_t parses = 0;               // parser runs
  std::uint64_t parsesSaved = 0;          // answered from the cache
  std::chrono::nanoseconds parseTime{0};  // processor time, all threads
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

  // Parses the sentences of lines [from, to) ahead, on as many threads as
  // the machine has cores, so that CheckLine finds them parsed. Stops early
  // when `cancelled` says so.
  void Prefetch(const std::vector<EngineLine>& lines, std::size_t from, std::size_t to,
                const std::function<bool()>& cancelled = {});
  // 0: one per core.
  void Threads(unsigned count);

  // Walks the sentences of a line with their parse and no rules (term
  // collection).
  void VisitLine(const EngineLine& line, DocumentState& document,
                 const std::function<void(const SentenceView&)>& visit);

  const CheckStats& stats() const { return stats_; }
  // On by default; the benchmark measures the parser without it.
  void CacheParses(bool on) { cacheParses_ = on; }
  std::chrono::nanoseconds spellTime() const { return spell_.time(); }

 private:
  struct ParseRequest {
    std::string key;
    std::vector<std::string> words;
    int maxNulls = 0;
  };
  ParseRequest Request(const std::vector<Token>& tokens, std::size_t first, std::size_t last,
                       const std::vector<std::pair<std::size_t, std::string>>& overrides,
                       int maxNulls);
  std::optional<ParseResult> Parse(const ParseRequest& request) const;
  std::optional<ParseResult> ParseRun(
      const std::vector<Token>& tokens, std::size_t first, std::size_t last,
      const std::vector<std::pair<std::size_t, std::string>>& overrides, int maxNulls);
  void Remember(std::string key, const std::optional<ParseResult>& result);
  // The tokens of a block and its sentences.
  void Sentences(const Block& block, std::vector<Token>* tokens,
                 std::vector<SentenceSpan>* spans) const;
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
  bool cacheParses_ = true;
  unsigned threads_ = 0;
};

// The finding's message as the results file carries it: the description,
// "&%1", the writer's text of the marked range, "&%2", the replacement
// proposals separated by "&%2", and an insertion proposal followed by "&%4".
std::string FindingMessage(const Finding& finding, const std::string& markedText);

}  // namespace zev::intrnplw
