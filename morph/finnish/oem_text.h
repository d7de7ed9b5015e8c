// UTF-8 to the module's OEM code page (850) and back, for the tools, tests
// and benchmarks that feed it text from outside. The module itself only
// sees OEM bytes.
#pragma once

#include <string>
#include <string_view>

namespace zev::suomi {

// Characters that code page 850 lacks become "?".
std::string Utf8ToOem(std::string_view utf8);
std::string OemToUtf8(std::string_view oem);

}  // namespace zev::suomi
