// The status of a file as the host's packed structures give it: FAT-packed
// local dates and times, a 32-bit size and attribute bits.
#pragma once

#include <sys/stat.h>

#include <cstdint>

#include "zev/zevdll.h"

namespace zev::zevdll {

// False when the size does not fit the 32-bit field.
bool PackFileStatus(const struct stat& st, ZEVFILESTATUS* status);

// FAT date and time of a moment in local time (1980-01-01 for earlier ones).
std::uint16_t FatDate(std::int64_t seconds);
std::uint16_t FatTime(std::int64_t seconds);

}  // namespace zev::zevdll
