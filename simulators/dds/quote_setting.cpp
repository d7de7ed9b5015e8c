// The simulator's settings file: whether texts are drawn between quotes.
#include <cstring>

#include "zev/ddssim/record_screen.h"
#include "zev/exits/produced_file.h"
#include "zev/platform/directory.h"
#include "zev/platform/text_case.h"

namespace zev::ddssim {
namespace {

// Lines are read up to this many characters; the rest of a longer line is
// passed over.
constexpr std::size_t kSettingsLine = 255;

}  // namespace

bool ReadQuoteSetting(std::FILE* settings) {
  std::string line;
  for (int c = 0; c != EOF;) {
    line.clear();
    while ((c = std::fgetc(settings)) != EOF && c != '\n')
      if (line.size() < kSettingsLine) line.push_back(static_cast<char>(c));
    if (line.starts_with(';')) continue;
    line = platform::AsciiUpper(line);
    if (line.starts_with("DDSQUOTES")) return line.find("YES") != std::string::npos;
  }
  return false;
}

bool ReadQuoteSetting() {
  std::string path = platform::FindFileOnPath("VORNXXXX.SIM");
  if (path.empty()) return false;
  exits::StdioFile file(path, "rb");
  return file && ReadQuoteSetting(file.get());
}

}  // namespace zev::ddssim
