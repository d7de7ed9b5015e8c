/*
 * Maps errno values to zevdll return codes and builds failed Outcomes that carry the system's text
 * for the cause. FromErrno uses CodeFromErrno for every error except EWOULDBLOCK, which gets its
 * own short text.
 */
#include "outcome.h"

#include <cerrno>
#include <system_error>

namespace zev::zevdll {

// 0 maps to ZEV_NO_ERROR. Every errno not listed falls to ZEV_ERROR_OPEN_FAILED.
std::uint16_t CodeFromErrno(int error) {
  switch (error) {
    case 0:
      return ZEV_NO_ERROR;
    case ENOENT:
      return ZEV_ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ZEV_ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return ZEV_ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE:
      return ZEV_ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
      return ZEV_ERROR_NOT_ENOUGH_MEMORY;
    case EEXIST:
      return ZEV_ERROR_FILE_EXISTS;
    case ENOSPC:
    case EDQUOT:
      return ZEV_ERROR_DISK_FULL;
    case ENAMETOOLONG:
      return ZEV_ERROR_FILENAME_TOO_LONG;
    case ENOTEMPTY:
      return ZEV_ERROR_DIR_NOT_EMPTY;
    case EWOULDBLOCK:
      return ZEV_ERROR_SHARING_VIOLATION;
    case EBADF:
      return ZEV_ERROR_INVALID_HANDLE;
    case EINVAL:
      return ZEV_ERROR_INVALID_PARAMETER;
    case EFBIG:
    case EOVERFLOW:
      return ZEV_ERROR_FILE_TOO_LARGE;
    default:
      return ZEV_ERROR_OPEN_FAILED;
  }
}

Outcome Outcome::FromErrno(int error) {
  // EWOULDBLOCK gets the fixed text "it is in use" in place of the system message.
  if (error == EWOULDBLOCK) return Failed(ZEV_ERROR_SHARING_VIOLATION, "it is in use");
  // FromErrno(0) still goes through Failed, but its code is ZEV_NO_ERROR, so ok() reports true.
  return Failed(CodeFromErrno(error), std::system_category().message(error));
}

}  // namespace zev::zevdll
