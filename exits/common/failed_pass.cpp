#include "zev/exits/failed_pass.h"

#include <cerrno>
#include <optional>

#include "zev/exits/error_box.h"
#include "zev/exits/produced_file.h"
#include "zev/platform/temp_file.h"

namespace zev::exits {

void ShowPassFailure(const PassFailureBox& box, const platform::FileError& cause) {
  ShowErrorBox(box.title, std::string(box.text) + "\n\n" + cause.Message() + ".");
}

std::int32_t EndPass(const platform::FileStatus& status, const PassFailureBox& box) {
  if (status) return 1;
  ShowPassFailure(box, status.error());
  return 0;
}

std::int32_t ProduceForHost(const char* stem, char* outputPath, const PassFailureBox& box,
                            const ProducingPass& pass) {
  StoreOutputPath(outputPath, "");
  std::optional<WorkFile> produced = NewWorkFile(stem);
  if (!produced) {
    ShowPassFailure(box, {errno, "creating a file in", platform::TempDirectory()});
    return 0;
  }
  platform::FileStatus status = pass(produced->path());
  if (!status) return EndPass(status, box);  // the work file goes with it
  StoreOutputPath(outputPath, produced->Keep());
  return 1;
}

}  // namespace zev::exits
