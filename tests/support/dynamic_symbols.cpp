/*
 * Reads the whole file and walks its 64-bit ELF section headers, collecting from each SHT_DYNSYM
 * table the symbols that are defined and not local, named from the string table that section links
 * to. A file shorter than an ELF header or without the ELF magic gives an empty list.
 */
#include "dynamic_symbols.h"

#include <elf.h>

#include <cstring>

#include "test_support.h"

namespace zev::test {

std::vector<DynamicSymbol> DefinedDynamicSymbols(const std::string& path) {
  std::string file = ReadFile(path);
  std::vector<DynamicSymbol> symbols;
  if (file.size() < sizeof(Elf64_Ehdr) || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0)
    return symbols;
  auto at = [&](std::size_t offset) { return file.data() + offset; };
  const auto* header = reinterpret_cast<const Elf64_Ehdr*>(at(0));
  const auto* sections = reinterpret_cast<const Elf64_Shdr*>(at(header->e_shoff));
  for (int i = 0; i < header->e_shnum; ++i) {
    if (sections[i].sh_type != SHT_DYNSYM) continue;
    const char* names = at(sections[sections[i].sh_link].sh_offset);
    const auto* table = reinterpret_cast<const Elf64_Sym*>(at(sections[i].sh_offset));
    std::size_t count = sections[i].sh_size / sizeof(Elf64_Sym);
    // Entry 0 of an ELF symbol table is the reserved null symbol, so the scan starts at 1.
    for (std::size_t s = 1; s < count; ++s) {
      const Elf64_Sym& sym = table[s];
      if (sym.st_shndx == SHN_UNDEF || ELF64_ST_BIND(sym.st_info) == STB_LOCAL) continue;
      symbols.push_back({names + sym.st_name, ELF64_ST_TYPE(sym.st_info),
                         ELF64_ST_BIND(sym.st_info), sym.st_size});
    }
  }
  return symbols;
}

}  // namespace zev::test
