/*
 * ListFile keeps a file's whole text, with a zero appended, and the offset where each line starts.
 * Line can then cut out a line without copying, and Find can binary-search lines that the file
 * holds in sorted order. ListFileCache loads each named file once through its path function and
 * returns references to the entries it keeps.
 */
#include "list_file.h"

#include <fstream>
#include <sstream>

namespace zev::suomi {

ListFile ListFile::FromText(std::string text) {
  ListFile f;
  if (text.empty() || text.size() > kMaxListFileBytes) return f;
  f.text_ = std::move(text);
  const std::size_t n = f.text_.size();
  f.text_.push_back('\0');
  // Lines start at the beginning and after every line feed; an empty last
  // line (after the final line feed) is no line.
  for (std::size_t i = 0; i < n; ++i)
    if (i == 0 || f.text_[i - 1] == '\n') f.starts_.push_back(i);
  return f;
}

ListFile ListFile::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return FromText(s.str());
}

std::string_view ListFile::Line(std::size_t i) const {
  std::size_t start = starts_[i];
  std::size_t end = text_.find('\n', start);
  // The last line has no line feed, so it ends at the appended zero, one before size().
  if (end == std::string::npos) end = text_.size() - 1;
  if (end > start && text_[end - 1] == '\r') --end;
  return std::string_view(text_).substr(start, end - start);
}

long ListFile::Find(const std::function<int(std::string_view)>& compare) const {
  // With no lines, hi starts at -1 and the search returns -1 at once.
  long lo = 0, hi = static_cast<long>(starts_.size()) - 1;
  while (lo <= hi) {
    long mid = (lo + hi) / 2;
    int c = compare(Line(static_cast<std::size_t>(mid)));
    if (c == 0) return mid;
    if (c < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return -1;
}

const ListFile& ListFileCache::Get(const std::string& name) {
  for (const auto& [n, f] : files_)
    if (n == name) return *f;
  auto file = std::make_unique<ListFile>(ListFile::Load(path_of_(name)));
  // A sixth distinct name drops the entry that was loaded earliest.
  if (files_.size() == 5) files_.erase(files_.begin());
  files_.emplace_back(name, std::move(file));
  return *files_.back().second;
}

}  // namespace zev::suomi
