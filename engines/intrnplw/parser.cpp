#include "parser.h"

#include <link-grammar/link-includes.h>
#include <locale.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace zev::intrnplw {
namespace {

// Link Grammar reports through a handler per thread; the engine shows its
// own messages and keeps the library's out of the host's output.
void Quiet(lg_errinfo*, void*) {}

// Link Grammar reads its text through the C library's multibyte calls and
// wants a UTF-8 character type. The process's own locale is the host's
// business: the parser switches only its own thread, and only while it works.
class Utf8Locale {
 public:
  Utf8Locale() {
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (utf8) previous_ = uselocale(utf8);
  }
  ~Utf8Locale() {
    if (previous_) uselocale(previous_);
  }
  Utf8Locale(const Utf8Locale&) = delete;
  Utf8Locale& operator=(const Utf8Locale&) = delete;

 private:
  locale_t previous_ = nullptr;
};

// Creating the dictionary sets the process's character locale to UTF-8 when
// it is not; that is put back.
Dictionary CreateDictionary() {
  const char* current = setlocale(LC_ALL, nullptr);
  std::string saved = current ? current : "C";
  Dictionary dictionary = dictionary_create_lang("en");
  setlocale(LC_ALL, saved.c_str());
  return dictionary;
}

// Options of one parse. The dictionary is shared by all threads; options
// and sentences are not, so every parse makes its own.
class Options {
 public:
  Options() : options_(parse_options_create()) {
    parse_options_set_verbosity(options_, 0);
    parse_options_set_linkage_limit(options_, 10);
    parse_options_set_islands_ok(options_, false);
    parse_options_set_spell_guess(options_, 0);
    parse_options_set_display_morphology(options_, 0);
    parse_options_set_repeatable_rand(options_, true);
    // Connectors of the short kind reach at most ten words (the library's
    // default is sixteen): a tenth less time, the same findings on the
    // labelled sentences.
    parse_options_set_short_length(options_, 10);
  }
  ~Options() { parse_options_delete(options_); }
  Options(const Options&) = delete;
  Options& operator=(const Options&) = delete;
  operator Parse_Options() const { return options_; }

 private:
  Parse_Options options_;
};

class LinkGrammarParser : public Parser {
 public:
  explicit LinkGrammarParser(Dictionary dictionary) : dictionary_(dictionary) {}
  ~LinkGrammarParser() override { dictionary_delete(dictionary_); }

  bool ThreadSafe() const override { return true; }

  std::optional<ParseResult> Parse(const std::vector<std::string>& words,
                                   const ParseLimits& limits) override {
    lg_error_set_handler(Quiet, nullptr);
    Utf8Locale locale;
    std::string text;
    std::vector<std::size_t> starts;
    for (const std::string& w : words) {
      if (!text.empty()) text += ' ';
      starts.push_back(text.size());
      text += w;
    }
    Sentence sentence = sentence_create(text.c_str(), dictionary_);
    if (!sentence) return std::nullopt;
    Options owned;
    Parse_Options options = owned;
    parse_options_set_max_parse_time(options, std::max(1, limits.seconds));
    parse_options_set_min_null_count(options, 0);
    parse_options_set_max_null_count(options, 0);
    parse_options_reset_resources(options);
    int found = sentence_parse(sentence, options);
    if (found <= 0 && limits.maxNulls > 0 && !parse_options_timer_expired(options)) {
      parse_options_set_min_null_count(options, 1);
      parse_options_set_max_null_count(options, limits.maxNulls);
      parse_options_reset_resources(options);
      found = sentence_parse(sentence, options);
    }
    std::optional<ParseResult> result;
    if (found > 0) {
      Linkage linkage = linkage_create(0, sentence, options);
      if (linkage) {
        result = Read(linkage, starts);
        result->nullCount = sentence_null_count(sentence);
        result->complete = result->nullCount == 0;
        linkage_delete(linkage);
      }
    }
    sentence_delete(sentence);
    return result;
  }

 private:
  static ParseResult Read(Linkage linkage, const std::vector<std::size_t>& starts) {
    ParseResult result;
    std::size_t count = linkage_get_num_words(linkage);
    for (std::size_t i = 0; i < count; ++i) {
      ParsedWord w;
      std::string word = linkage_get_word(linkage, i);
      if (word.size() > 2 && word.front() == '[' && word.back() == ']') {
        w.dropped = true;
        word = word.substr(1, word.size() - 2);
      }
      // "file.n", "Zvar[!<CAPITALIZED-WORDS>]", "read.v-d"
      std::size_t bracket = word.find("[!");
      if (bracket != std::string::npos && bracket > 0) word.resize(bracket);
      std::size_t dot = word.rfind('.');
      if (dot != std::string::npos && dot > 0 && dot + 1 < word.size()) {
        w.tag = word.substr(dot + 1);
        word.resize(dot);
      }
      w.word = word;
      if (word != "LEFT-WALL" && word != "RIGHT-WALL") {
        std::size_t at = linkage_get_word_byte_start(linkage, i);
        auto it = std::upper_bound(starts.begin(), starts.end(), at);
        w.token = static_cast<int>(it - starts.begin()) - 1;
      }
      result.words.push_back(std::move(w));
    }
    std::size_t links = linkage_get_num_links(linkage);
    for (std::size_t k = 0; k < links; ++k) {
      result.links.push_back({linkage_get_link_label(linkage, k),
                              static_cast<int>(linkage_get_link_lword(linkage, k)),
                              static_cast<int>(linkage_get_link_rword(linkage, k))});
    }
    return result;
  }

  Dictionary dictionary_;
};

class NullParser : public Parser {
 public:
  bool ThreadSafe() const override { return true; }
  std::optional<ParseResult> Parse(const std::vector<std::string>&, const ParseLimits&) override {
    return std::nullopt;
  }
};

}  // namespace

int ParseResult::WordOf(int token) const {
  for (std::size_t i = 0; i < words.size(); ++i)
    if (words[i].token == token) return static_cast<int>(i);
  return -1;
}

bool ParseResult::HasTag(int token, const char* tagPrefix) const {
  int w = WordOf(token);
  return w >= 0 && words[static_cast<std::size_t>(w)].tag.rfind(tagPrefix, 0) == 0;
}

std::vector<const ParsedLink*> ParseResult::LinksAt(int word) const {
  std::vector<const ParsedLink*> at;
  for (const ParsedLink& l : links)
    if (l.left == word || l.right == word) at.push_back(&l);
  return at;
}

std::unique_ptr<Parser> MakeLinkGrammarParser(std::string* error) {
  static std::mutex creation;
  std::lock_guard lock(creation);
  lg_error_set_handler(Quiet, nullptr);
  Dictionary dictionary = CreateDictionary();
  if (!dictionary) {
    *error = "the Link Grammar dictionary for English cannot be loaded";
    return nullptr;
  }
  return std::make_unique<LinkGrammarParser>(dictionary);
}

std::unique_ptr<Parser> MakeNullParser() {
  return std::make_unique<NullParser>();
}

}  // namespace zev::intrnplw
