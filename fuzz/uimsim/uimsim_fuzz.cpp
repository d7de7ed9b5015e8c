// libFuzzer target over the UIM simulator: the unit reader, the text reader
// and every renderer, from a source file to its screen image. The first byte
// chooses folder mode and the Shift-JIS code page; message references are
// looked up below an empty directory, so that no input makes the target walk
// the file system.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "zev/platform/code_page.h"
#include "zev/platform/temp_file.h"
#include "zev/uimsim/file_unit_reader.h"
#include "zev/uimsim/simulate.h"

namespace {

const std::string& EmptyDirectory() {
  static const std::string dir = [] {
    std::string path = zev::platform::TempDirectory() + "/uimsim-fuzz-XXXXXX";
    if (mkdtemp(path.data()) == nullptr) std::abort();
    return path;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
  zev::platform::SetAnsiCodePage((flags & 1) != 0 ? 932 : 1252);

  if (source.empty()) source.push_back('\n');  // a memory stream needs a byte
  std::FILE* in = fmemopen(source.data(), source.size(), "r");
  if (in == nullptr) std::abort();
  char* image = nullptr;
  std::size_t imageSize = 0;
  std::FILE* out = open_memstream(&image, &imageSize);
  {
    zev::uimsim::FileUnitReader reader(in, {(flags & 2) != 0});
    zev::uimsim::MessageSource messages(EmptyDirectory());
    zev::uimsim::SimulationOptions options;
    options.messages = &messages;
    zev::uimsim::SimulateFile(reader, out, options);
  }
  std::fclose(out);
  std::fclose(in);
  // Everything written belongs to a framed panel or is the no-panel block.
  std::string_view written(image, imageSize);
  bool none = written == zev::uimsim::kNoPanelText;
  bool framed = written.size() >= 10 && written.substr(0, 3) == "*@S" &&
                written.substr(written.size() - 10) == "\n*@EPANEL\n";
  if (!none && !framed) std::abort();
  std::free(image);
  return 0;
}
