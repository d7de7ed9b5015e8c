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

class LinkGrammarParser : public Parser {
 public:
  LinkGrammarParser(Dictionary dictionary, Parse_Options options)
      : dictionary_(dictionary), options_(options) {}
  ~LinkGrammarParser() override {
    parse_options_delete(options_);
    dictionary_delete(dictionary_);
  }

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
    parse_options_set_max_parse_time(options_, std::max(1, limits.seconds));
    parse_options_set_min_null_count(options_, 0);
    parse_options_set_max_null_count(options_, 0);
    parse_options_reset_resources(options_);
    int found = sentence_parse(sentence, options_);
    if (found <= 0 && limits.maxNulls > 0 && !parse_options_timer_expired(options_)) {
      parse_options_set_min_null_count(options_, 1);
      parse_options_set_max_null_count(options_, limits.maxNulls);
      parse_options_reset_resources(options_);
      found = sentence_parse(sentence, options_);
    }
    std::optional<ParseResult> result;
    if (found > 0) {
      Linkage linkage = linkage_create(0, sentence, options_);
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
  Parse_Options options_;
};

class NullParser : public Parser {
 public:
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
  Parse_Options options = parse_options_create();
  parse_options_set_verbosity(options, 0);
  parse_options_set_linkage_limit(options, 10);
  parse_options_set_islands_ok(options, false);
  parse_options_set_spell_guess(options, 0);
  parse_options_set_display_morphology(options, 0);
  parse_options_set_repeatable_rand(options, true);
  return std::make_unique<LinkGrammarParser>(dictionary, options);
}

std::unique_ptr<Parser> MakeNullParser() {
  return std::make_unique<NullParser>();
}

}  // namespace zev::intrnplw
