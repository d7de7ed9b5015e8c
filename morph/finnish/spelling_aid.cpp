#include "spelling_aid.h"

#include <algorithm>

#include "alphabet.h"

namespace zev::suomi {
namespace {

// Keys next to each other on a Finnish keyboard, and two swapped pairs.
constexpr std::pair<const char*, const char*> kReplacements[] = {
    {"a", "s"},   {"b", "n"}, {"b", "v"},    {"c", "v"},       {"c", "x"},       {"d", "f"},
    {"d", "s"},   {"e", "r"}, {"e", "w"},    {"f", "g"},       {"f", "d"},       {"g", "h"},
    {"g", "f"},   {"h", "j"}, {"h", "g"},    {"i", "o"},       {"i", "u"},       {"is", "si"},
    {"j", "k"},   {"j", "h"}, {"k", "l"},    {"k", "j"},       {"l", "\x94"},    {"l", "k"},
    {"m", "n"},   {"n", "m"}, {"n", "b"},    {"o", "i"},       {"o", "p"},       {"p", "\x86"},
    {"p", "o"},   {"q", "w"}, {"r", "t"},    {"r", "e"},       {"s", "d"},       {"s", "a"},
    {"si", "is"}, {"t", "y"}, {"t", "r"},    {"u", "i"},       {"u", "y"},       {"v", "b"},
    {"v", "c"},   {"w", "e"}, {"w", "q"},    {"x", "c"},       {"x", "z"},       {"y", "u"},
    {"y", "t"},   {"z", "x"}, {"\x86", "p"}, {"\x84", "\x94"}, {"\x94", "\x84"}, {"\x94", "l"}};
static_assert(std::size(kReplacements) == 54);

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz\x86\x84\x94";

class Proposals {
 public:
  // Offers a candidate with its penalty; true when it went into the list.
  bool Offer(const std::string& candidate, int penalty) {
    if (std::find(list_.begin(), list_.end(), candidate) != list_.end()) return false;
    if (!list_.empty() && penalty > penalty_) return false;
    if (!list_.empty() && penalty < penalty_) {
      list_.clear();
      bytes_ = 0;
    }
    // The returned list must fit its buffer with the final empty string.
    if (bytes_ + candidate.size() + 2 > kProposalBufferSize) return false;
    list_.push_back(candidate);
    bytes_ += candidate.size() + 1;
    penalty_ = penalty;
    return true;
  }
  std::size_t size() const { return list_.size(); }
  std::vector<std::string> Take() { return std::move(list_); }

 private:
  std::vector<std::string> list_;
  std::size_t bytes_ = 0;
  int penalty_ = 0;
};

}  // namespace

std::vector<std::string> SpellingAid(Analyser& analyser, std::string_view word,
                                     const std::function<bool(std::string_view)>& verifies) {
  if (verifies(word)) return {std::string(word)};
  Proposals proposals;
  std::vector<Analysis> analyses;
  Symbols symbols;
  // Analyses a candidate and offers it once per analysis; true when it went in.
  auto consider = [&](const std::string& candidate) {
    if (!WordToSymbols(candidate, symbols)) return false;
    bool taken = false;
    analyser.Analyse(symbols, 2, analyses);
    for (const Analysis& a : analyses)
      taken |= proposals.Offer(candidate, analyser.CompoundPenalty(a));
    return taken;
  };
  const std::string w(word);
  const std::size_t n = w.size();

  // Candidates of kMaxWordSymbols characters or more cannot be words: they
  // are not even built, so that a hostile word of megabytes costs no more
  // than reading it.
  std::size_t end = 0;  // of the run of equal characters that i stands in
  for (std::size_t i = 0; i + 2 < n; ++i) {
    if (w[i] != w[i + 1] || w[i] != w[i + 2]) continue;
    if (end <= i) {
      end = i;
      while (end < n && w[end] == w[i]) ++end;
    }
    if (i + 2 + (n - end) >= kMaxWordSymbols) continue;
    if (consider(w.substr(0, i + 2) + w.substr(end))) return proposals.Take();
  }
  // The other groups change the length by one at most.
  if (n > kMaxWordSymbols) return proposals.Take();
  for (std::size_t i = 1; i <= n; ++i)
    for (const char* l = kLetters; *l; ++l) {
      consider(w.substr(0, i) + *l + w.substr(i));
      if (proposals.size() >= kMaxProposals) return proposals.Take();
    }
  for (std::size_t i = 1; i < n; ++i) {
    consider(w.substr(0, i) + w.substr(i + 1));
    if (proposals.size() >= kMaxProposals) return proposals.Take();
  }
  for (std::size_t i = 0; i < n; ++i)
    for (const auto& [from, to] : kReplacements) {
      const std::size_t len = std::char_traits<char>::length(from);
      if (w.compare(i, len, from) != 0) continue;
      consider(w.substr(0, i) + to + w.substr(i + len));
      if (proposals.size() >= kMaxProposals) return proposals.Take();
    }
  return proposals.Take();
}

}  // namespace zev::suomi
