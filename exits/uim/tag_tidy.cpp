#include "tag_tidy.h"

#include "uim_text.h"

namespace zev::uim {

void TagTidier::Apply(std::string* line, bool atLineStart) {
  std::string out;
  out.reserve(line->size());
  const std::string& in = *line;
  for (std::size_t at = 0; at < in.size(); ++at) {
    char c = in[at];
    if (lead_(static_cast<unsigned char>(c)) && at + 1 < in.size()) {
      out.push_back(c);
      out.push_back(in[++at]);
      continue;
    }
    if (!inTag_) {
      if (c == ':' && at + 1 < in.size() && IsLetter(in[at + 1])) inTag_ = true;
    } else if (quote_ != 0) {
      if (c == quote_) quote_ = 0;
    } else if (c == '\'' || c == '"') {
      quote_ = c;
    } else if (c == '.' || c == '=') {
      std::size_t run = out.size();
      while (run > 0 && IsBlank(out[run - 1])) --run;
      if (run > 0 || !atLineStart) out.resize(run);
      if (c == '.') inTag_ = false;
    }
    out.push_back(c);
  }
  line->swap(out);
}

}  // namespace zev::uim
