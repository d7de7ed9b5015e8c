// zevmopoe loaded by name as the host's linguistic services load it, with
// the English dictionary open, for the speller benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zev/morph/entry_points.h"
#include "zev/platform/code_page_table.h"
#include "zev/platform/library.h"

namespace zev::bench {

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
