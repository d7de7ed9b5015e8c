// The Finnish morphology module's services with plain results: what the
// exported entry points (INIT, TOKENIZE, VERIFY, LEMMA, SPELLAID, ACTADD,
// TERMADD, LISTDICT, BUILDDICT) hand to the host in its buffers and term
// lists. The files are in the host's dictionary directory: "suomi.dic",
// "suomi.abr" and the user's "suomi.add".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "added_words.h"
#include "analyser.h"
#include "dictionary.h"
#include "list_file.h"
#include "tokenizer.h"

namespace zev::suomi {

inline constexpr std::size_t kLemmaBufferSize = 1024;
inline constexpr std::size_t kMaxVerifiedLength = 512;

// Zero-terminated strings ended by an empty string, and the length up to and
// including the last string's zero.
struct TermList {
  std::string bytes;
  std::uint32_t length = 0;
};
TermList MakeTermList(const std::vector<std::string>& words);

class FinnishModule {
 public:
  // Reads "suomi.dic" and the added words ("suomi.add") from `directory`,
  // the user's dictionary directory; "suomi.dic" and "suomi.abr" come from
  // `shipped` (the suite's own) when `directory` has none. Returns 0, or 7006
  // with the reason in error() when the dictionary cannot be used; the module
  // stays usable for the added words then. An empty `directory` means none:
  // no words can be added.
  std::uint16_t Init(const std::string& directory, const std::string& shipped = {});
  const std::string& error() const { return error_; }

  // 0 when the word is known, 7008 when not (7006 without a dictionary).
  std::uint16_t Verify(std::string_view word);
  // Base forms; the word itself when none is found.
  std::uint16_t Lemmas(std::string_view word, std::vector<std::string>& out);
  std::uint16_t SpellingProposals(std::string_view word, std::vector<std::string>& out);
  TokenizeResult Tokenize(std::string_view text, int mode);
  const ListFile& Abbreviations() { return lists_->Get("suomi.abr"); }

  std::uint16_t ReloadAddedWords();
  std::uint16_t AddWord(std::string_view word);
  std::uint16_t ReplaceAddedWords(const std::vector<std::string>& words);
  const std::vector<std::string>& AddedWordList() const { return added_->words(); }

  Analyser* analyser() { return analyser_.get(); }

 private:
  // Where a dictionary file is read from: the user's directory first.
  std::string PathOf(const std::string& name) const;
  // 7006 with the reason in error() when the file cannot be changed.
  std::uint16_t ChangeAddedWords(const std::function<bool(std::string&)>& change);

  std::string directory_;
  std::string shipped_;
  std::string error_;
  std::unique_ptr<Dictionary> dictionary_;
  std::unique_ptr<Analyser> analyser_;
  std::unique_ptr<AddedWords> added_;
  std::unique_ptr<ListFileCache> lists_;
};

}  // namespace zev::suomi
