// The speller engine's request protocol, as the engine eflnl26w serves it and
// the morphology module zevmopoe speaks it: the 311-byte request block with
// its byte positions, the word and text descriptors, the function codes, the
// status characters and the imports, one exported name per ordinal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zev::eflnl26w {

// Every request travels in one block of this size; fields sit at fixed byte
// positions, pointers in the machine's own width (8 bytes here).
inline constexpr std::size_t kRequestSize = 311;

namespace pos {
inline constexpr std::size_t kDescriptor = 28;    // pointer: word or text descriptor
inline constexpr std::size_t kInput = 44;         // pointer: dictionary name or path
inline constexpr std::size_t kOutput = 56;        // pointer: output buffer
inline constexpr std::size_t kEntryCount = 72;    // 16-bit out: entries in the output
inline constexpr std::size_t kTokenStart = 76;    // 32-bit: 0 for tokenising
inline constexpr std::size_t kEngineHandle = 80;  // 16-bit: set by the engine at start
inline constexpr std::size_t kFirstToken = 82;    // 16-bit out: first token of a list
inline constexpr std::size_t kOutputSize = 84;    // 32-bit: output buffer size
inline constexpr std::size_t kWithAbbreviations =
    100;                                              // 16-bit: abbreviation dictionary takes part
inline constexpr std::size_t kSaveOption = 102;       // 16-bit
inline constexpr std::size_t kSaveMode = 104;         // 16-bit: 1 user, 3 abbreviation dictionary
inline constexpr std::size_t kReserved108 = 108;      // 16-bit: 0
inline constexpr std::size_t kAddWord = 114;          // 16-bit: 1 when a word is added
inline constexpr std::size_t kDictionaryCount = 116;  // 16-bit: dictionaries taking part (1 or 2)
inline constexpr std::size_t kReserved120 = 120;      // 16-bit: 1
inline constexpr std::size_t kFunction = 122;         // 16-bit: function code
inline constexpr std::size_t kValue = 126;            // 16-bit: the module's value
inline constexpr std::size_t kCodePage = 132;         // 16-bit
inline constexpr std::size_t kStatus = 136;           // 16-bit out: status character
inline constexpr std::size_t kContinue = 138;         // 16-bit: 0 new request, 1 continue a listing
inline constexpr std::size_t kReserved192 = 192;      // byte: 0
inline constexpr std::size_t kOption195 = 195;        // byte options, as each entry point sets them
inline constexpr std::size_t kMoreData = 197;         // byte out: more data follows
inline constexpr std::size_t kOption198 = 198;
inline constexpr std::size_t kAnalysisOptions = 200;  // bytes 200-203: 1 for the analysis request
inline constexpr std::size_t kOption208 = 208;
inline constexpr std::size_t kOption211 = 211;
inline constexpr std::size_t kFirstDictionary = 220;         // byte: dictionary id
inline constexpr std::size_t kSecondDictionary = 221;        // byte: dictionary id
inline constexpr std::size_t kAbbreviationDictionary = 260;  // byte: dictionary id
inline constexpr std::size_t kWordRequest = 282;             // byte: 1 word request, 0 tokenising
}  // namespace pos

// Fields are read and written through these, whatever their alignment.
template <typename T>
T Get(const unsigned char* block, std::size_t position) {
  T value;
  std::memcpy(&value, block + position, sizeof value);
  return value;
}
template <typename T>
void Set(unsigned char* block, std::size_t position, T value) {
  std::memcpy(block + position, &value, sizeof value);
}

enum class Function : std::uint16_t {
  kVerify = 1,
  kProposals = 2,
  kCompoundParts = 8,
  kOpenByName = 9,
  kClose = 10,
  kOpenByPath = 11,
  kAddWord = 13,
  kAnalyse = 17,
  kList = 22,
  kSave = 23,
  kTokenise = 259,
  kStart = 512,
  kEnd = 513,
};

// Status characters: the answer of every request and of every other import.
namespace status {
inline constexpr char kDone = 'I';
inline constexpr char kNotFound = '%';       // word not known
inline constexpr char kTooLong = '>';        // word longer than the engine takes
inline constexpr char kBadCharacters = 'W';  // word the dictionary cannot hold
inline constexpr char kNotCompound = 'h';    // known word that is no compound
inline constexpr char kNoMemory = '/';
inline constexpr char kOutputFull = '<';  // the answer does not fit the output buffer
inline constexpr char kNeedsTable = 'm';  // code page the engine needs a table for
inline constexpr char kNoFile = '1';      // dictionary file not found
inline constexpr char kMoreData = 'L';
inline constexpr char kEndOfTokens = '-';
inline constexpr char kDictionaryFull = 'd';
inline constexpr char kReorganise = '\n';  // dictionary to be written out anew
// This engine's own: a request it cannot carry out (bad handle, id or
// argument, unreadable or damaged file, failed write). Not one of the
// characters callers test for, so it falls to their "other" case.
inline constexpr char kEngineError = 'E';
}  // namespace status

// The word descriptor of word requests.
struct WordDescriptor {
  const char* word;
  void* workArea;  // null, or a 32-byte work area (adding abbreviations)
  std::uint16_t length;
  std::uint16_t status;   // out: 'I' when the word was accepted
  std::uint8_t flags[4];  // out: [0] 1 main, 2 second dictionary accepted it
};
static_assert(sizeof(WordDescriptor) == 24);

// The text descriptor of tokenising.
struct TextDescriptor {
  const char* text;
  std::uint32_t length;
};

// Answers in the output buffer, beyond the counts in the block:
// - verify: nothing (the word descriptor's status says it);
// - proposals: a length-prefixed copy of the word, then per group a 4-byte
//   header (byte 0: 1 main dictionary, 2 second dictionary), a count byte
//   and that many length-prefixed proposals;
// - compound parts: a 16-bit group count; per group 2 bytes (its number), a
//   count byte and per part 3 bytes (byte 0: part number, bytes 1-2 the
//   part's 16-bit offset in the word) and the length-prefixed part;
// - analysis: a length-prefixed copy of the word, a count byte and per
//   analysis a header of kAnalysisHeaderSize bytes, the length-prefixed base
//   forms and a count byte of 4-byte items (none);
// - listing: length-prefixed words;
// - open: the dictionary id in the first byte.
inline constexpr std::size_t kAnalysisHeaderSize = 16;
namespace analysis {
inline constexpr std::size_t kPartOfSpeech = 7;    // code 0-7, 255 when unknown
inline constexpr std::size_t kStringCount = 10;    // strings that follow the header
inline constexpr std::size_t kBaseFormCount = 12;  // base forms among them (all of them)
}  // namespace analysis

// Parts of speech of the analysis answer.
enum class PartOfSpeech : std::uint8_t {
  kNoun = 0,
  kVerb = 1,
  kAdjective = 2,
  kAdverb = 3,
  kPronoun = 4,
  kPreposition = 5,
  kConjunction = 6,
  kInterjection = 7,
  kUnknown = 255,
};

// Attribute codes of tokens.
namespace attribute {
inline constexpr std::uint16_t kAbbreviation = 8193;
inline constexpr std::uint16_t kAllCapitals = 12290;
inline constexpr std::uint16_t kPunctuation = 12295;
inline constexpr std::uint16_t kNumber = 12301;
inline constexpr std::uint16_t kFormattedNumber = 12302;
inline constexpr std::uint16_t kOrdinal = 12303;
inline constexpr std::uint16_t kDate = 12310;
inline constexpr std::uint16_t kTime = 12311;
inline constexpr std::uint16_t kPercent = 12312;
inline constexpr std::uint16_t kAddress = 12315;  // web address or e-mail address
inline constexpr std::uint16_t kSymbol = 12322;
inline constexpr std::uint16_t kWordWithDigits = 16445;
}  // namespace attribute

// Token types (bits) and classes.
namespace token_type {
inline constexpr std::uint16_t kLetters = 0x01;
inline constexpr std::uint16_t kDigits = 0x02;
inline constexpr std::uint16_t kNormalised = 0x04;  // its text differs from the source
}  // namespace token_type
enum class TokenClass : std::uint16_t {
  kWord = 0,
  kNumber = 1,
  kPunctuation = 2,
  kSentenceEnd = 3,
  kSymbol = 4,
};

}  // namespace zev::eflnl26w

// The engine's imports, one exported name per ordinal ("EFLNL26W_1" is
// ordinal 1). Each returns a status character.
extern "C" {
typedef int (*EflRequestFn)(unsigned char* request);  // 1
typedef int (*EflFirstAttributeFn)(std::uint16_t engine, std::uint16_t token, int zero,
                                   std::uint16_t* attribute);  // 6
typedef int (*EflNextAttributeFn)(std::uint16_t engine, std::uint16_t attribute, int zero,
                                  std::uint16_t* next);  // 7
typedef int (*EflNextTokenFn)(std::uint16_t engine, std::uint16_t token,
                              std::uint16_t* next);  // 8
typedef int (*EflAttributeCodeFn)(std::uint16_t engine, std::uint16_t attribute,
                                  std::uint16_t* code, char* buffer);  // 12
typedef int (*EflTokenCopyFn)(std::uint16_t engine, std::uint16_t token, char* buffer,
                              std::uint32_t size, int one);  // 13
typedef int (*EflTokenTextFn)(std::uint16_t engine, std::uint16_t token,
                              const char** text);  // 14
typedef int (*EflTokenTypeFn)(std::uint16_t engine, std::uint16_t token,
                              std::uint16_t* type);  // 15
typedef int (*EflTokenLengthFn)(std::uint16_t engine, std::uint16_t token, int one,
                                std::uint32_t* length);  // 16
typedef int (*EflTokenClassFn)(std::uint16_t engine, std::uint16_t token,
                               std::uint16_t* tokenClass);                   // 17
typedef int (*EflGetSearchPathFn)(std::uint16_t engine, const char** path);  // 21
typedef int (*EflCodePageTableFn)(std::uint16_t engine, std::uint16_t codePage,
                                  const std::uint16_t* table);              // 22
typedef int (*EflSetSearchPathFn)(std::uint16_t engine, const char* path);  // 25
}

namespace zev::eflnl26w {

// The ordinals the module imports and the name each is exported under.
struct Import {
  int ordinal;
  const char* name;
};
inline constexpr Import kImports[] = {
    {1, "EFLNL26W_1"},   {6, "EFLNL26W_6"},   {7, "EFLNL26W_7"},   {8, "EFLNL26W_8"},
    {12, "EFLNL26W_12"}, {13, "EFLNL26W_13"}, {14, "EFLNL26W_14"}, {15, "EFLNL26W_15"},
    {16, "EFLNL26W_16"}, {17, "EFLNL26W_17"}, {21, "EFLNL26W_21"}, {22, "EFLNL26W_22"},
    {25, "EFLNL26W_25"},
};
inline constexpr int kHighestOrdinal = 25;
// Import 22's table: the UCS-2 value of each byte of the code page.
inline constexpr std::size_t kCodePageTableSize = 512;

}  // namespace zev::eflnl26w
