/*
 * Reports failed file passes in an error box that adds the cause's message below the box text. It
 * also runs a producing pass into a work file whose path reaches the host only on success.
 */
#include "zev/exits/failed_pass.h"

#include <cerrno>
#include <optional>

#include "zev/exits/error_box.h"
#include "zev/exits/produced_file.h"
#include "zev/platform/temp_file.h"

namespace zev::exits {

void ShowPassFailure(const PassFailureBox& box, const platform::FileResult& cause) {
  ShowErrorBox(box.title, std::string(box.text) + "\n\n" + cause.message() + ".");
}

std::int32_t EndPass(const platform::FileResult& status, const PassFailureBox& box) {
  if (status) return 1;
  ShowPassFailure(box, status);
  return 0;
}

std::int32_t ProduceForHost(const char* stem, char* outputPath, const PassFailureBox& box,
                            const ProducingPass& pass) {
  // Cleared first, so every failure leaves the host an empty path.
  StoreOutputPath(outputPath, "");
  std::optional<WorkFile> produced = NewWorkFile(stem);
  if (!produced) {
    int code = errno;  // before anything else can change it
    ShowPassFailure(
        box, platform::FileResult::Failure(code, "creating a file in", platform::TempDirectory()));
    return 0;
  }
  platform::FileResult status = pass(produced->path());
  if (!status) return EndPass(status, box);  // the work file goes with it
  // Only here is the work file kept and its path stored for the host.
  StoreOutputPath(outputPath, produced->Keep());
  return 1;
}

}  // namespace zev::exits
