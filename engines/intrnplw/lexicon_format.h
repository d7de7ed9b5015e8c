// Layout of the compiled word lists ("plainwise.lex"), shared by the compiler
// that the build runs and the loader in the engine. The file is written in the
// byte order of the machine that builds it; the byte-order word tells a reader
// on another machine that the numbers are not its own.
#pragma once

#include <cstdint>

namespace zev::intrnplw::lexfmt {

inline constexpr char kMagic[8] = {'Z', 'E', 'V', 'P', 'L', 'W', 'L', 'X'};
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::uint32_t kByteOrder = 0x01020304;

struct Header {
  char magic[8];
  std::uint32_t version;
  std::uint32_t byteOrder;
  std::uint32_t sectionCount;
  std::uint32_t entryCount;
  std::uint32_t stringsSize;  // the string area ends the file
  std::uint32_t fileSize;
};

struct SectionHeader {
  char name[16];  // zero-terminated
  std::uint32_t firstEntry;
  std::uint32_t entryCount;
};

// Offsets into the string area, each naming a zero-terminated string. Entries
// of a section are sorted by key bytes.
struct Entry {
  std::uint32_t key;
  std::uint32_t value;
  std::uint32_t note;
};

}  // namespace zev::intrnplw::lexfmt
