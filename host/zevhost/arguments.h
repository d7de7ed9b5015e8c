// Command-line words of zevhost: positional words and "--name value" options.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zev::zevhost {

class Arguments {
 public:
  // `flags` are options without a value; every other "--name" takes the next
  // word. Repeated options keep all their values.
  Arguments() = default;
  Arguments(int argc, char** argv, int first, const std::vector<std::string>& flags);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  const std::vector<std::string>& positional() const { return positional_; }
  bool Has(const std::string& name) const { return options_.count(name) != 0; }
  std::string Value(const std::string& name, const std::string& fallback = {}) const;
  std::vector<std::string> Values(const std::string& name) const;
  // Names of options given that are not in `known`.
  std::vector<std::string> Unknown(const std::vector<std::string>& known) const;

 private:
  std::vector<std::string> positional_;
  std::multimap<std::string, std::string> options_;
  std::string error_;
};

// A decimal number from `min` to `max`, digits only: no sign, blank or
// trailing text, and nothing that overflows on the way.
bool ParseNumber(const std::string& text, std::uint64_t min, std::uint64_t max,
                 std::uint64_t* value);

// A size in bytes, at least 1: "1000", "64K", "512M", "2G" (the unit in
// either case). A size of more than `max` bytes, or one that does not fit
// in 64 bits, is refused.
bool ParseByteSize(const std::string& text, std::uint64_t max, std::uint64_t* bytes);

}  // namespace zev::zevhost
