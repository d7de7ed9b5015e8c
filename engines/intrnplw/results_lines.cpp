#include "results_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "zev/platform/code_page.h"

namespace zev::intrnplw {
namespace {

// Cuts a message so that the whole line fits, at a character boundary: the
// proposals go first, then the marked text is shortened.
std::string Fit(const std::string& head, const std::string& message) {
  if (head.size() + 1 + message.size() <= kMaxResultsLine) return message;
  std::size_t budget = kMaxResultsLine - head.size() - 1;
  std::size_t cut = 0;
  for (std::size_t pos = 0; pos < message.size();) {
    auto n = static_cast<std::size_t>(platform::CharLength(message.data(), pos, message.size()));
    if (pos + n > budget) break;
    pos += n;
    cut = pos;
  }
  std::string shortened = message.substr(0, cut);
  // Keep the proposal part well formed: the marked text closes with "&%2".
  std::size_t mark = message.find("&%1");
  if (mark != std::string::npos && shortened.find("&%2", mark) == std::string::npos) {
    std::size_t keep = budget >= 3 ? budget - 3 : 0;
    shortened = shortened.substr(0, std::min(shortened.size(), keep));
    // A marker cut in half would read as text.
    while (!shortened.empty() && (shortened.back() == '&' || shortened.back() == '%'))
      shortened.pop_back();
    shortened += "&%2";
  } else {
    std::size_t lastMarker = shortened.rfind("&%");
    if (lastMarker != std::string::npos && lastMarker + 3 > shortened.size())
      shortened.resize(lastMarker);
  }
  return shortened;
}

}  // namespace

std::string FindingLine(std::uint32_t segment, const LineFinding& f) {
  const plainwise::RuleRow& row = plainwise::RowOf(f.rule);
  char head[160];
  std::snprintf(head, sizeof head, " %u %u %d %s %u %u %u 1", segment, f.start, f.sentence, row.id,
                static_cast<unsigned>(row.code), f.end - f.start, f.end);
  std::string line = head;
  line += " " + Fit(line, f.message);
  // The marked text is the document's own: a line end or a Ctrl-Z in it
  // would end the finding, or the whole file, for the reader.
  for (char& c : line)
    if (c == '\r' || c == '\n' || c == '\x1A' || c == '\0') c = ' ';
  return line;
}

int Clarity(const Summary& s) {
  if (s.sentences == 0) return 100;
  double share = 100.0 * static_cast<double>(s.cleanSentences) / static_cast<double>(s.sentences);
  return std::max(1, static_cast<int>(std::lround(share)));
}

std::string FileSummaryLine(const Summary& s) {
  // Tenths by hand: the decimal point must not follow the host's locale.
  std::uint64_t tenths = s.sentences ? (s.words * 10 + s.sentences / 2) / s.sentences : 0;
  char text[160];
  std::snprintf(text, sizeof text, "SUMMARY %llu %u %u %llu.%llu %d",
                static_cast<unsigned long long>(s.words),
                static_cast<unsigned>(std::min<std::uint64_t>(s.sentences, 65535)),
                static_cast<unsigned>(std::min<std::uint64_t>(s.findings, 65535)),
                static_cast<unsigned long long>(tenths / 10),
                static_cast<unsigned long long>(tenths % 10), Clarity(s));
  return text;
}

std::string SentenceSummaryLine(const Summary& s) {
  char text[80];
  std::snprintf(text, sizeof text, "SUMMARY %llu %d", static_cast<unsigned long long>(s.words),
                Clarity(s));
  return text;
}

}  // namespace zev::intrnplw
