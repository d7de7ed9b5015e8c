// The analyser's alphabet: OEM bytes to symbols and back. Å, Ä and Ö are
// 0x8F, 0x8E and 0x99 in the host's OEM code page, their small forms 0x86,
// 0x84 and 0x94.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zev::suomi {

inline constexpr std::uint8_t kBlankSymbol = 0;
inline constexpr std::uint8_t kApostropheSymbol = 30;
inline constexpr std::uint8_t kNullSymbol = 31;
inline constexpr std::uint8_t kEndSymbol = 32;
inline constexpr std::uint8_t kWeightMarker = 58;
inline constexpr std::uint8_t kEmptyMove = 74;
inline constexpr std::uint8_t kEndOfWordClass = 187;
inline constexpr int kSurfaceSymbols = 33;
inline constexpr int kLexicalSymbols = 128;
inline constexpr int kClassSlots = 188;

inline constexpr unsigned char kOemSmallARing = 0x86, kOemSmallADiaeresis = 0x84,
                               kOemSmallODiaeresis = 0x94, kOemCapitalARing = 0x8F,
                               kOemCapitalADiaeresis = 0x8E, kOemCapitalODiaeresis = 0x99;

// Symbol of an OEM byte, 0 for a byte outside the alphabet.
std::uint8_t SymbolOfByte(unsigned char c);
// OEM byte (small letters) of a surface symbol 1 to 31; 0 for others.
unsigned char ByteOfSymbol(std::uint8_t symbol);
// Lower case for the letters of the alphabet, other bytes unchanged.
unsigned char FoldFinnish(unsigned char c);
bool EqualsFinnishNoCase(std::string_view a, std::string_view b);

// Words of this many characters or more have no analysis.
inline constexpr std::size_t kMaxWordSymbols = 256;

// The word as symbols ended by the end symbol; false when a byte is outside
// the alphabet or the word is empty or has 256 symbols or more.
bool WordToSymbols(std::string_view word, std::basic_string<std::uint8_t>& symbols);

}  // namespace zev::suomi
