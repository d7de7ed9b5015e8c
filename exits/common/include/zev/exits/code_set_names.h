// Code-set names as the conversion control file writes them ("VOR-037") and
// as glibc's iconv knows them ("IBM037").
#pragma once

#include <string>
#include <string_view>

namespace zev::exits {

// The iconv name of a code-set name. "VOR-" and a code page number goes
// through the one table of such names; any other name is passed on as
// written, for iconv to accept or refuse.
std::string IconvCodeSetName(std::string_view name);

// Code-set names are compared without regard to letter case.
bool SameCodeSetName(std::string_view a, std::string_view b);

}  // namespace zev::exits
