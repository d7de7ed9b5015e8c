// uimsim-render: the thin driver of the UIM simulator engine for its tests and
// for looking at screen images by eye. Simulates one panel-group source into a
// screen image file (standard output by default).
//
//   uimsim-render [--folder] [--check] [--code-page N] [--messages DIR] SOURCE [OUTPUT]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "zev/platform/code_page.h"
#include "zev/uimsim/file_unit_reader.h"
#include "zev/uimsim/message_source.h"
#include "zev/uimsim/simulate.h"

namespace {

// Prints the usage to standard error and returns exit status 2, which main returns for every
// argument error.
int Usage() {
  std::fprintf(stderr,
               "usage: uimsim-render [--folder] [--check] [--code-page N] [--messages DIR] "
               "SOURCE [OUTPUT]\n"
               "  --folder      the source is a workbench document: drop its segment markup\n"
               "  --check       print the row-count check of each display panel\n"
               "  --code-page   the ANSI code page of the source (932 for Shift-JIS)\n"
               "  --messages    where message sources for &MSG( are searched (default .)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zev;
  bool folder = false, check = false;
  std::string messages, source, output;
  // Options and operands may come in any order: the first operand is SOURCE, the second OUTPUT,
  // and a third gives usage. --code-page and --messages take the next argument. As the last
  // argument they fall through to the dash check and give usage. A lone "-" is taken as a path.
  // atoi turns a non-numeric code page into 0.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--folder") {
      folder = true;
    } else if (arg == "--check") {
      check = true;
    } else if (arg == "--code-page" && i + 1 < argc) {
      platform::SetAnsiCodePage(std::atoi(argv[++i]));
    } else if (arg == "--messages" && i + 1 < argc) {
      messages = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage();
    } else if (source.empty()) {
      source = arg;
    } else if (output.empty()) {
      output = arg;
    } else {
      return Usage();
    }
  }
  if (source.empty()) return Usage();
  // Opened in binary mode so the reader sees CR LF line ends as they are.
  std::FILE* in = std::fopen(source.c_str(), "rb");
  if (in == nullptr) {
    std::fprintf(stderr, "uimsim-render: cannot open %s: %s\n", source.c_str(),
                 std::strerror(errno));
    return 1;
  }
  std::FILE* out = output.empty() ? stdout : std::fopen(output.c_str(), "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "uimsim-render: cannot create %s: %s\n", output.c_str(),
                 std::strerror(errno));
    std::fclose(in);
    return 1;
  }
  uimsim::FileUnitReader reader(in, {folder});
  uimsim::MessageSource messageSource(messages);
  uimsim::SimulationOptions options;
  options.messages = &messageSource;
  // The trace goes to standard output. With no OUTPUT given, the check lines are mixed into the
  // screen image.
  options.trace = check ? stdout : nullptr;
  uimsim::SimulationResult result = uimsim::SimulateFile(reader, out, options);
  std::fclose(in);
  // Standard output is left open. Closing the output file is checked because a failed buffered
  // write can first show when the file is closed.
  bool closed = out == stdout || std::fclose(out) == 0;
  if (!result.written || !closed) {
    std::fprintf(stderr, "uimsim-render: cannot write the screen image\n");
    return 1;
  }
  // Exit status 1 also when the image was written but the simulation reports it incomplete.
  return result.complete ? 0 : 1;
}
