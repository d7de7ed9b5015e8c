/*
 * Splits the command-line words from index `first` on into positional words and named options, and
 * parses decimal counts and byte sizes. The constructor reads the words once, in order. A word of
 * three or more characters that starts with "--" is an option. "--name=value" carries its value
 * inline, a name in `flags` takes none, and any other option takes the word after it. Options go
 * into a multimap, so Value returns one value of a repeated option, Values returns all of them in
 * the order given, and Unknown lists each name not in `known`.
 */
#include "arguments.h"

#include <algorithm>

namespace zev::zevhost {

Arguments::Arguments(int argc, char** argv, int first, const std::vector<std::string>& flags) {
  bool onlyPositional = false;
  for (int i = first; i < argc; ++i) {
    std::string word = argv[i];
    // A bare "--" is shorter than three characters, so it lands here: it is dropped and makes
    // every later word positional. A single "-" or "-x" is positional.
    if (onlyPositional || word.size() < 3 || word.compare(0, 2, "--") != 0) {
      if (word == "--") {
        onlyPositional = true;
        continue;
      }
      positional_.push_back(word);
      continue;
    }
    std::string name = word.substr(2);
    std::string value;
    std::size_t eq = name.find('=');
    if (eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    } else if (std::find(flags.begin(), flags.end(), name) == flags.end()) {
      // A valued option as the last word stops the parse with an error; words read before it stay
      // stored.
      if (i + 1 >= argc) {
        error_ = "option --" + name + " needs a value";
        return;
      }
      value = argv[++i];
    }
    options_.emplace(name, value);
  }
}

std::string Arguments::Value(const std::string& name, const std::string& fallback) const {
  auto it = options_.find(name);
  return it == options_.end() ? fallback : it->second;
}

std::vector<std::string> Arguments::Values(const std::string& name) const {
  std::vector<std::string> values;
  auto range = options_.equal_range(name);
  for (auto it = range.first; it != range.second; ++it) values.push_back(it->second);
  return values;
}

std::vector<std::string> Arguments::Unknown(const std::vector<std::string>& known) const {
  std::vector<std::string> unknown;
  for (const auto& [name, value] : options_)
    if (std::find(known.begin(), known.end(), name) == known.end()) unknown.push_back(name);
  return unknown;
}

bool ParseNumber(const std::string& text, std::uint64_t min, std::uint64_t max,
                 std::uint64_t* value) {
  if (text.empty()) return false;
  std::uint64_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    auto digit = static_cast<std::uint64_t>(c - '0');
    // The check runs before the multiply. For example, UINT64_MAX is 18446744073709551615, and
    // with digit 6 the bound is 1844674407370955160. So number 1844674407370955161 is refused,
    // because 10 times it plus 6 would wrap.
    if (number > (UINT64_MAX - digit) / 10) return false;
    number = number * 10 + digit;
  }
  if (number < min || number > max) return false;
  *value = number;
  return true;
}

bool ParseByteSize(const std::string& text, std::uint64_t max, std::uint64_t* bytes) {
  std::size_t digits = text.find_first_not_of("0123456789");
  std::string unit = digits == std::string::npos ? "" : text.substr(digits);
  int shift = 0;
  if (unit == "K" || unit == "k")
    shift = 10;
  else if (unit == "M" || unit == "m")
    shift = 20;
  else if (unit == "G" || unit == "g")
    shift = 30;
  else if (!unit.empty())
    return false;
  std::uint64_t number = 0;
  // The range is scaled down by the unit, so the shift cannot overflow or pass `max`. For example,
  // "64K" has two digits and shift 10, so 64 must lie in 1..max>>10, and the result is 65536. "K"
  // alone leaves no digits and is refused as empty, and "1.5M" has the unit ".5M" and is refused
  // above.
  if (!ParseNumber(text.substr(0, digits), 1, max >> shift, &number)) return false;
  *bytes = number << shift;
  return true;
}

}  // namespace zev::zevhost
