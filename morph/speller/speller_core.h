// What the entry points of zevmopoe do, up to the host's term lists and
// paths: each function speaks the request protocol with the engine and
// returns the entry point's 16-bit code, with the terms it found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "module_handle.h"

namespace zev::speller {

struct Term {
  std::string text;
  std::uint32_t offset = 0;
  std::uint32_t flags = 0;
};

// INIT once the host's directories are known: `hostDirectory` (path kind 25)
// and `dictionaryDirectory` (kind 4). On failure nothing is left allocated
// and *handle is null.
std::uint16_t Start(ModuleHandle** handle, const char* dictionaryName, std::uint16_t codePage,
                    std::uint16_t value, const std::string& hostDirectory,
                    const std::string& dictionaryDirectory);
std::uint16_t Terminate(ModuleHandle* handle);

std::uint16_t Verify(ModuleHandle& h, const char* word);
std::uint16_t SpellAid(ModuleHandle& h, const char* word, std::vector<Term>& terms);
// The parts of each way to split the word, an empty term after each group.
std::uint16_t CompoundParts(ModuleHandle& h, const char* word, std::vector<Term>& terms);
std::uint16_t PartsOfSpeech(ModuleHandle& h, const char* word, std::uint32_t& bits);
std::uint16_t Lemmas(ModuleHandle& h, const char* word, std::vector<Term>& terms);
std::uint16_t Tokenize(ModuleHandle& h, const char* text, std::uint16_t listType,
                       std::vector<Term>& terms);

std::uint16_t AddTerm(ModuleHandle& h, const char* word);
std::uint16_t AddAbbreviation(ModuleHandle& h, const char* word);
std::uint16_t ActivateUserDictionary(ModuleHandle& h, const char* name);
// Lists the abbreviation dictionary (which 1) or the user dictionary, and
// writes the words, one a line, to `listingPath`.
std::uint16_t ListDictionary(ModuleHandle& h, std::uint16_t which, const std::string& listingPath,
                             std::vector<std::string>& words);
// Reopens a dictionary from its file (no words) or rebuilds it from words.
std::uint16_t BuildDictionary(ModuleHandle& h, std::uint16_t type,
                              const std::vector<std::string>* words);

// The abbreviation dictionary's name: the main name with everything from its
// last "." replaced by ".ABR", or ".ABR" added to a name without one.
std::string AbbreviationNameOf(const std::string& dictionaryName);
// The code page of INIT: the OEM code page, or the argument with a
// double-byte OEM page, or with OEM 737 unless the argument is 869.
std::uint16_t ChooseCodePage(int oemCodePage, std::uint16_t argument);
// INIT's text copy for the engine: line feeds become blanks, and a "-" that
// stands alone before a blank becomes "x".
std::string TokenizerCopy(const char* text);
// The term flags of a token attribute code.
std::uint32_t FlagsOfAttribute(std::uint16_t code);
// The GETPOS bit of an engine part-of-speech code.
std::uint32_t PartOfSpeechBit(std::uint8_t code);

}  // namespace zev::speller
