/*
 * Loads zevdll and zevmopoe by name, resolves the module's four entry points and starts it on a
 * dictionary in code page 850; the handle INIT returns is what ok() reports. OpenSpellerPair
 * builds this session and a Hunspell on the same en_US files, or returns nothing with the reason
 * printed. Proposals takes words already in 850, which callers get from To850, and turns
 * SPELLAID's list back into UTF-8 with From850. The list buffer stays in list_ and listSize_
 * between calls and is released only in the destructor, after TERMINATE.
 */
#include "module_session.h"

#include <hunspell.hxx>

#include <cstdio>
#include <cstdlib>

#include "word_sample.h"
#include "zev/platform/code_page.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/temp_file.h"

namespace zev::bench {
namespace {

using UtlAllocFn = std::int32_t (*)(void**, std::uint32_t, std::uint32_t, std::uint16_t);

// Looked up on every call, so each character To850 and From850 convert goes through this lookup.
const platform::CodePageTable& Table850() {
  return *platform::CodePageTable::ForCodePage(850);
}

}  // namespace

std::optional<SpellerPair> OpenSpellerPair() {
  if (!platform::FileExists(kEnglishDic)) {
    std::printf("hunspell-en-us is not installed (%s)\n", kEnglishDic);
    return std::nullopt;
  }
  // The module starts first, so Hunspell loads its dictionary only when the module has started.
  SpellerPair pair{std::make_unique<ModuleSession>("en_US"), nullptr};
  if (!pair.module->ok()) {
    std::printf("zevmopoe does not start: %s\n", pair.module->error().c_str());
    return std::nullopt;
  }
  pair.hunspell = std::make_unique<Hunspell>(kEnglishAff, kEnglishDic);
  return pair;
}

ModuleSession::ModuleSession(const char* dictionary) {
  // A root of its own, so that nothing of the user's host takes part.
  static const std::string root = [] {
    std::string dir = platform::TempDirectory() + "/zev-speller-bench-XXXXXX";
    // mkdtemp writes the created name over the XXXXXX in dir. On failure root is empty, and
    // ZEV_ROOT is then set to an empty string.
    return mkdtemp(dir.data()) != nullptr ? dir : std::string();
  }();
  // Set, with the code page, before either library is loaded and before INIT runs.
  setenv("ZEV_ROOT", root.c_str(), 1);
  platform::SetOemCodePage(850);
  zevdll_ = platform::Library::Load("zevdll", &error_);
  module_ = platform::Library::Load("zevmopoe", &error_);
  // handle_ is still null here, so ok() reports false.
  if (!zevdll_ || !module_) return;
  auto init = module_.Entry<MORPH_INIT>("INIT");
  verify_ = module_.Entry<MORPH_VERIFY>("VERIFY");
  spellaid_ = module_.Entry<MORPH_WORDLIST>("SPELLAID");
  terminate_ = module_.Entry<MORPH_TERMINATE>("TERMINATE");
  if (init == nullptr || verify_ == nullptr || spellaid_ == nullptr || terminate_ == nullptr) {
    error_ = "zevmopoe lacks an entry point";
    return;
  }
  std::uint16_t code = init(&handle_, dictionary, 850, 0);
  if (code != MORPH_OK) {
    error_ = "INIT answered " + std::to_string(code);
    // Cleared so that ok() is false and the destructor does not call TERMINATE.
    handle_ = nullptr;
  }
}

ModuleSession::~ModuleSession() {
  // When handle_ is set, INIT has run, and it runs only once all four entry points resolved, so
  // terminate_ is not null.
  if (handle_ != nullptr) terminate_(handle_);
  if (list_ != nullptr) zevdll_.Entry<UtlAllocFn>("UtlAlloc")(&list_, listSize_, 0, 0xFFFF);
}

bool ModuleSession::Proposals(const std::string& word850, std::vector<std::string>& proposals) {
  proposals.clear();
  // list_ and listSize_ are passed by address and stay in the session, so each call sees the
  // buffer and size the previous call left.
  std::uint16_t code = spellaid_(handle_, word850.c_str(), &listSize_, &list_, 1);
  // A word with no proposals still succeeds, with the vector left empty.
  if (code == MORPH_WORD_NOT_FOUND) return true;
  if (code != MORPH_OK) return false;
  // A list of type 1: zero-terminated terms, ended by an empty one.
  for (const char* term = static_cast<const char*>(list_); *term != '\0';
       term += std::string_view(term).size() + 1)
    proposals.push_back(From850(term));
  return true;
}

bool ModuleSession::To850(const std::string& utf8, std::string& out) {
  out.clear();
  std::size_t pos = 0;
  // NextUtf8 advances pos. A bad sequence, or a character with no byte in 850, ends the call with
  // false and leaves out holding the bytes made so far.
  while (pos < utf8.size()) {
    auto c = platform::NextUtf8(utf8, pos);
    auto byte = c ? Table850().FromUnicode(*c) : std::nullopt;
    if (!byte) return false;
    out.push_back(static_cast<char>(*byte));
  }
  return true;
}

std::string ModuleSession::From850(const std::string& bytes) {
  std::string out;
  for (char b : bytes)
    platform::AppendUtf8(Table850().ToUnicode(static_cast<unsigned char>(b)), out);
  return out;
}

}  // namespace zev::bench
