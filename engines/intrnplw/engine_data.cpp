/*
 * Finds the data directory and keeps one lazily built copy per process of the language data, the
 * parser and one speller per language name. Each getter returns the cached object when it has one;
 * otherwise it loads the object and, on failure, fills the error text. No getter here takes a
 * lock, so callers hold the mutex from mutex() around them.
 */
#include "engine_data.h"

#include <cstdlib>

#include "zev/platform/library.h"

namespace zev::intrnplw {

std::string DataDirectory() {
  // An empty ZEV_PLW_DATA counts the same as an unset one.
  if (const char* own = std::getenv("ZEV_PLW_DATA"); own && *own) return own;
  return platform::LibraryDirectory() + "/plainwise";
}

EngineData& EngineData::Shared() {
  static EngineData data;
  return data;
}

const Language* EngineData::GetLanguage(std::string* error) {
  // A failed load leaves language_ null, so the next call tries again.
  if (language_) return language_.get();
  std::string path = DataDirectory() + "/plainwise.lex";
  std::optional<Lexicon> lexicon = Lexicon::Load(path, error);
  if (!lexicon) return nullptr;
  auto language = std::make_unique<Language>();
  if (!BuildLanguage(*lexicon, language.get(), error)) {
    *error = path + ": " + *error;
    return nullptr;
  }
  language_ = std::move(language);
  return language_.get();
}

Parser* EngineData::GetParser(std::string* error) {
  // While parser_ stays null, every call tries to build it again.
  if (!parser_) parser_ = MakeLinkGrammarParser(error);
  return parser_.get();
}

Speller* EngineData::GetSpeller(const std::string& language, std::string* error) {
  // operator[] inserts an empty slot on first use; a slot left empty by a failed load is retried
  // on the next call.
  auto& slot = spellers_[language];
  if (slot) return slot.get();
  std::string affix, dictionary;
  if (!FindHunspellDictionary(language, &affix, &dictionary)) {
    *error = "no Hunspell dictionary \"" + language + "\" on this system";
    return nullptr;
  }
  slot = MakeHunspellSpeller(affix, dictionary, error);
  return slot.get();
}

}  // namespace zev::intrnplw
