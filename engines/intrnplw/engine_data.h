// What the engine loads once per process and keeps: the compiled word lists,
// the Link Grammar dictionary and the Hunspell dictionaries. Loading the
// parser's dictionary takes half a second; a sentence check must not pay it
// every time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "language.h"
#include "parser.h"
#include "speller.h"

namespace zev::intrnplw {

// Where the shipped data lie: $ZEV_PLW_DATA, else "plainwise" beside the
// libraries.
std::string DataDirectory();

class EngineData {
 public:
  // The process's data; the lock serialises the engine's calls.
  static EngineData& Shared();
  std::mutex& mutex() { return mutex_; }

  // Each returns null with the reason when its data cannot be loaded.
  const Language* GetLanguage(std::string* error);
  Parser* GetParser(std::string* error);
  Speller* GetSpeller(const std::string& language, std::string* error);

 private:
  std::mutex mutex_;
  std::unique_ptr<Language> language_;
  std::unique_ptr<Parser> parser_;
  std::map<std::string, std::unique_ptr<Speller>> spellers_;
};

}  // namespace zev::intrnplw
