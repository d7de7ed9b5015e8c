// Identifiers handed out by MorphGetLanguageID.
#pragma once

#include <cstdint>

namespace zev::zevdll {

bool IsLanguageId(std::int16_t id);

}  // namespace zev::zevdll
