// The tokeniser: splits OEM text into words one step at a time, by a class
// word per byte, with abbreviations from "suomi.abr" kept whole, and lays the
// steps out in the four output forms of TOKENIZE.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "list_file.h"

namespace zev::suomi {

// Class bits of a byte.
enum CharClass : std::uint16_t {
  kWordChar = 0x0001,
  kCapital = 0x0002,
  kLower = 0x0004,
  kSkipAfterJoin = 0x0008,
  kSentencePunct = 0x0010,
  kJoining = 0x0020,
  kOutsideWord = 0x0040,
  kLineEnd = 0x0080,
  kSpecialInWord = 0x0100,
  kAbbrevAtStart = 0x0200,
  kWordMayFollow = 0x0400,
  kEndsWord = 0x0800,
  kAbbrevHere = 0x1000,
  kMayStartWord = 0x2000,
};

// Flags of a step.
enum TokenFlag : std::uint32_t {
  kFlagOther = 0x01,    // a character that belongs to no word: counts as empty
  kFlagSpecial = 0x02,  // digits or other special characters inside
  kFlagAbbreviation = 0x04,
  kFlagAllCapitals = 0x08,
  kFlagSentenceEnd = 0x10,
  kFlagCapitalised = 0x100,
};

const std::array<std::uint16_t, 256>& CharClasses();
inline std::uint16_t ClassOf(unsigned char c) {
  return CharClasses()[c];
}

// Length of the abbreviation of `abbreviations` that the text starts with,
// 0 when none ("#" in a line stands for a character of class 0x0100).
std::size_t MatchAbbreviation(const ListFile& abbreviations, std::string_view text);

struct TokenStep {
  int result = 0;  // 1 word or sentence end, 0 nothing, 2 end of text
  std::uint32_t flags = 0;
  std::string word;
  std::size_t start = 0;    // of the word, in the text given to the step
  std::size_t advance = 0;  // where the next step begins
};

// One step over the text from `pos` (the text ends at its size or at a zero
// byte).
TokenStep TokenizeStep(std::string_view text, std::size_t pos, const ListFile& abbreviations);

inline constexpr std::uint16_t kCodeDone = 0;
inline constexpr std::uint16_t kCodeNoMemory = 7002;
inline constexpr std::uint16_t kCodeNoDictionary = 7006;
inline constexpr std::uint16_t kCodeUnknownWord = 7008;
inline constexpr std::uint16_t kCodeTooLong = 7013;
inline constexpr std::uint16_t kCodeNotSupported = 7014;

inline constexpr std::size_t kTokenBufferSize = 32000;
inline constexpr std::size_t kMaxWordListBytes = 31744;

struct TokenizeResult {
  std::uint16_t code = kCodeDone;
  std::vector<std::uint8_t> buffer;  // the bytes of the output form
  std::uint32_t count = 0;           // bytes used, end marker included
};

TokenizeResult Tokenize(std::string_view text, int mode, const ListFile& abbreviations);

}  // namespace zev::suomi
