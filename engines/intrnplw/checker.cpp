/*
 * Checks each line of engine input one sentence at a time. Sentences() cuts a block into tokens
 * and sentence spans. Walk() builds a SentenceContext for each sentence and, when its word count
 * is in range, gets a parse through ParseRun(). ParseRun() answers from parseCache_ when it can
 * and otherwise runs the parser. CheckLine() runs the rules and turns their findings into
 * LineFindings, while VisitLine() only hands each sentence to a visitor. Prefetch() fills the same
 * cache ahead of time on several threads, so its requests must match the ones Walk() makes.
 */
#include "checker.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_set>

#include "code_page_text.h"
#include "cpu_time.h"
#include "rules.h"

namespace zev::intrnplw {
namespace {

// Stands for a code-like word or an element in the parser's input: an
// unknown name in capitals, which the parser reads as a proper noun.
constexpr const char* kNameStandIn = "Zvar";
// The null limit for a whole-sentence parse; the partial parses that rules ask for through
// parseTokens use 0.
constexpr int kRelaxedNulls = 3;
// When the cache reaches this many entries it is emptied completely rather than trimmed, so memory
// stays bounded and the next parses start filling it again.
constexpr std::size_t kMaxCachedParses = 20000;

// Turns carriage returns, line feeds and tabs into spaces, so a message cannot spill past the
// single results line it is written on.
std::string Clean(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  return text;
}

}  // namespace

// For description "Too long", marked text "foo bar", replacements {"a","b"} and no insertion, the
// result is "Too long&%1foo bar&%2a&%2b". The first "&%2" always follows the marked text; the
// later ones only separate proposals.
std::string FindingMessage(const Finding& finding, const std::string& markedText) {
  std::string message = Clean(finding.description) + "&%1" + Clean(markedText) + "&%2";
  for (std::size_t i = 0; i < finding.replacements.size(); ++i) {
    if (i > 0) message += "&%2";
    message += Clean(finding.replacements[i]);
  }
  if (!finding.insertion.empty()) message += Clean(finding.insertion) + "&%4";
  return message;
}

Checker::Checker(const Language& language, Speller& speller, Parser& parser, const Profile& profile,
                 const UserWords& userWords)
    : language_(language),
      spell_(speller),
      parser_(parser),
      profile_(profile),
      userWords_(userWords),
      morphology_(language, spell_) {}

std::string Checker::ParserWord(const Token& t, bool first) {
  const CharDecoder& decoder = CharDecoder::Ansi();
  switch (t.kind) {
    case TokenKind::Placeholder:
    case TokenKind::Code:
      return kNameStandIn;
    case TokenKind::Number:
    case TokenKind::Punct:
      return decoder.ToUtf8(t.text);
    case TokenKind::Word:
      break;
  }
  // Acronyms and button names in capitals ("OK", "USB") read best as names.
  if (t.allCaps) return kNameStandIn;
  if (auto it = language_.parserWords.find(t.lower); it != language_.parserWords.end())
    return it->second;
  std::string word = t.text;
  // A plural written in parentheses is spelled out, for example "file(s)" becomes "files" and
  // "box(es)" becomes "boxes". Any other suffix after a '(' at a position past 0 is replaced by
  // "s".
  if (std::size_t paren = word.find('('); paren != std::string::npos && paren > 0) {
    word = word.substr(0, paren) + (word.substr(paren) == "(es)" ? "es" : "s");
  }
  if (t.lower == "and/or") word = "or";
  std::string utf8 = decoder.ToUtf8(word);
  // A capital that only starts the sentence would make the parser read a
  // name; a word the speller knows only with its capital is a name indeed.
  if (first && t.capitalized && !t.allCaps && !t.innerCaps && utf8[0] >= 'A' && utf8[0] <= 'Z') {
    std::string lower = utf8;
    // The letter was checked above to be ASCII A–Z, so adding 32 gives its lower-case form. For
    // example, a sentence-initial "The" becomes "the" when the speller knows "the".
    lower[0] = static_cast<char>(lower[0] + 32);
    if (spell_.Knows(lower)) return lower;
  }
  return utf8;
}

// Builds the parser words for tokens [first, last) together with a cache key. The key starts with
// maxNulls, so the same words parsed with different null limits are cached separately. For
// example, maxNulls 3 with "the", "cat" gives "3 the cat". When several overrides name the same
// index, the last one wins.
Checker::ParseRequest Checker::Request(
    const std::vector<Token>& tokens, std::size_t first, std::size_t last,
    const std::vector<std::pair<std::size_t, std::string>>& overrides, int maxNulls) {
  ParseRequest request;
  request.maxNulls = maxNulls;
  request.key = std::to_string(maxNulls);
  for (std::size_t i = first; i < last; ++i) {
    std::string word;
    bool overridden = false;
    for (const auto& [index, text] : overrides)
      if (index == i) {
        word = CharDecoder::Ansi().ToUtf8(text);
        overridden = true;
      }
    // The first token of the range is treated as sentence-initial, so the same words give the same
    // key only when the range starts at the same token.
    if (!overridden) word = ParserWord(tokens[i], i == first);
    request.key += ' ';
    request.key += word;
    request.words.push_back(std::move(word));
  }
  return request;
}

// Const and free of the cache and the speller, so Prefetch workers can call it at the same time.
std::optional<ParseResult> Checker::Parse(const ParseRequest& request) const {
  ParseLimits limits;
  limits.seconds = profile_.parseSeconds;
  limits.maxNulls = request.maxNulls;
  return parser_.Parse(request.words, limits);
}

void Checker::Remember(std::string key, const std::optional<ParseResult>& result) {
  if (parseCache_.size() >= kMaxCachedParses) parseCache_.clear();
  parseCache_.emplace(std::move(key), result);
}

std::optional<ParseResult> Checker::ParseRun(
    const std::vector<Token>& tokens, std::size_t first, std::size_t last,
    const std::vector<std::pair<std::size_t, std::string>>& overrides, int maxNulls) {
  ParseRequest request = Request(tokens, first, last, overrides, maxNulls);
  // The cache is looked up only when caching is on, but Remember below stores every new result
  // either way.
  if (auto it = parseCache_.find(request.key); cacheParses_ && it != parseCache_.end()) {
    ++stats_.parsesSaved;
    return it->second;
  }
  auto start = ThreadCpuTime();
  std::optional<ParseResult> result = Parse(request);
  stats_.parseTime += ThreadCpuTime() - start;
  ++stats_.parses;
  Remember(std::move(request.key), result);
  return result;
}

void Checker::Threads(unsigned count) {
  threads_ = count;
}

void Checker::Sentences(const Block& block, std::vector<Token>* tokens,
                        std::vector<SentenceSpan>* spans) const {
  AbbreviationTest isAbbreviation = [this](std::string_view lower) {
    return language_.Has(std::string(lower), kAbbreviation);
  };
  AbbreviationTest endsSentence = [this](std::string_view lower) {
    return language_.Has(std::string(lower), kFinalAbbreviation);
  };
  *tokens = Tokenize(block.text, CharDecoder::Ansi(), isAbbreviation);
  *spans = SplitSentences(*tokens, endsSentence);
}

// Only whole-sentence parses, with kRelaxedNulls and the range starting at token 0, are queued.
// These are exactly the keys Walk asks for first, so CheckLine finds them in the cache.
void Checker::Prefetch(const std::vector<EngineLine>& lines, std::size_t from, std::size_t to,
                       const std::function<bool()>& cancelled) {
  // Threads(0) means one per hardware thread, and the count is capped at 8. If the machine reports
  // 0, at least 1 is used.
  unsigned threads = threads_ ? threads_ : std::max(1u, std::thread::hardware_concurrency());
  threads = std::min(threads, 8u);
  // Running ahead is skipped when there would be only one thread, when the parser cannot run on
  // several threads, or when caching is off, because CheckLine would never read the results.
  if (threads < 2 || !parser_.ThreadSafe() || !cacheParses_) return;
  // The words of every sentence are made here: making them asks the
  // speller, which serves one thread only. The workers only parse.
  std::vector<ParseRequest> jobs;
  std::unordered_set<std::string> queued;
  for (std::size_t l = from; l < to && l < lines.size(); ++l) {
    for (const Block& block : lines[l].blocks) {
      if (block.kind == BlockKind::Extract) continue;
      std::vector<Token> all;
      std::vector<SentenceSpan> spans;
      Sentences(block, &all, &spans);
      for (const SentenceSpan& span : spans) {
        std::vector<Token> tokens(all.begin() + static_cast<std::ptrdiff_t>(span.first),
                                  all.begin() + static_cast<std::ptrdiff_t>(span.last));
        int words = 0;
        for (const Token& t : tokens)
          if (t.kind != TokenKind::Punct) ++words;
        // This must apply the same limits as Walk, or prefetched parses would be wasted or
        // missing.
        if (words < 2 || words > profile_.parseWords) continue;
        ParseRequest request = Request(tokens, 0, tokens.size(), {}, kRelaxedNulls);
        // Sentences already cached, or repeated within this stretch of lines, are parsed only
        // once.
        if (parseCache_.count(request.key) || !queued.insert(request.key).second) continue;
        jobs.push_back(std::move(request));
      }
    }
  }
  // With fewer than two jobs, starting threads gains nothing; CheckLine parses any leftover job
  // itself.
  if (jobs.size() < 2) return;
  std::vector<std::optional<ParseResult>> results(jobs.size());
  std::vector<char> done(jobs.size(), 0);
  std::vector<std::chrono::nanoseconds> times(threads, std::chrono::nanoseconds{0});
  std::atomic<std::size_t> next{0};
  // Workers take the next job index from the shared atomic counter until the jobs run out. Each
  // writes only its own results, done and times slots, so none of them touches parseCache_ or
  // stats_. cancelled is also called from every worker thread.
  auto work = [&](unsigned worker) {
    auto start = ThreadCpuTime();
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      if (cancelled && cancelled()) break;
      results[i] = Parse(jobs[i]);
      done[i] = 1;
    }
    times[worker] = ThreadCpuTime() - start;
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work, t);
  // The calling thread works as worker 0 alongside the pool.
  work(0);
  for (std::thread& t : pool) t.join();
  // After the join, only jobs that actually finished go into the cache; jobs skipped because of
  // cancellation are parsed later by CheckLine on demand.
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (!done[i]) continue;
    ++stats_.parses;
    Remember(std::move(jobs[i].key), results[i]);
  }
  // Adds each thread's processor time, so parseTime counts work done by all threads rather than
  // wall time.
  for (auto t : times) stats_.parseTime += t;
}

// Cuts each non-Extract block of the line into sentences and calls `each` with a fresh
// SentenceContext for every sentence. sentenceNumber counts across all blocks of the line,
// starting at 1. Cancellation is checked before each sentence.
template <typename Each>
void Checker::Walk(const EngineLine& line, DocumentState& document, bool listAfterLine,
                   const std::function<bool()>& cancelled, Each each) {
  const CharDecoder& decoder = CharDecoder::Ansi();
  int sentenceNumber = 0;
  for (std::size_t b = 0; b < line.blocks.size(); ++b) {
    const Block& block = line.blocks[b];
    if (block.kind == BlockKind::Extract) continue;  // quoted matter is not the writer's prose
    std::vector<Token> all;
    std::vector<SentenceSpan> spans;
    Sentences(block, &all, &spans);
    for (std::size_t si = 0; si < spans.size(); ++si) {
      if (cancelled && cancelled()) return;
      std::vector<Token> tokens(all.begin() + static_cast<std::ptrdiff_t>(spans[si].first),
                                all.begin() + static_cast<std::ptrdiff_t>(spans[si].last));
      ++sentenceNumber;
      std::vector<Finding> findings;
      // The third member marks whether this is the block's last sentence; the fourth, listFollows,
      // is filled in on the next line.
      SentenceContext context{tokens,    block.kind,   si + 1 == spans.size(),
                              false,     spans.size(), nullptr,
                              language_, profile_,     userWords_,
                              spell_,    decoder,      morphology_,
                              document,  {},           findings};
      // A list after the line counts only for the line's last block; inside the line, the block's
      // own flag decides.
      context.listFollows = block.listFollows || (b + 1 == line.blocks.size() && listAfterLine);
      std::optional<ParseResult> parse;
      int words = context.WordCount();
      if (words >= 2 && words <= profile_.parseWords) {
        parse = ParseRun(tokens, 0, tokens.size(), {}, kRelaxedNulls);
        // context.parse points into the local `parse`, and parseTokens captures `tokens` by
        // reference, so both are valid only during the call to `each`.
        context.parse = parse ? &*parse : nullptr;
        ++stats_.parsed;
        if (!parse || !parse->complete) ++stats_.incomplete;
        // Partial parses requested by the rules use token indices within this sentence and allow
        // no nulls. They are cached under their own keys.
        context.parseTokens =
            [this, &tokens](std::size_t first, std::size_t last,
                            const std::vector<std::pair<std::size_t, std::string>>& overrides) {
              return ParseRun(tokens, first, last, overrides, 0);
            };
      }
      each(context, block, sentenceNumber, words, findings);
    }
  }
}

std::vector<LineFinding> Checker::CheckLine(const EngineLine& line, bool listAfterLine,
                                            DocumentState& document,
                                            const std::function<bool()>& cancelled) {
  std::vector<LineFinding> out;
  Walk(line, document, listAfterLine, cancelled,
       [&](SentenceContext& context, const Block& block, int sentenceNumber, int words,
           std::vector<Finding>& findings) {
         RunRules(context);
         stats_.words += static_cast<std::uint64_t>(words);
         ++stats_.sentences;
         if (findings.empty()) ++stats_.cleanSentences;
         stats_.findings += findings.size();
         for (const Finding& f : findings) {
           LineFinding lf;
           lf.rule = f.rule;
           lf.start = block.LineStart(f.begin);
           // A finding whose range is empty or reversed is placed as a point at its start.
           lf.end = f.end > f.begin ? block.LineEnd(f.end) : lf.start;
           lf.sentence = sentenceNumber;
           lf.message = FindingMessage(f, line.SegmentTextOf(lf.start, lf.end));
           out.push_back(std::move(lf));
         }
       });
  // In the order of the text, as the writer goes through them.
  std::stable_sort(out.begin(), out.end(),
                   [](const LineFinding& a, const LineFinding& b) { return a.start < b.start; });
  return out;
}

// Shares Walk with CheckLine but runs no rules. It never cancels and never assumes a list follows,
// and it updates only the word and sentence counts.
void Checker::VisitLine(const EngineLine& line, DocumentState& document,
                        const std::function<void(const SentenceView&)>& visit) {
  Walk(line, document, false, {},
       [&](SentenceContext& context, const Block& block, int, int words, std::vector<Finding>&) {
         stats_.words += static_cast<std::uint64_t>(words);
         ++stats_.sentences;
         visit(SentenceView{context, block, line});
       });
}

}  // namespace zev::intrnplw
