// How an entry point ends a pass over files. A pass that failed leaves
// nothing behind, the exit says so in a box, and the entry point returns 0:
// the host never takes a failure, a full disk included, for success. Every
// pass of an exit that writes a file ends through these.
//
//   constexpr PassFailureBox kImportFailed{"XPG4 Import", "The catalogue ..."};
//   return ProduceForHost("\\vorxpg4.tmp", outputPath, kImportFailed,
//                         [&](const std::string& produced) {
//                           return RunFilePass(sourcePath, produced, ImportPass);
//                         });
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "zev/platform/file_result.h"

namespace zev::exits {

// The exit's words for a pass that failed: the box title and a sentence that
// says what was not done. The cause follows in the box on a line of its own.
struct PassFailureBox {
  const char* title;
  const char* text;
};

// The error box for a failed pass.
void ShowPassFailure(const PassFailureBox& box, const platform::FileResult& cause);

// The result of an entry point after a pass that rewrote its target in place
// (which leaves the target as it was when it fails): 1, or the box and 0.
std::int32_t EndPass(const platform::FileResult& status, const PassFailureBox& box);

// Writes the file at `producedPath`; its outcome.
using ProducingPass = std::function<platform::FileResult(const std::string& producedPath)>;

// A pass that writes a new file for the host (ZEVPRESEG2, ZEVPREUNSEG2). The
// file is created in the temporary directory with a name built from `stem`
// and written by `pass`; then its path goes into `outputPath` and the result
// is 1. When the file cannot be created or the pass fails, the file is
// removed, `outputPath` is left empty, the box is shown and the result is 0.
std::int32_t ProduceForHost(const char* stem, char* outputPath, const PassFailureBox& box,
                            const ProducingPass& pass);

}  // namespace zev::exits
