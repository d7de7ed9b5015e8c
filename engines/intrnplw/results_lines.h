// The lines the engine writes: one per finding and a summary line.
//
// Finding line (starts with a blank), fields separated by one blank:
//   segment start sentence rule code length end show message
// segment: line number in the engine input (1 = first line); start and end:
// positions of the marked text in that line; sentence: its number in the
// line; rule: the rule id; code: the rule's row; length: end - start;
// show: 1; message: a blank, then the description, "&%1", the marked text,
// "&%2" and the proposals.
//
// Summary line of a file: "SUMMARY words sentences findings words-per-sentence clarity".
// Summary line of one sentence check: "SUMMARY words clarity".
#pragma once

#include <cstdint>
#include <string>

#include "checker.h"

namespace zev::intrnplw {

// A results line holds at most this many characters before its line end.
inline constexpr std::size_t kMaxResultsLine = 1023;

std::string FindingLine(std::uint32_t segment, const LineFinding& finding);

struct Summary {
  std::uint64_t words = 0;
  std::uint64_t sentences = 0;
  std::uint64_t cleanSentences = 0;
  std::uint64_t findings = 0;
};

// Share of sentences without a finding, in percent; 100 for a text without
// sentences. The lowest figure is 1: 0 tells the editor that no figure is
// valid.
int Clarity(const Summary& summary);

std::string FileSummaryLine(const Summary& summary);
std::string SentenceSummaryLine(const Summary& summary);

}  // namespace zev::intrnplw
