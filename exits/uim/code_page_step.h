// The code-page conversion as the UIM exit calls it: with its own comment
// style (".*" lines are comments).
#pragma once

#include <string>

namespace zev::uim {

inline constexpr int kImportSourceText = 1;
inline constexpr int kExportSource = 2;
inline constexpr int kImportTargetText = 3;
inline constexpr int kExportTarget = 4;

// Converts `inputPath` into `outputPath` in one of the four directions;
// false after the conversion has shown why it failed.
bool ConvertUimFile(const std::string& inputPath, const std::string& outputPath, int direction);

}  // namespace zev::uim
