// Windows text mode, done by hand: the C library here reads and writes bytes
// as they are, but some file formats of the suite depend on the translation
// that text-mode files made on the original platform. On disk a line end is
// CR LF; read back, CR LF is one line feed. A lone CR or LF is left alone on
// reading, and Ctrl-Z is an ordinary byte (treating it as the end of the file
// would silently cut files short).
#pragma once

#include <cstdio>

#include "zev/platform/api.h"

namespace zev::platform {

// The next character of a file read in text mode, or EOF.
ZEV_PLATFORM_API int GetTextModeChar(std::FILE* in);

// Writes one character in text mode: a line feed goes to disk as CR LF.
// False on a write error.
ZEV_PLATFORM_API bool PutTextModeChar(int c, std::FILE* out);

}  // namespace zev::platform
