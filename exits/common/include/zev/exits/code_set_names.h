// Code-set names as the conversion control file writes them ("VOR-037") and
// as glibc's iconv knows them ("IBM037").
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zev::exits {

// A character that glibc's stand-in for a code set lacks, and the single
// byte the code set holds it on.
struct ExtraCharacter {
  char32_t character;
  unsigned char byte;
};

struct IconvCodeSet {
  std::string name;                        // as iconv knows it
  std::span<const ExtraCharacter> extras;  // converted around iconv
};

// The iconv form of a code-set name. "VOR-" and a code page number goes
// through the one table of such names; any other name is passed on as
// written, for iconv to accept or refuse.
IconvCodeSet ResolveCodeSet(std::string_view name);
inline std::string IconvCodeSetName(std::string_view name) {
  return ResolveCodeSet(name).name;
}

// Code-set names are compared without regard to letter case.
bool SameCodeSetName(std::string_view a, std::string_view b);

}  // namespace zev::exits
