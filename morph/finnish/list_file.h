// A list file of the module ("suomi.abr"): read whole on first use, kept for
// the life of the handle, searched line by line with a binary search.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zev::suomi {

inline constexpr std::size_t kMaxListFileBytes = 30000;

class ListFile {
 public:
  // An empty file, one of 30001 bytes or more, or one that cannot be read
  // gives a list without lines.
  static ListFile Load(const std::string& path);
  static ListFile FromText(std::string text);

  std::size_t size() const { return starts_.size(); }
  // Line i without its line end.
  std::string_view Line(std::size_t i) const;
  // Binary search: `compare(line)` is negative when the sought key sorts
  // before the line, positive after it, 0 on a match. Returns the matching
  // line's index or -1.
  long Find(const std::function<int(std::string_view)>& compare) const;

 private:
  std::string text_;  // with a terminating zero
  std::vector<std::size_t> starts_;
};

// Up to five list files by name, each loaded once from the path `path_of`
// gives for its name.
class ListFileCache {
 public:
  explicit ListFileCache(std::function<std::string(const std::string&)> path_of)
      : path_of_(std::move(path_of)) {}
  const ListFile& Get(const std::string& name);

 private:
  std::function<std::string(const std::string&)> path_of_;
  std::vector<std::pair<std::string, std::unique_ptr<ListFile>>> files_;
};

}  // namespace zev::suomi
