// PLWUpdateTermFile: the writer's term added to the sorted term file.
#include "term_file.h"

#include <string>

#include "context_files.h"
#include "file_content.h"
#include "messages.h"
#include "zev/exits/entry_guard.h"
#include "zev/platform/text_case.h"

namespace zev::plainwise {
namespace {

int CompareNoCase(std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(platform::AsciiUpper(a[i]));
    unsigned char y = static_cast<unsigned char>(platform::AsciiUpper(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

std::string InsertTerm(std::string_view content, std::string_view term, bool* added) {
  std::string out;
  bool present = false, written = false;
  const std::string entry = std::string(term) + "\r\n";
  while (!content.empty()) {
    std::size_t end = content.find('\n');
    std::string_view whole = end == std::string_view::npos ? content : content.substr(0, end + 1);
    content.remove_prefix(whole.size());
    std::string_view line = whole;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.substr(0, 2) != "/*" && !present && !written) {
      int order = CompareNoCase(line, term);
      if (order == 0) present = true;
      if (order > 0) {
        out += entry;
        written = true;
      }
    }
    out += whole;
  }
  if (!present && !written) {
    // A last line without its line end would run into the new term.
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    out += entry;
    written = true;
  }
  *added = written;
  return out;
}

}  // namespace zev::plainwise

using namespace zev::plainwise;

extern "C" int32_t PLWUpdateTermFile(PlwContext* context, const char* termFile, const char* term) {
  if (termFile == nullptr || *termFile == '\0' || term == nullptr) return 0;
  return zev::exits::GuardEntry<int32_t>(0, [&]() -> int32_t {
    std::string_view word(term);
    // A term is one line of the file: an empty one or one with a line end
    // would add a line that is not the term.
    if (word.empty() || word.find_first_of("\r\n") != std::string_view::npos) return 0;
    std::string content;
    if (!ReadContent(termFile, true, &content)) return 0;
    bool added = false;
    std::string changed = InsertTerm(content, word, &added);
    if (!added) return 1;
    UnlockedEntry unlocked(context, context != nullptr ? FindListEntry(context, termFile) : -1);
    return ReplaceContent(context, termFile, changed) ? 1 : 0;
  });
}
