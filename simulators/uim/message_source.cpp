/*
 * Finds a message text by its seven-character ID in message-description source files under a
 * directory. Lookup upper-cases the ID and tries the file that last gave a text first. It then
 * tries each regular file whose name matches the ID's first three characters followed by *.MSG*.
 * FindMessageText scans one file for an ADDMSGD or CHGMSGD command naming the ID and returns the
 * quoted text of the MSG(' line after it. The file list is built once, on first use, and lastFile_
 * carries over between lookups.
 */
#include "zev/uimsim/message_source.h"

#include <cstdio>
#include <memory>

#include "uim_text.h"
#include "zev/exits/line_reader.h"
#include "zev/platform/directory.h"
#include "zev/platform/file_ops.h"

namespace zev::uimsim {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string_view SkipWhitespace(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && uim::IsWhitespace(line[at])) ++at;
  return line.substr(at);
}

void ChopLineEnd(std::string* line) {
  while (!line->empty() && (line->back() == '\n' || line->back() == '\r')) line->pop_back();
}

// The text from behind "MSG('" to the first single apostrophe.
std::string QuotedText(std::string_view text, const platform::LeadByteTable& lead) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    char c = text[at];
    if (c == '\'') {
      // A doubled apostrophe stands for one apostrophe and does not end the text.
      if (at + 1 < text.size() && text[at + 1] == '\'') {
        out.push_back('\'');
        at += 2;
        continue;
      }
      break;
    }
    // A lead byte takes the byte after it along, so a second byte equal to an apostrophe does not
    // end the text.
    std::size_t length = lead(static_cast<unsigned char>(c)) && at + 1 < text.size() ? 2 : 1;
    out.append(text.substr(at, length));
    at += length;
  }
  return out;
}

}  // namespace

std::optional<std::string> FindMessageText(const std::string& path, std::string_view id,
                                           const platform::LeadByteTable& lead) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  exits::LineReader lines(file.get());
  std::string line;
  bool wanted = false;
  while (lines.Next(&line)) {
    ChopLineEnd(&line);
    std::string_view text = SkipWhitespace(line);
    if (uim::StartsWithNoCase(text, "ADDMSGD ") || uim::StartsWithNoCase(text, "CHGMSGD ")) {
      // A further command before the wanted one gave its text: not in this file.
      if (wanted) return std::nullopt;
      // The ID only has to appear somewhere in the command line, in any case.
      wanted = uim::FindNoCase(text, id) != std::string_view::npos;
      continue;
    }
    if (!wanted || !uim::StartsWithNoCase(text, "MSG('")) continue;
    std::string joined(text);
    std::size_t end = joined.size();
    while (end > 0 && uim::IsWhitespace(joined[end - 1])) --end;
    joined.resize(end);
    // A trailing '-' joins the next line as it stands, and '+' joins it without its leading
    // blanks. Only one continuation line is joined.
    if (!joined.empty() && (joined.back() == '-' || joined.back() == '+')) {
      bool plus = joined.back() == '+';
      joined.pop_back();
      std::string next;
      if (lines.Next(&next)) {
        ChopLineEnd(&next);
        joined += plus ? std::string(SkipWhitespace(next)) : next;
      }
    }
    // substr(5) skips the "MSG('" that the line was checked to start with.
    return QuotedText(std::string_view(joined).substr(5), lead);
  }
  return std::nullopt;
}

MessageSource::MessageSource(std::string directory, const platform::LeadByteTable& lead)
    : directory_(directory.empty() ? "." : std::move(directory)), lead_(lead) {}

const std::vector<std::string>& MessageSource::Candidates() {
  // The tree is listed only on the first call. Later calls return the same list.
  if (!listed_) {
    listed_ = true;
    for (const platform::DirEntry& entry : platform::ListTree(directory_, "*.MSG*"))
      // Only regular files: opening a pipe of that name would wait forever.
      if (!entry.isDirectory && platform::FileExists(entry.name)) candidates_.push_back(entry.name);
  }
  return candidates_;
}

std::optional<std::string> MessageSource::Lookup(std::string_view id) {
  // An ID of any other length is never searched.
  if (id.size() != 7) return std::nullopt;
  std::string wanted;
  for (char c : id) wanted.push_back(uim::Upper(c));
  std::string prefix = wanted.substr(0, 3);
  // The last file is tried first, but only when its name starts with the ID's prefix.
  if (!lastFile_.empty() && uim::StartsWithNoCase(platform::FileNameOf(lastFile_), prefix))
    if (auto text = FindMessageText(lastFile_, wanted, lead_)) return text;
  std::string pattern = prefix + "*.MSG*";
  for (const std::string& path : Candidates()) {
    // The last file is skipped here, since it was already searched.
    if (path == lastFile_ || !platform::WildcardMatch(pattern, platform::FileNameOf(path)))
      continue;
    if (auto text = FindMessageText(path, wanted, lead_)) {
      lastFile_ = path;
      return text;
    }
  }
  return std::nullopt;
}

}  // namespace zev::uimsim
