/*
 * Runs the DDS exit's passes over strings in memory. Each pass writes its input to a scratch file,
 * runs over it and reads the result back. A test chains PrepareText, CleanedTarget, TranslateTexts
 * and ExportText, and the export itself runs MarkTextEnds, UnsegmentText as the host would, then
 * RebuildStatements. Statements parses continuations independently of the exit, so sources can be
 * compared.
 */
#include "dds_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "export_passes.h"
#include "preparation.h"
#include "segmented_cleanup.h"
#include "test_support.h"
#include "zev/exits/produced_file.h"
#include "zev/exits/segment_markup.h"

namespace zev::test {

namespace {

// The inner block ends both StdioFile objects before the output is read back. A failed pass
// throws, so the test stops at once.
std::string RunStreamPass(const std::string& input, bool (*pass)(std::FILE*, std::FILE*)) {
  ScratchDir dir;
  WriteFile(dir / "in", input);
  {
    exits::StdioFile in(dir / "in", "rb");
    exits::StdioFile out(dir / "out", "wb");
    if (!pass(in.get(), out.get())) throw std::runtime_error("pass failed");
  }
  return ReadFile(dir / "out");
}

}  // namespace

std::string Line(const std::string& head, const std::string& keywords) {
  std::string line = head;
  // When keywords follow, the head is padded to 44 bytes, so they begin at column 45. A head
  // longer than 44 is cut to 44.
  if (!keywords.empty()) line.resize(44, ' ');
  return line + keywords + "\n";
}

std::string DdsDataPath(const std::string& name) {
  return std::string(ZEV_TEST_DATA_DIR) + "/dds/" + name;
}

std::string DdsData(const std::string& name) {
  return ReadFile(DdsDataPath(name));
}

void ExpectGolden(const std::string& actual, const std::string& name) {
  const char* update = std::getenv("ZEV_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites the golden file, and then the comparison is skipped.
  if (update != nullptr && std::string(update) == "1") {
    WriteFile(DdsDataPath(name), actual);
    return;
  }
  EXPECT_EQ(actual, DdsData(name)) << "golden file " << name;
}

std::string PrepareText(const std::string& source) {
  ScratchDir dir;
  WriteFile(dir / "in", source);
  if (!dds::PrepareDdsFile(dir / "in", dir / "out")) throw std::runtime_error("preparation failed");
  return ReadFile(dir / "out");
}

std::string CleanedTarget(const std::string& tagged) {
  std::string out;
  std::size_t at = 0;
  // Each line keeps its line feed. A last line without one is cleaned as well, and CleanTargetLine
  // may change the line in place.
  while (at < tagged.size()) {
    std::size_t end = tagged.find('\n', at);
    end = end == std::string::npos ? tagged.size() : end + 1;
    std::string line = tagged.substr(at, end - at);
    dds::CleanTargetLine(&line);
    out += line;
    at = end;
  }
  return out;
}

std::string TranslateTexts(const std::string& segmented,
                           const std::function<std::string(const std::string&)>& translate) {
  std::vector<exits::MarkedSegment> segments = exits::ParseSegmentedText(segmented);
  for (exits::MarkedSegment& s : segments)
    if (s.translatable()) s.text = translate(s.text);
  return exits::FormatSegmentedText(segments);
}

std::string ExportText(const std::string& segmentedTarget) {
  std::string marked = RunStreamPass(segmentedTarget, dds::MarkTextEnds);
  return RunStreamPass(exits::UnsegmentText(marked), dds::RebuildStatements);
}

// For example, "TEXT('a +" followed by a continuation whose keyword area is "  b')" gives "TEXT('a
// b')". With "-" the two blanks stay. A comment line (a "*" in column 7) inside a continuation is
// dropped. An unended continuation is kept at the end, and trailing empty statements are removed.
std::vector<std::string> Statements(const std::string& source) {
  std::vector<std::string> statements;
  std::string current;
  bool continuing = false;
  bool skipBlanks = false;
  std::size_t at = 0;
  while (at < source.size()) {
    std::size_t end = source.find('\n', at);
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(at, end - at);
    at = end + 1;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    if (line.size() > 6 && line[6] == '*') {
      if (!continuing) statements.push_back(line);
      continue;
    }
    std::string piece;
    if (!continuing) {
      piece = line;
    } else {
      // A continuation line contributes only its keyword area, from column 45.
      piece = line.size() > 44 ? line.substr(44) : "";
      if (skipBlanks) piece.erase(0, piece.find_first_not_of(' '));
      piece = current + piece;
    }
    if (!piece.empty() && (piece.back() == '+' || piece.back() == '-')) {
      skipBlanks = piece.back() == '+';
      piece.pop_back();
      current = piece;
      continuing = true;
      continue;
    }
    statements.push_back(piece);
    continuing = false;
  }
  if (continuing) statements.push_back(current);
  while (!statements.empty() && statements.back().empty()) statements.pop_back();
  return statements;
}

std::string Upper(std::string text) {
  // Only ASCII a to z are changed.
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

}  // namespace zev::test
