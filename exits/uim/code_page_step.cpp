/*
 * Hands both paths to the platform file copy; the direction plays no part in the result.
 */
#include "code_page_step.h"

#include "zev/platform/file_ops.h"

namespace zev::uim {

bool ConvertUimFile(const std::string& inputPath, const std::string& outputPath, int direction) {
  (void)direction;
  return platform::CopyFile(inputPath, outputPath);
}

}  // namespace zev::uim
