// The lexical symbols of the rule set as the build tools name them: letters
// and the apostrophe by themselves, "0" for the null symbol, and the
// lexical-only symbols of data/finnish/symbols.tsv.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zev::suomi::build {

struct SymbolInfo {
  std::string name;
  int number = 0;
  std::uint8_t properties = 0;
};

class SymbolTable {
 public:
  // Reads "name number [boundary] [exempt] [class]" lines; a line that
  // starts with # is a comment.
  static SymbolTable Load(const std::string& path);
  static SymbolTable Builtin();
  void Add(const std::string& name, int number, std::uint8_t properties);

  std::optional<int> Number(const std::string& name) const;
  const std::string& Name(int number) const;
  std::uint8_t Properties(int number) const { return properties_[number]; }
  const std::vector<SymbolInfo>& lexical_only() const { return extra_; }

  // Splits a lexical string written with symbol names in braces ("kat{T0}o",
  // "{CS1}") into symbol numbers; throws on an unknown name.
  std::vector<int> Parse(const std::string& text) const;

 private:
  std::map<std::string, int> numbers_;
  std::vector<std::string> names_ = std::vector<std::string>(188);
  std::vector<std::uint8_t> properties_ = std::vector<std::uint8_t>(188);
  std::vector<SymbolInfo> extra_;
};

}  // namespace zev::suomi::build
