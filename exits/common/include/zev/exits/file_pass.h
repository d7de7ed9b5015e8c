// Passes from one file into another with every open, read, write and close
// checked: the outcome says whether the whole output reached the disk and,
// if not, why.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "zev/platform/checked_file.h"

namespace zev::exits {

using platform::FileResult;

// Reads from `in` and writes to `out`; false when it gave up. A failing file
// sets its stream's error indicator, so a long pass can stop on ferror().
using StreamPass = std::function<bool(std::FILE* in, std::FILE* out)>;

// Runs `pass` from `inputPath` into `outputPath` (created or emptied). The
// outcome is the first failure, with its cause: opening, reading, writing or
// closing either file, or the pass giving up. A failed pass removes what it
// wrote of the output; an output it never opened is not touched. An empty
// path (a null one from the host) fails as a file that cannot be opened.
FileResult RunFilePass(const std::string& inputPath, const std::string& outputPath,
                       const StreamPass& pass);

// Rewrites `path` in place: `rewrite` reads the file and writes the new
// content to a temporary file beside it, which replaces the file in one step
// when everything succeeded. Any failure leaves the file exactly as it was
// and removes the temporary file.
FileResult RewriteInPlace(const std::string& path, const StreamPass& rewrite);

}  // namespace zev::exits
