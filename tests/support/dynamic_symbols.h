// The symbols a shared library defines in its dynamic symbol table, read from
// the file as the dynamic loader sees it (local ones left out), so that tests
// can hold a library to the list of what it exports.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zev::test {

struct DynamicSymbol {
  std::string name;
  unsigned type = 0;     // STT_*
  unsigned binding = 0;  // STB_*
  std::size_t size = 0;
};

// Empty when the file is no 64-bit ELF file.
std::vector<DynamicSymbol> DefinedDynamicSymbols(const std::string& path);

}  // namespace zev::test
