#include "tag_tidy.h"

#include "uim_text.h"

namespace zev::uim {

void TagTidier::Apply(std::string* line, bool atLineStart) {
  std::string& text = *line;
  if (!inTag_ && text.find(':') == std::string::npos) return;
  // Only removes bytes, so the line is compacted in place.
  std::size_t write = 0;
  for (std::size_t read = 0; read < text.size(); ++read) {
    char c = text[read];
    if (lead_(static_cast<unsigned char>(c)) && read + 1 < text.size()) {
      text[write++] = c;
      text[write++] = text[++read];
      continue;
    }
    if (!inTag_) {
      if (c == ':' && read + 1 < text.size() && IsLetter(text[read + 1])) inTag_ = true;
    } else if (quote_ != 0) {
      if (c == quote_) quote_ = 0;
    } else if (c == '\'' || c == '"') {
      quote_ = c;
    } else if (c == '.' || c == '=') {
      std::size_t run = write;
      while (run > 0 && IsBlank(text[run - 1])) --run;
      if (run > 0 || !atLineStart) write = run;
      if (c == '.') inTag_ = false;
    }
    text[write++] = c;
  }
  text.resize(write);
}

}  // namespace zev::uim
