/*
 * Runs whole documents through a Checker. The input bytes are first split into lines.
 * CheckDocument reads every line and parses ahead in batches through Prefetch, then checks each
 * line and writes one results line per finding. CollectTerms instead visits each sentence and
 * gathers unknown words and noun compounds as term candidates, counting how often each occurs.
 * Each run uses its own fresh DocumentState.
 */
#include "document_run.h"

#include <map>

#include "engine_line.h"

namespace zev::intrnplw {

// Splits at line feeds and drops one carriage return before each. "a\r\nb" gives {"a","b"},
// "a\n\nb" gives {"a","","b"}, a final line feed adds no empty line, and empty input gives no
// lines.
std::vector<std::string> SplitInputLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end == std::string::npos) end = bytes.size();
    std::size_t stop = end;
    if (stop > start && bytes[stop - 1] == '\r') --stop;
    lines.push_back(bytes.substr(start, stop - start));
    start = next;
  }
  return lines;
}

RunEnd CheckDocument(Checker& checker, const std::vector<std::string>& lines,
                     const std::function<bool()>& cancelled, const char* lineEnd,
                     std::string* results, Summary* summary) {
  DocumentState document;
  const CheckStats before = checker.stats();
  std::vector<EngineLine> parsed;
  parsed.reserve(lines.size());
  // Every line is read before checking starts, so Prefetch can look ahead across lines.
  for (const std::string& line : lines) parsed.push_back(ReadEngineLine(line));
  constexpr std::size_t kAhead = 32;  // lines parsed ahead at a time
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    if (cancelled && cancelled()) return RunEnd::Cancelled;
    if (i % kAhead == 0) checker.Prefetch(parsed, i, i + kAhead, cancelled);
    bool listAfter = i + 1 < parsed.size() && parsed[i + 1].startsWithListItem;
    std::vector<LineFinding> findings =
        checker.CheckLine(parsed[i], listAfter, document, cancelled);
    // Checked again after CheckLine, because a cancelled CheckLine returns only part of the line's
    // findings and those are not written.
    if (cancelled && cancelled()) return RunEnd::Cancelled;
    for (const LineFinding& f : findings) {
      *results += FindingLine(static_cast<std::uint32_t>(i + 1), f);
      *results += lineEnd;
    }
  }
  // The summary counts the difference in the checker's totals, so a Checker that has already
  // checked other documents still gives the counts for this document alone.
  const CheckStats& after = checker.stats();
  summary->words = after.words - before.words;
  summary->sentences = after.sentences - before.sentences;
  summary->cleanSentences = after.cleanSentences - before.cleanSentences;
  summary->findings = after.findings - before.findings;
  return RunEnd::Done;
}

namespace {

struct Candidate {
  plainwise::Rule rule;
  std::uint32_t segment;
  LineFinding place;
  int count = 0;
};

}  // namespace

// Gathers candidates by their lower-case text, joined with spaces. The first occurrence fixes each
// candidate's line and place, and later ones only add to the count. Terms already in `terms` are
// never gathered.
RunEnd CollectTerms(Checker& checker, const std::vector<std::string>& lines, const UserWords& terms,
                    const std::function<bool()>& cancelled, std::string* results) {
  DocumentState document;
  std::map<std::string, std::size_t> index;  // lower-case term -> candidates
  std::vector<Candidate> candidates;
  std::uint64_t words = 0, sentences = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (cancelled && cancelled()) return RunEnd::Cancelled;
    EngineLine line = ReadEngineLine(lines[i]);
    checker.VisitLine(line, document, [&](const SentenceView& view) {
      const SentenceContext& s = view.context;
      words += static_cast<std::uint64_t>(s.WordCount());
      ++sentences;
      auto add = [&](plainwise::Rule rule, std::size_t first, std::size_t last) {
        std::string key;
        for (std::size_t k = first; k < last; ++k)
          key += (k > first ? " " : "") + s.tokens[k].lower;
        if (terms.Knows(key)) return;
        auto [it, fresh] = index.emplace(key, candidates.size());
        if (fresh) {
          Candidate c;
          c.rule = rule;
          c.segment = static_cast<std::uint32_t>(i + 1);
          c.place.rule = rule;
          c.place.start = view.block.LineStart(s.tokens[first].begin);
          c.place.end = view.block.LineEnd(s.tokens[last - 1].end);
          candidates.push_back(c);
        }
        ++candidates[it->second].count;
      };
      for (std::size_t k = 0; k < s.tokens.size(); ++k) {
        const Token& t = s.tokens[k];
        // Words in capitals, with inner capitals, or containing a dot are skipped, as are words in
        // the language's extra list or the user's words. A remaining word becomes a candidate only
        // when the speller does not know it.
        if (t.kind != TokenKind::Word || t.allCaps || t.innerCaps ||
            t.lower.find('.') != std::string::npos)
          continue;
        if (s.language.extraWords.count(t.lower) || s.userWords.Knows(t.text)) continue;
        if (!s.speller.Knows(s.decoder.ToUtf8(t.text))) add(plainwise::Rule::Unknown, k, k + 1);
      }
      if (!s.parse) return;
      // Noun compounds: a noun and the nouns that modify it.
      const ParseResult& p = *s.parse;
      for (std::size_t h = 0; h < p.words.size(); ++h) {
        int first = static_cast<int>(h);
        // The start moves left while an AN link joins the word just before the start to a word in
        // [first, h]. This repeats until nothing grows, because the links can come in any order.
        for (bool grew = true; grew;) {
          grew = false;
          for (const ParsedLink& l : p.links)
            if (l.Is("AN") && l.right >= first && l.right <= static_cast<int>(h) &&
                l.left == first - 1) {
              --first;
              grew = true;
            }
        }
        bool modifiesFurther = false;
        for (const ParsedLink& l : p.links)
          if (l.Is("AN") && l.left == static_cast<int>(h)) modifiesFurther = true;
        // Skips a word with no modifiers, and a word that itself modifies a later one, so each
        // chain is gathered once, at its last noun. For links AN(1,2) and AN(0,2), h = 2 gives the
        // tokens of words 0 through 2.
        if (first == static_cast<int>(h) || modifiesFurther) continue;
        int from = p.words[static_cast<std::size_t>(first)].token, to = p.words[h].token;
        // Skips parse words with no token (index below 0) and ranges that would run backwards.
        if (from < 0 || to < from) continue;
        add(plainwise::Rule::NoTech, static_cast<std::size_t>(from),
            static_cast<std::size_t>(to) + 1);
      }
    });
  }
  for (Candidate& c : candidates) {
    // Each candidate's line is read again to get its text. The sentence is always reported as 1,
    // and the message looks like "Term candidate, used 2 times.&%1disk drive&%2".
    EngineLine line = ReadEngineLine(lines[c.segment - 1]);
    c.place.sentence = 1;
    c.place.message = "Term candidate, used " + std::to_string(c.count) +
                      (c.count == 1 ? " time" : " times") + ".&%1" +
                      line.SegmentTextOf(c.place.start, c.place.end) + "&%2";
    *results += FindingLine(c.segment, c.place);
    *results += "\r\n";
  }
  Summary summary;
  summary.words = words;
  summary.sentences = sentences;
  // No rules run here, so every sentence counts as clean, and each candidate counts as one
  // finding.
  summary.cleanSentences = sentences;
  summary.findings = candidates.size();
  *results += FileSummaryLine(summary) + "\r\n";
  return RunEnd::Done;
}

}  // namespace zev::intrnplw
