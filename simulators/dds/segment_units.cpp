#include "zev/ddssim/simulate_records.h"
#include "zev/platform/text_case.h"

namespace zev::ddssim {
namespace {

// The end of a tag that begins at `at`: behind its period, or the line's end.
std::size_t TagEnd(std::string_view line, std::size_t at) {
  std::size_t period = line.find('.', at);
  return period == std::string_view::npos ? line.size() : period + 1;
}

}  // namespace

bool SegmentUnits::Next(std::string* unit) {
  unit->clear();
  bool inside = false;
  for (;;) {
    if (!haveLine_ || at_ >= line_.size()) {
      if (!lines_.Next(&line_)) {
        haveLine_ = false;
        // A segment the file ends in is a unit all the same.
        if (inside) {
          ++index_;
          return true;
        }
        return false;
      }
      haveLine_ = true;
      at_ = 0;
      ++lineNumber_;
    }
    const std::string_view line = line_;
    std::size_t i = at_;
    for (; i < line.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(line[i]);
      if (lead_(c) && i + 1 < line.size()) {
        if (inside) unit->append(line.substr(i, 2));
        ++i;
        continue;
      }
      if (c == ':') {
        if (!inside && platform::StartsWithNoCase(line, i, ":qf")) {
          i = TagEnd(line, i) - 1;
          inside = true;
          unitLine_ = lineNumber_;
          continue;
        }
        if (inside && platform::StartsWithNoCase(line, i, ":eqf")) {
          at_ = TagEnd(line, i);
          ++index_;
          return true;
        }
      }
      if (inside) unit->push_back(c == '\n' || c == '\r' || c == '\t' ? ' ' : static_cast<char>(c));
    }
    at_ = i;
  }
}

}  // namespace zev::ddssim
