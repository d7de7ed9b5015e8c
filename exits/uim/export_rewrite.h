// The export rewrite: the translated UIM file made ready for the compiler.
#pragma once

#include <cstdio>
#include <string>

namespace zev::uim {

// Restores the yuan sign, protects lines that would read as control lines,
// splits long synonym lists and removes trailing whitespace. False on a read
// or write error.
bool RewriteForExport(std::FILE* in, std::FILE* out);

}  // namespace zev::uim
