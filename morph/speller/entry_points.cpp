// zevmopoe's entry points: the morphology calls of the host served by the
// speller engine. Each is a thin adapter over speller_core, turning its terms
// into the host's term lists; nothing is thrown across them.
#include <cstring>

#include "speller_core.h"
#include "zev/exits/entry_guard.h"
#include "zev/host/folder_layout.h"
#include "zev/morph/entry_points.h"
#include "zev/zevdll.h"

namespace {

using namespace zev::speller;
using zev::exits::GuardEntry;

// Directory ids passed to UtlMakeZEVPath for the two directories that INIT hands to Start.
constexpr std::uint16_t kHostDirectory = 25;
constexpr std::uint16_t kDictionaryDirectory = 4;
// The BUILDDICT list kind whose words come in chained blocks; WordsOf reads any other kind as one
// flat list.
constexpr std::uint16_t kChainedList = 5;

ModuleHandle* Handle(MORPHHANDLE handle) {
  return static_cast<ModuleHandle*>(handle);
}

template <typename Body>
std::uint16_t Guard(Body&& body) noexcept {
  // Every entry point runs its body through this, with MORPH_NO_MEMORY as the code given to
  // GuardEntry.
  return GuardEntry<std::uint16_t>(MORPH_NO_MEMORY, std::forward<Body>(body));
}

// Puts the terms and the empty term that ends them into the host's list.
std::uint16_t ToList(const std::vector<Term>& terms, std::uint32_t* size, void** list,
                     std::uint16_t type) {
  // A null list starts from a size of zero. `used` starts at zero on every call and is passed to
  // each MorphAddTermToList call in turn.
  if (*list == nullptr) *size = 0;
  std::uint32_t used = 0;
  auto add = [&](const char* text, std::size_t length, std::uint32_t offset, std::uint32_t flags) {
    // The host list holds 16-bit lengths and offsets, so a larger term is refused. It surfaces at
    // the end as MORPH_ENGINE_ERROR.
    if (length > 0xFFFF || offset > 0xFFFF) return std::uint16_t{ZEV_ERROR_INVALID_PARAMETER};
    return MorphAddTermToList(list, size, &used, text, static_cast<std::uint16_t>(length),
                              static_cast<std::uint16_t>(offset), flags, type);
  };
  std::uint16_t code = ZEV_NO_ERROR;
  for (const Term& term : terms) {
    code = add(term.text.data(), term.text.size(), term.offset, term.flags);
    if (code != ZEV_NO_ERROR) break;
  }
  // The empty terminating term is added only when every term went in.
  if (code == ZEV_NO_ERROR) code = add(nullptr, 0, 0, 0);
  if (code == ZEV_NO_ERROR) return MORPH_OK;
  return code == ZEV_ERROR_NOT_ENOUGH_MEMORY ? MORPH_NO_MEMORY : MORPH_ENGINE_ERROR;
}

// The words of BUILDDICT's lists: zero-terminated strings ended by an empty
// one; with list kind 5 chained blocks, each led by the next block's address.
std::vector<std::string> WordsOf(const void* lists, std::uint16_t listKind) {
  std::vector<std::string> words;
  auto read = [&](const char* p) {
    // Each string is skipped together with its terminator, and an empty string stops the loop. For
    // example, "ab\0cd\0\0" gives "ab" and "cd".
    for (; *p != '\0'; p += std::strlen(p) + 1) words.emplace_back(p);
  };
  if (listKind != kChainedList) {
    read(static_cast<const char*>(lists));
    return words;
  }
  // A null next-block address ends the chain.
  for (const char* block = static_cast<const char*>(lists); block != nullptr;) {
    // The words of a block start after the address of the next block.
    read(block + sizeof(void*));
    // The next address is copied out byte by byte, so a block that is not aligned for a pointer is
    // still read correctly.
    std::memcpy(&block, block, sizeof block);
  }
  return words;
}

using WordTerms = std::uint16_t (*)(ModuleHandle&, const char*, std::vector<Term>&);

// Shared body of SPELLAID, LEMMA and COMPISOL. A null word is "not found", while a missing handle,
// size or list is an engine error. When `find` fails, its code is returned and the host's list is
// left untouched.
std::uint16_t WordList(MORPHHANDLE handle, const char* word, std::uint32_t* size, void** list,
                       std::uint16_t type, WordTerms find) {
  return Guard([&]() -> std::uint16_t {
    if (handle == nullptr || size == nullptr || list == nullptr) return MORPH_ENGINE_ERROR;
    if (word == nullptr) return MORPH_WORD_NOT_FOUND;
    std::vector<Term> terms;
    std::uint16_t code = find(*Handle(handle), word, terms);
    return code == MORPH_OK ? ToList(terms, size, list, type) : code;
  });
}

}  // namespace

ZEV_MORPH_EXPORT std::uint16_t INIT(MORPHHANDLE* handle, const char* dictionary,
                                    std::uint16_t codePage, std::uint16_t value) {
  return Guard([&]() -> std::uint16_t {
    if (handle == nullptr) return MORPH_ENGINE_ERROR;
    *handle = nullptr;
    char hostDirectory[ZEV_MAX_PATH] = {};
    char dictionaryDirectory[ZEV_MAX_PATH] = {};
    if (UtlMakeZEVPath(hostDirectory, 0, kHostDirectory, "") == nullptr ||
        UtlMakeZEVPath(dictionaryDirectory, 0, kDictionaryDirectory, "") == nullptr)
      return MORPH_ENGINE_NOT_STARTED;
    ModuleHandle* started = nullptr;
    std::uint16_t code =
        Start(&started, dictionary, codePage, value, hostDirectory, dictionaryDirectory);
    *handle = started;
    return code;
  });
}

ZEV_MORPH_EXPORT std::uint16_t TERMINATE(MORPHHANDLE handle) {
  // Terminate frees the handle even when closing a dictionary fails, so the host must not use the
  // handle afterwards.
  return Guard([&] { return Terminate(Handle(handle)); });
}

ZEV_MORPH_EXPORT std::uint16_t TOKENIZE(MORPHHANDLE handle, const char* text, std::uint32_t* size,
                                        void** list, std::uint16_t type) {
  return Guard([&]() -> std::uint16_t {
    if (handle == nullptr || text == nullptr || size == nullptr || list == nullptr)
      return MORPH_ENGINE_ERROR;
    std::vector<Term> terms;
    // `type` also tells Tokenize whether terms carry offsets and whether sentence ends get their
    // own terms.
    std::uint16_t code = Tokenize(*Handle(handle), text, type, terms);
    return code == MORPH_OK ? ToList(terms, size, list, type) : code;
  });
}

ZEV_MORPH_EXPORT std::uint16_t VERIFY(MORPHHANDLE handle, const char* word) {
  return Guard([&]() -> std::uint16_t {
    if (handle == nullptr) return MORPH_ENGINE_ERROR;
    return word == nullptr ? MORPH_WORD_NOT_FOUND : Verify(*Handle(handle), word);
  });
}

ZEV_MORPH_EXPORT std::uint16_t SPELLAID(MORPHHANDLE handle, const char* word, std::uint32_t* size,
                                        void** list, std::uint16_t type) {
  return WordList(handle, word, size, list, type, SpellAid);
}

ZEV_MORPH_EXPORT std::uint16_t LEMMA(MORPHHANDLE handle, const char* word, std::uint32_t* size,
                                     void** list, std::uint16_t type) {
  return WordList(handle, word, size, list, type, Lemmas);
}

ZEV_MORPH_EXPORT std::uint16_t COMPISOL(MORPHHANDLE handle, const char* word, std::uint32_t* size,
                                        void** list, std::uint16_t type) {
  return WordList(handle, word, size, list, type, CompoundParts);
}

ZEV_MORPH_EXPORT std::uint16_t GETPOS(MORPHHANDLE handle, const char* word,
                                      std::uint32_t* partsOfSpeech) {
  return Guard([&]() -> std::uint16_t {
    if (handle == nullptr || partsOfSpeech == nullptr) return MORPH_ENGINE_ERROR;
    *partsOfSpeech = 0;
    if (word == nullptr) return MORPH_WORD_NOT_FOUND;
    return PartsOfSpeech(*Handle(handle), word, *partsOfSpeech);
  });
}

ZEV_MORPH_EXPORT std::uint16_t TERMADD(MORPHHANDLE handle, const char* word) {
  return Guard([&]() -> std::uint16_t {
    if (handle == nullptr) return MORPH_ENGINE_ERROR;
    return word == nullptr ? MORPH_WORD_NOT_ADDED : AddTerm(*Handle(handle), word);
  });
}

ZEV_MORPH_EXPORT std::uint16_t ABBREVADD(MORPHHANDLE handle, const char* word) {
  return Guard([&]() -> std::uint16_t {
    if (handle == nullptr) return MORPH_ENGINE_ERROR;
    return word == nullptr ? MORPH_WORD_NOT_ADDED : AddAbbreviation(*Handle(handle), word);
  });
}

ZEV_MORPH_EXPORT std::uint16_t ACTADD(MORPHHANDLE handle, const char* userDictionary) {
  return Guard([&]() -> std::uint16_t {
    if (handle == nullptr) return MORPH_ENGINE_ERROR;
    // A null name is passed on as it is; ActivateUserDictionary rejects it as an empty name.
    return ActivateUserDictionary(*Handle(handle), userDictionary);
  });
}

ZEV_MORPH_EXPORT std::uint16_t LISTDICT(MORPHHANDLE handle, std::uint16_t which,
                                        std::uint32_t* size, void** list, std::uint16_t type) {
  return Guard([&]() -> std::uint16_t {
    if (handle == nullptr || size == nullptr || list == nullptr) return MORPH_ENGINE_ERROR;
    // "c:\DICTLST.TXT": the root of the primary drive.
    std::string listing = zev::host::SystemRoot() + "/DICTLST.TXT";
    std::vector<std::string> words;
    // ListDictionary both fills `words` and writes the listing file before the host's list is
    // built.
    std::uint16_t code = ListDictionary(*Handle(handle), which, listing, words);
    if (code != MORPH_OK) return code;
    std::vector<Term> terms;
    for (std::string& word : words) terms.push_back(Term{std::move(word)});
    return ToList(terms, size, list, type);
  });
}

ZEV_MORPH_EXPORT std::uint16_t BUILDDICT(MORPHHANDLE handle, std::uint16_t type, std::uint32_t,
                                         const void* wordLists, std::uint16_t listKind) {
  return Guard([&]() -> std::uint16_t {
    if (handle == nullptr) return MORPH_ENGINE_ERROR;
    // Without word lists, BuildDictionary only closes and reopens the dictionary, and only for
    // type 1 or 2. The unnamed size argument is never read.
    if (wordLists == nullptr) return BuildDictionary(*Handle(handle), type, nullptr);
    std::vector<std::string> words = WordsOf(wordLists, listKind);
    return BuildDictionary(*Handle(handle), type, &words);
  });
}
