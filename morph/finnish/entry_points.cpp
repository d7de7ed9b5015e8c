// zevsuomi's entry points: the host's morphology calls served by the Finnish
// module. Each hands its work to FinnishModule and its answer to the host in
// a block of the host's allocator; nothing is thrown across them.
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "added_words.h"
#include "finnish_module.h"
#include "zev/exits/entry_guard.h"
#include "zev/morph/entry_points.h"
#include "zev/zevdll.h"

namespace {

using zev::suomi::FinnishModule;

// Where the suite's own dictionaries lie, beside its libraries.
constexpr const char* kShippedDictionaries = "/dict";
// Only these lists can be built; list kind 5 is chained blocks.
constexpr std::uint16_t kAddedWordsDictionary = 2;
constexpr std::uint16_t kChainedList = ZEV_TERMLIST_CHAINED;

template <typename Body>
std::uint16_t Guard(Body&& body) noexcept {
  return zev::exits::GuardEntry<std::uint16_t>(MORPH_NO_MEMORY, std::forward<Body>(body));
}

// The handles INIT gave and TERMINATE has not taken back, so that a call with
// any other handle is refused instead of reaching freed memory.
class LiveModules {
 public:
  MORPHHANDLE Add(std::unique_ptr<FinnishModule> module) {
    std::lock_guard<std::mutex> lock(mutex_);
    live_.insert(module.get());
    return module.release();
  }
  FinnishModule* Find(MORPHHANDLE handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    return live_.count(handle) != 0 ? static_cast<FinnishModule*>(handle) : nullptr;
  }
  std::unique_ptr<FinnishModule> Take(MORPHHANDLE handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (live_.erase(handle) == 0) return nullptr;
    return std::unique_ptr<FinnishModule>(static_cast<FinnishModule*>(handle));
  }

 private:
  std::mutex mutex_;
  std::set<MORPHHANDLE> live_;
};

LiveModules& Modules() {
  static LiveModules modules;
  return modules;
}

// A directory of the host (UtlMakeZEVPath on the primary drive), or empty.
std::string HostDirectory(std::uint16_t kind) {
  char path[ZEV_MAX_PATH] = {};
  return UtlMakeZEVPath(path, 0, kind, "") == nullptr ? std::string() : std::string(path);
}

// Puts `bytes` into the caller's list, made (or, when the caller passes one
// back, resized) to the fixed size of its kind through the host's allocator.
std::uint16_t HandOut(const void* bytes, std::size_t size, std::uint32_t count,
                      std::size_t allocation, std::uint32_t* countOut, void** list) {
  if (size > allocation) return MORPH_ENGINE_ERROR;
  if (UtlAlloc(list, 0, static_cast<std::uint32_t>(allocation), ZEV_NOMSG) == 0)
    return MORPH_NO_MEMORY;
  std::memcpy(*list, bytes, size);
  *countOut = count;
  return MORPH_OK;
}

using WordsOf = std::uint16_t (FinnishModule::*)(std::string_view, std::vector<std::string>&);

// LEMMA and SPELLAID: the words as zero-terminated strings ended by an empty
// one; the length counts up to the last word's zero.
std::uint16_t WordList(MORPHHANDLE handle, const char* word, std::uint32_t* length, void** list,
                       WordsOf words) {
  return Guard([&]() -> std::uint16_t {
    FinnishModule* module = Modules().Find(handle);
    if (module == nullptr || length == nullptr || list == nullptr) return MORPH_DICTIONARY_NOT_OPEN;
    *length = 0;
    if (word == nullptr || *word == '\0') return MORPH_WORD_NOT_FOUND;
    std::vector<std::string> found;
    std::uint16_t code = (module->*words)(word, found);
    if (code != MORPH_OK) return code;
    zev::suomi::TermList terms = zev::suomi::MakeTermList(found);
    return HandOut(terms.bytes.data(), terms.bytes.size(), terms.length,
                   zev::suomi::kLemmaBufferSize, length, list);
  });
}

}  // namespace

ZEV_MORPH_EXPORT std::uint16_t INIT(MORPHHANDLE* handle, const char*, std::uint16_t,
                                    std::uint16_t) {
  return Guard([&]() -> std::uint16_t {
    if (handle == nullptr) return MORPH_DICTIONARY_NOT_OPEN;
    *handle = nullptr;
    auto module = std::make_unique<FinnishModule>();
    std::string shipped = HostDirectory(ZEV_PATH_PROGRAM);
    if (!shipped.empty()) shipped += kShippedDictionaries;
    std::uint16_t code = module->Init(HostDirectory(ZEV_PATH_DICTIONARY), shipped);
    // The handle is the caller's even when the dictionary cannot be read.
    *handle = Modules().Add(std::move(module));
    return code;
  });
}

ZEV_MORPH_EXPORT std::uint16_t TERMINATE(MORPHHANDLE handle) {
  return Guard([&]() -> std::uint16_t {
    return Modules().Take(handle) == nullptr ? MORPH_DICTIONARY_NOT_OPEN : MORPH_OK;
  });
}

ZEV_MORPH_EXPORT std::uint16_t TOKENIZE(MORPHHANDLE handle, const char* text, std::uint32_t* count,
                                        void** buffer, std::uint16_t mode) {
  return Guard([&]() -> std::uint16_t {
    FinnishModule* module = Modules().Find(handle);
    if (module == nullptr || text == nullptr || count == nullptr || buffer == nullptr)
      return MORPH_DICTIONARY_NOT_OPEN;
    *count = 0;
    zev::suomi::TokenizeResult r = module->Tokenize(text, mode);
    if (r.code != MORPH_OK) return r.code;
    return HandOut(r.buffer.data(), r.buffer.size(), r.count, zev::suomi::kTokenBufferSize, count,
                   buffer);
  });
}

ZEV_MORPH_EXPORT std::uint16_t VERIFY(MORPHHANDLE handle, const char* word) {
  return Guard([&]() -> std::uint16_t {
    FinnishModule* module = Modules().Find(handle);
    if (module == nullptr) return MORPH_DICTIONARY_NOT_OPEN;
    return word == nullptr ? MORPH_WORD_NOT_FOUND : module->Verify(word);
  });
}

ZEV_MORPH_EXPORT std::uint16_t LEMMA(MORPHHANDLE handle, const char* word, std::uint32_t* length,
                                     void** list, std::uint16_t) {
  return WordList(handle, word, length, list, &FinnishModule::Lemmas);
}

ZEV_MORPH_EXPORT std::uint16_t SPELLAID(MORPHHANDLE handle, const char* word, std::uint32_t* length,
                                        void** list, std::uint16_t) {
  return WordList(handle, word, length, list, &FinnishModule::SpellingProposals);
}

ZEV_MORPH_EXPORT std::uint16_t ACTADD(MORPHHANDLE handle, const char*) {
  return Guard([&]() -> std::uint16_t {
    FinnishModule* module = Modules().Find(handle);
    return module == nullptr ? MORPH_DICTIONARY_NOT_OPEN : module->ReloadAddedWords();
  });
}

ZEV_MORPH_EXPORT std::uint16_t TERMADD(MORPHHANDLE handle, const char* word) {
  return Guard([&]() -> std::uint16_t {
    FinnishModule* module = Modules().Find(handle);
    if (module == nullptr || word == nullptr) return MORPH_DICTIONARY_NOT_OPEN;
    return module->AddWord(word);
  });
}

ZEV_MORPH_EXPORT std::uint16_t LISTDICT(MORPHHANDLE handle, std::uint16_t type, std::uint32_t* size,
                                        void** list, std::uint16_t listKind) {
  return Guard([&]() -> std::uint16_t {
    FinnishModule* module = Modules().Find(handle);
    if (module == nullptr || size == nullptr || list == nullptr) return MORPH_DICTIONARY_NOT_OPEN;
    if (type != kAddedWordsDictionary || listKind < ZEV_TERMLIST_TERMS || listKind > kChainedList)
      return MORPH_NOT_SUPPORTED;
    // The blocks of a chain the caller passes back cannot be told apart.
    if (listKind == kChainedList && *list != nullptr) return MORPH_NOT_SUPPORTED;
    std::uint32_t used = 0;
    for (const std::string& word : module->AddedWordList()) {
      if (word.size() > 0xFFFF) return MORPH_ENGINE_ERROR;
      std::uint16_t code = MorphAddTermToList(
          list, size, &used, word.data(), static_cast<std::uint16_t>(word.size()), 0, 0, listKind);
      if (code != ZEV_NO_ERROR) return MORPH_NO_MEMORY;
    }
    return MorphAddTermToList(list, size, &used, nullptr, 0, 0, 0, listKind) == ZEV_NO_ERROR
               ? MORPH_OK
               : MORPH_NO_MEMORY;
  });
}

ZEV_MORPH_EXPORT std::uint16_t BUILDDICT(MORPHHANDLE handle, std::uint16_t type, std::uint32_t,
                                         const void* wordLists, std::uint16_t listKind) {
  return Guard([&]() -> std::uint16_t {
    FinnishModule* module = Modules().Find(handle);
    if (module == nullptr) return MORPH_DICTIONARY_NOT_OPEN;
    if (type != kAddedWordsDictionary) return MORPH_NOT_SUPPORTED;
    // No list is no reason to throw the user's words away.
    if (wordLists == nullptr) return MORPH_DICTIONARY_NOT_OPEN;
    return module->ReplaceAddedWords(
        zev::suomi::ParseTermList(static_cast<const char*>(wordLists), listKind));
  });
}

ZEV_MORPH_EXPORT std::uint16_t GETPOS(MORPHHANDLE, const char*, std::uint32_t*) {
  return MORPH_NOT_SUPPORTED;
}

ZEV_MORPH_EXPORT std::uint16_t COMPISOL(MORPHHANDLE, const char*, std::uint32_t*, void**,
                                        std::uint16_t) {
  return MORPH_NOT_SUPPORTED;
}

ZEV_MORPH_EXPORT std::uint16_t ABBREVADD(MORPHHANDLE, const char*) {
  return MORPH_NOT_SUPPORTED;
}

// The shapes the host looks the entry points up with.
static_assert(std::is_same_v<decltype(&INIT), MORPH_INIT>);
static_assert(std::is_same_v<decltype(&TERMINATE), MORPH_TERMINATE>);
static_assert(std::is_same_v<decltype(&TOKENIZE), MORPH_TOKENIZE>);
static_assert(std::is_same_v<decltype(&VERIFY), MORPH_VERIFY>);
static_assert(std::is_same_v<decltype(&LEMMA), MORPH_WORDLIST>);
static_assert(std::is_same_v<decltype(&SPELLAID), MORPH_WORDLIST>);
static_assert(std::is_same_v<decltype(&COMPISOL), MORPH_WORDLIST>);
static_assert(std::is_same_v<decltype(&GETPOS), MORPH_GETPOS>);
static_assert(std::is_same_v<decltype(&TERMADD), MORPH_ADDWORD>);
static_assert(std::is_same_v<decltype(&ABBREVADD), MORPH_ADDWORD>);
static_assert(std::is_same_v<decltype(&ACTADD), MORPH_ACTADD>);
static_assert(std::is_same_v<decltype(&LISTDICT), MORPH_LISTDICT>);
static_assert(std::is_same_v<decltype(&BUILDDICT), MORPH_BUILDDICT>);
