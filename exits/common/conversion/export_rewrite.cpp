/*
 * Rewrites an exported file into a fresh work file through the caller's stream pass, then converts
 * that work file back over the exported path in the direction its directory decides. The exported
 * file changes only when the conversion succeeds.
 */
#include <cerrno>
#include <optional>

#include "zev/exits/code_page_conversion.h"
#include "zev/exits/error_box.h"
#include "zev/exits/produced_file.h"

namespace zev::exits {

std::int32_t RewriteAndConvertExport(const char* exportPath, const char* stem,
                                     const PassFailureBox& box, const StreamPass& rewrite,
                                     int commentStyle) {
  // A null path from the host becomes empty, which RunFilePass refuses with its "no path given"
  // failure.
  if (exportPath == nullptr) exportPath = "";
  std::optional<WorkFile> rewritten = NewWorkFile(stem);
  if (!rewritten) {
    int code = errno;  // before anything else can change it
    ShowPassFailure(
        box, platform::FileResult::Failure(code, "creating a file in", platform::TempDirectory()));
    return 0;
  }
  FileResult status = RunFilePass(exportPath, rewritten->path(), rewrite);
  if (!status) return EndPass(status, box);
  // The conversion replaces the exported file only when it succeeds.
  int direction = ExportDirectionOf(exportPath);
  // Direction 0 means no SOURCE or TARGET directory names the file; it gets the same box as a
  // failed conversion.
  if (direction == 0 || !ConvertCodePage(rewritten->path(), exportPath, direction, commentStyle)) {
    ShowErrorBox("Conversion Failed", "Code page conversion failed.  Export is terminated.");
    return 0;
  }
  return 1;
}

}  // namespace zev::exits
