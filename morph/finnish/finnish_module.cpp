/*
 * FinnishModule ties the dictionary, the analyser, the added-words store and the list-file cache
 * together behind calls that return numeric codes. Init must run first. It sets both directories
 * and reloads the added words before it tries to load the dictionary, so a failed load still
 * leaves the added words and the abbreviation list usable. Verify is the common test of a word,
 * and SpellingProposals hands it to SpellingAid. Changes to the added words go through
 * ChangeAddedWords, which keeps the failure reason in error_.
 */
#include "finnish_module.h"

#include "spelling_aid.h"
#include "zev/platform/file_ops.h"

namespace zev::suomi {

// Each word is followed by its zero, and length is taken before the closing empty string's zero is
// added. For {"ab","c"}, bytes is "ab\0c\0\0" (6 bytes) and length is 5. An empty vector gives a
// single zero byte and length 0.
TermList MakeTermList(const std::vector<std::string>& words) {
  TermList t;
  for (const std::string& w : words) {
    t.bytes += w;
    t.bytes.push_back('\0');
  }
  t.length = static_cast<std::uint32_t>(t.bytes.size());
  t.bytes.push_back('\0');
  return t;
}

// The user's copy wins when it exists. With no shipped directory, the user path is returned even
// if the file is absent. With no user directory, the shipped path is used. With both empty the
// result is empty, which Init reports as no dictionary.
std::string FinnishModule::PathOf(const std::string& name) const {
  std::string own = directory_.empty() ? std::string() : directory_ + "/" + name;
  if (shipped_.empty() || (!own.empty() && platform::FileExists(own))) return own;
  return shipped_ + "/" + name;
}

std::uint16_t FinnishModule::Init(const std::string& directory, const std::string& shipped) {
  directory_ = directory;
  shipped_ = shipped;
  error_.clear();
  // Dropping the old dictionary and analyser first means a repeated Init that fails leaves no
  // stale analyser behind.
  dictionary_.reset();
  analyser_.reset();
  added_ = std::make_unique<AddedWords>(directory.empty() ? "" : directory + "/suomi.add");
  added_->Reload();
  // The cache resolves names through PathOf only when a file is first asked for, so it sees the
  // directories set above. It captures this, so it must not outlive the module.
  lists_ =
      std::make_unique<ListFileCache>([this](const std::string& name) { return PathOf(name); });
  const RuleTables& rules = FinnishRuleTables();
  const LemmaTables& lemmas = FinnishLemmaTables();
  const std::string dic = PathOf("suomi.dic");
  if (dic.empty()) {
    error_ = "no dictionary directory";
    return kCodeNoDictionary;
  }
  // The rule and lemma table ids go with the path so that the load can check them against the
  // dictionary's header.
  DictionaryLoad load = LoadDictionary(dic, rules.id, lemmas.id);
  if (!load.dictionary) {
    error_ = load.error;
    return kCodeNoDictionary;
  }
  dictionary_ = std::move(load.dictionary);
  analyser_ = std::make_unique<Analyser>(rules, lemmas, *dictionary_);
  return kCodeDone;
}

std::uint16_t FinnishModule::Verify(std::string_view word) {
  // A word ending in a full stop is accepted before any other check, even without a dictionary.
  if (!word.empty() && word.back() == '.') return kCodeDone;
  // Words of kMaxVerifiedLength bytes or more skip the analyser and can only be found among the
  // added words.
  if (analyser_ && word.size() < kMaxVerifiedLength) {
    Symbols symbols;
    std::vector<Analysis> analyses;
    if (WordToSymbols(word, symbols) && analyser_->Analyse(symbols, 1, analyses) > 0)
      return kCodeDone;
  }
  if (added_ && added_->Contains(word)) return kCodeDone;
  // Without an analyser, an unknown word gets the no-dictionary code rather than the unknown-word
  // code.
  return analyser_ ? kCodeUnknownWord : kCodeNoDictionary;
}

std::uint16_t FinnishModule::Lemmas(std::string_view word, std::vector<std::string>& out) {
  out.clear();
  if (!analyser_) return kCodeNoDictionary;
  // The analyser's lemmas come separated by single spaces. Splitting keeps empty pieces, so an
  // empty string yields one empty entry, and "a  b" yields "a", "" and "b".
  std::string joined = analyser_->Lemmas(word);
  std::string cur;
  for (char c : joined) {
    if (c == ' ') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  out.push_back(cur);
  // Only a word too long for the host's buffer gives a list that does not fit.
  if (MakeTermList(out).bytes.size() > kLemmaBufferSize) {
    out.clear();
    return kCodeTooLong;
  }
  return kCodeDone;
}

std::uint16_t FinnishModule::SpellingProposals(std::string_view word,
                                               std::vector<std::string>& out) {
  out.clear();
  if (!analyser_) return kCodeNoDictionary;
  // Verify serves as the test, so a word that is an added word or ends in a full stop comes back
  // as its own only proposal.
  out = SpellingAid(*analyser_, word, [&](std::string_view w) { return Verify(w) == kCodeDone; });
  return kCodeDone;
}

TokenizeResult FinnishModule::Tokenize(std::string_view text, int mode) {
  return zev::suomi::Tokenize(text, mode, Abbreviations());
}

std::uint16_t FinnishModule::ReloadAddedWords() {
  if (added_) added_->Reload();
  return kCodeDone;
}

std::uint16_t FinnishModule::AddWord(std::string_view word) {
  // added_ is used only inside the lambda, after ChangeAddedWords has checked that it is set.
  return ChangeAddedWords([&](std::string& why) { return added_->Add(word, why); });
}

std::uint16_t FinnishModule::ReplaceAddedWords(const std::vector<std::string>& words) {
  return ChangeAddedWords([&](std::string& why) { return added_->Replace(words, why); });
}

std::uint16_t FinnishModule::ChangeAddedWords(const std::function<bool(std::string&)>& change) {
  if (!added_) return kCodeNoDictionary;
  std::string why;
  if (!change(why)) {
    error_ = why;
    return kCodeNoDictionary;
  }
  return kCodeDone;
}

}  // namespace zev::suomi
