// The built Finnish dictionary and a module over it, shared by the tests.
#pragma once

#include <string>
#include <vector>

#include "analyser.h"
#include "finnish_module.h"

namespace zev::suomi::test {

// The module over the dictionary the build made (loaded once).
FinnishModule& BuiltModule();
// UTF-8 in, OEM to the module, UTF-8 out.
std::string Oem(const std::string& utf8);
std::string Utf8(const std::string& oem);
std::vector<std::string> LemmasOf(const std::string& utf8_word);

}  // namespace zev::suomi::test
