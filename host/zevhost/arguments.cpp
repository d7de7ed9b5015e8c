#include "arguments.h"

#include <algorithm>

namespace zev::zevhost {

Arguments::Arguments(int argc, char** argv, int first, const std::vector<std::string>& flags) {
  bool onlyPositional = false;
  for (int i = first; i < argc; ++i) {
    std::string word = argv[i];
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

}  // namespace zev::zevhost
