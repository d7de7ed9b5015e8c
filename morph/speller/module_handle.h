// The module handle of zevmopoe: one block of 8448 bytes, zero-filled when
// INIT allocates it, with the fields in their fixed order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zev/eflnl26w/request_block.h"

namespace zev::speller {

struct EngineImports;

inline constexpr std::size_t kHandleSize = 8448;
inline constexpr std::size_t kNameSize = 1024;
inline constexpr std::size_t kPathSize = 4096;
inline constexpr std::uint32_t kOutputSize = 40000;

struct HandleFields {
  char dictionaryName[kNameSize];
  std::int32_t engineFlag;  // 1 once the main dictionary is open
  std::uint16_t value;      // INIT's fourth argument, sent with dictionary requests
  std::uint16_t codePage;   // the code page of every request
  std::uint8_t mainDictionary;
  eflnl26w::WordDescriptor word;
  unsigned char* request;  // the engine request block
  char userDictionaryName[kNameSize];
  std::uint8_t userDictionary;
  std::int32_t userOpen;
  std::int32_t userChanged;
  char path[kPathSize];   // the dictionary directory
  unsigned char* output;  // the answer buffer shared with the engine
  char lowerCase[kNameSize];
  char abbreviationName[kNameSize];
  std::uint8_t abbreviationDictionary;
  std::int32_t abbreviationOpen;
  // Beyond the original fields, in the block's spare room: the engine's
  // imports, bound once by INIT.
  EngineImports* imports;
};

struct ModuleHandle : HandleFields {
  unsigned char spare[kHandleSize - sizeof(HandleFields)];
};
static_assert(sizeof(ModuleHandle) == kHandleSize);

}  // namespace zev::speller
