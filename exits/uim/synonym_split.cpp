#include "synonym_split.h"

#include "uim_text.h"

namespace zev::uim {

bool IsSynonymLine(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && IsWhitespace(line[at]) && line[at] != '\n') ++at;
  return StartsWithNoCase(line.substr(at), ":ISCHSYN");
}

void SynonymSplitter::Begin(std::string_view prefix) {
  prefix_.assign(prefix);
  line_ = prefix_;
  word_.clear();
  hasWord_ = false;
}

void SynonymSplitter::AddWord(std::string* out) {
  if (word_.empty()) return;
  if (!hasWord_) {
    // The first word goes right after the prefix even when it is too long
    // to fit: a line with the prefix alone would carry no synonym.
    line_ += word_;
    hasWord_ = true;
  } else if (line_.size() + 1 + word_.size() < kSynonymLineLimit) {
    line_ += ' ';
    line_ += word_;
  } else {
    out->append(line_);
    out->push_back('\n');
    line_ = prefix_ + word_;
  }
  word_.clear();
}

void SynonymSplitter::Feed(std::string_view text, bool lineEnds, std::string* out) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    char c = text[at];
    if (lead_(static_cast<unsigned char>(c)) && at + 1 < text.size()) {
      word_.push_back(c);
      word_.push_back(text[++at]);
    } else if (IsWhitespace(c)) {
      AddWord(out);
    } else {
      word_.push_back(c);
    }
  }
  if (!lineEnds) return;
  AddWord(out);
  out->append(line_);
  out->push_back('\n');
}

}  // namespace zev::uim
