/*
 * Maps bytes of the host's OEM code page to the analyser's symbols and back: a to z in either case
 * become 1 to 26, Å, Ä and Ö in either case 27 to 29, the apostrophe 30, the digit 0 the null
 * symbol 31 and the blank the end symbol 32. WordToSymbols builds analyser input from the forward
 * map, ByteOfSymbol turns symbols back into small-letter text, and FoldFinnish underlies the
 * case-blind comparison.
 */
#include "alphabet.h"

namespace zev::suomi {

// Capitals and small letters give the same symbol, so case is lost here: 'K' and 'k' both give 11.
std::uint8_t SymbolOfByte(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 'a' + 1);
  if (c >= 'A' && c <= 'Z') return static_cast<std::uint8_t>(c - 'A' + 1);
  switch (c) {
    case kOemSmallARing:
    case kOemCapitalARing:
      return 27;
    case kOemSmallADiaeresis:
    case kOemCapitalADiaeresis:
      return 28;
    case kOemSmallODiaeresis:
    case kOemCapitalODiaeresis:
      return 29;
    case '\'':
      return kApostropheSymbol;
    case '0':
      return kNullSymbol;
    case ' ':
      return kEndSymbol;
    default:
      return 0;
  }
}

// The index is the symbol: 0 the blank, 1 to 26 the small letters, 27 to 29 the small OEM forms.
// Capitals never come back, so SymbolOfByte(0x8E) is 28 and ByteOfSymbol(28) is 0x84; symbol 32
// and above, the end symbol among them, give 0.
unsigned char ByteOfSymbol(std::uint8_t symbol) {
  static constexpr unsigned char kBytes[32] = {' ',
                                               'a',
                                               'b',
                                               'c',
                                               'd',
                                               'e',
                                               'f',
                                               'g',
                                               'h',
                                               'i',
                                               'j',
                                               'k',
                                               'l',
                                               'm',
                                               'n',
                                               'o',
                                               'p',
                                               'q',
                                               'r',
                                               's',
                                               't',
                                               'u',
                                               'v',
                                               'w',
                                               'x',
                                               'y',
                                               'z',
                                               kOemSmallARing,
                                               kOemSmallADiaeresis,
                                               kOemSmallODiaeresis,
                                               '\'',
                                               '0'};
  return symbol < 32 ? kBytes[symbol] : 0;
}

unsigned char FoldFinnish(unsigned char c) {
  // Adding 32 turns an ASCII capital into its small letter, 'A' (0x41) into 'a' (0x61); only these
  // and the three OEM capitals change.
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  switch (c) {
    case kOemCapitalARing:
      return kOemSmallARing;
    case kOemCapitalADiaeresis:
      return kOemSmallADiaeresis;
    case kOemCapitalODiaeresis:
      return kOemSmallODiaeresis;
    default:
      return c;
  }
}

bool EqualsFinnishNoCase(std::string_view a, std::string_view b) {
  // Folding never changes the byte count, so words of different lengths can never match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldFinnish(static_cast<unsigned char>(a[i])) !=
        FoldFinnish(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool WordToSymbols(std::string_view word, std::basic_string<std::uint8_t>& symbols) {
  symbols.clear();
  // The limit counts bytes before the end symbol is added, so the longest accepted word has 255
  // bytes and gives 256 symbols, the most Analyse accepts.
  if (word.empty() || word.size() >= kMaxWordSymbols) return false;
  for (char ch : word) {
    std::uint8_t s = SymbolOfByte(static_cast<unsigned char>(ch));
    // A blank maps to the end symbol, so one inside the word is refused rather than ending it
    // early.
    if (s == 0 || s == kEndSymbol) return false;
    symbols.push_back(s);
  }
  symbols.push_back(kEndSymbol);
  return true;
}

}  // namespace zev::suomi
