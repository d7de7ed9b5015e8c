/*
 * Splits a screen image marker line into the word before its first colon, the name, and the
 * numbers that end it, and reads the screen width from the second of those numbers.
 */
#include <cstdlib>
#include <string>

#include "zev/simulators/batch.h"

namespace zev::simulators {

MarkerFields SplitMarker(std::string_view marker, std::size_t numbers) {
  MarkerFields fields;
  if (marker.compare(0, 3, "*@S") == 0) marker.remove_prefix(3);
  std::size_t colon = marker.find(':');
  if (colon == std::string_view::npos) return fields;
  fields.word.assign(marker.substr(0, colon));
  std::string_view rest = marker.substr(colon + 1);
  if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  // The numbers end the line; the name before them keeps its padding.
  std::vector<std::string> found;
  // Numbers are peeled off the right, each put before the ones already found: with 4 numbers,
  // "NAME  1 80 24 0" gives 1, 80, 24, 0 and leaves the name "NAME ".
  for (std::size_t i = 0; i < numbers; ++i) {
    std::size_t blank = rest.rfind(' ');
    if (blank == std::string_view::npos) break;
    found.emplace(found.begin(), rest.substr(blank + 1));
    rest = rest.substr(0, blank);
  }
  fields.numbers = std::move(found);
  fields.name.assign(rest);
  return fields;
}

int MarkerWidth(std::string_view marker, std::size_t numbers) {
  MarkerFields f = SplitMarker(marker, numbers);
  return f.numbers.size() == numbers && numbers >= 2 ? std::atoi(f.numbers[1].c_str()) : 80;
}

}  // namespace zev::simulators
