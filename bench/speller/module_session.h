// zevmopoe loaded by name as the host's linguistic services load it, with
// the English dictionary open, for the speller benchmarks.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zev/morph/entry_points.h"
#include "zev/platform/code_page_table.h"
#include "zev/platform/library.h"

class Hunspell;

namespace zev::bench {

class ModuleSession;

// What both speller programs start from: the module started on en_US, and
// Hunspell on the same dictionary files.
struct SpellerPair {
  std::unique_ptr<ModuleSession> module;
  std::unique_ptr<Hunspell> hunspell;
};
// Nothing, with the reason printed, when the dictionary is not installed or
// the module does not start.
std::optional<SpellerPair> OpenSpellerPair();

class ModuleSession {
 public:
  // Starts the module on `dictionary` in code page 850; check ok().
  explicit ModuleSession(const char* dictionary);
  ~ModuleSession();
  ModuleSession(const ModuleSession&) = delete;
  ModuleSession& operator=(const ModuleSession&) = delete;

  bool ok() const { return handle_ != nullptr; }
  const std::string& error() const { return error_; }
  MORPHHANDLE handle() const { return handle_; }
  MORPH_VERIFY verify() const { return verify_; }

  // SPELLAID's proposals in UTF-8 (empty on 7008); false on another code.
  bool Proposals(const std::string& word850, std::vector<std::string>& proposals);

  // Between UTF-8 and the module's code page; false when 850 lacks a character.
  static bool To850(const std::string& utf8, std::string& out);
  static std::string From850(const std::string& bytes);

 private:
  platform::Library zevdll_;
  platform::Library module_;
  MORPH_VERIFY verify_ = nullptr;
  MORPH_WORDLIST spellaid_ = nullptr;
  MORPH_TERMINATE terminate_ = nullptr;
  MORPHHANDLE handle_ = nullptr;
  void* list_ = nullptr;
  std::uint32_t listSize_ = 0;
  std::string error_;
};

}  // namespace zev::bench
