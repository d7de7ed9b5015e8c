#include <string_view>

#include "zev/exits/code_page_conversion.h"

namespace zev::exits {

int ExportDirectionOf(std::string_view exportPath) {
  // The folder layout names its directories in capitals, as the host writes
  // them; the directories are looked at from the file outwards.
  std::size_t end = exportPath.find_last_of("/\\");
  while (end != std::string_view::npos && end > 0) {
    std::size_t separator = exportPath.find_last_of("/\\", end - 1);
    std::size_t start = separator == std::string_view::npos ? 0 : separator + 1;
    std::string_view name = exportPath.substr(start, end - start);
    if (name.starts_with("SOURCE")) return kExportSource;
    if (name.starts_with("TARGET")) return kExportTarget;
    end = separator;
  }
  return 0;
}

}  // namespace zev::exits
