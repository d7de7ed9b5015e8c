/*
 * Packs a stat result into the host's file status: each time stamp becomes a FAT date and time in
 * local time, and a non-directory gets its size, allocated bytes and a read-only bit from the
 * owner's write permission.
 */
#include "file_status.h"

#include <ctime>

namespace zev::zevdll {
namespace {

bool LocalTime(std::int64_t seconds, std::tm* tm) {
  std::time_t t = static_cast<std::time_t>(seconds);
  return localtime_r(&t, tm) != nullptr;
}

}  // namespace

std::uint16_t FatDate(std::int64_t seconds) {
  std::tm tm{};
  // FAT years count from 1980 in 7 bits: a moment before 1980, or one localtime_r cannot convert,
  // becomes 1980-01-01; one after 2107 becomes 2107-12-31.
  if (!LocalTime(seconds, &tm) || tm.tm_year < 80) return (1 << 5) | 1;
  int year = tm.tm_year - 80;
  if (year > 127) return static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31);
  return static_cast<std::uint16_t>((year << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
}

std::uint16_t FatTime(std::int64_t seconds) {
  std::tm tm{};
  if (!LocalTime(seconds, &tm) || tm.tm_year < 80) return 0;
  if (tm.tm_year - 80 > 127) return static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29);
  // FAT time keeps seconds halved: 37 s is stored as 18, and a leap second 60 counts as 59.
  int twoSeconds = (tm.tm_sec > 59 ? 59 : tm.tm_sec) / 2;
  return static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | twoSeconds);
}

bool PackFileStatus(const struct stat& st, ZEVFILESTATUS* status) {
  *status = ZEVFILESTATUS{};
  status->creationDate = FatDate(st.st_ctime);
  status->creationTime = FatTime(st.st_ctime);
  status->accessDate = FatDate(st.st_atime);
  status->accessTime = FatTime(st.st_atime);
  status->writeDate = FatDate(st.st_mtime);
  status->writeTime = FatTime(st.st_mtime);
  if (S_ISDIR(st.st_mode)) {
    status->attributes = ZEV_ATTRIBUTE_DIRECTORY;
  } else {
    status->attributes =
        (st.st_mode & S_IWUSR) != 0 ? ZEV_ATTRIBUTE_NORMAL : ZEV_ATTRIBUTE_READONLY;
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > 0xFFFFFFFFull) return false;
    status->size = static_cast<std::uint32_t>(st.st_size);
    // st_blocks counts 512-byte units; the allocation is clamped at 0xFFFFFFFF.
    std::uint64_t allocated = static_cast<std::uint64_t>(st.st_blocks) * 512;
    status->allocated =
        allocated > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(allocated);
  }
  return true;
}

}  // namespace zev::zevdll
