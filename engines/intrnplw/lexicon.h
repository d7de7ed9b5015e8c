// The compiled word lists as the engine reads them: the file is checked
// (format name, version, byte order, size, every offset) before a single
// entry is trusted.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zev::intrnplw {

struct LexEntry {
  std::string_view key, value, note;
};

class Lexicon {
 public:
  // Nothing, with the reason in `error`, when the bytes are not a compiled
  // word list of this engine's version.
  static std::optional<Lexicon> FromBytes(std::string bytes, std::string* error);
  static std::optional<Lexicon> Load(const std::string& path, std::string* error);

  // Entries of a section, sorted by key; empty for a section the file lacks.
  const std::vector<LexEntry>& Section(std::string_view name) const;
  bool HasSection(std::string_view name) const { return sections_.count(std::string(name)) > 0; }

 private:
  Lexicon() = default;
  // On the heap, so that the entries' views stay valid when the lexicon moves.
  std::unique_ptr<const std::string> bytes_;
  std::map<std::string, std::vector<LexEntry>> sections_;
};

}  // namespace zev::intrnplw
