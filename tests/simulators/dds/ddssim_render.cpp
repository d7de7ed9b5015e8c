// ddssim-render [--quotes] [--prepare] FILE: the screen image of the records
// of a tagged DDS source (with --prepare, of a DDS source prepared first) on
// standard output.
#include <cstdio>
#include <cstring>
#include <string>

#include "preparation.h"
#include "zev/ddssim/simulate_records.h"
#include "zev/exits/produced_file.h"
#include "zev/platform/temp_file.h"

int main(int argc, char** argv) {
  zev::ddssim::RecordOptions options;
  bool prepare = false;
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quotes") == 0)
      options.quotes = true;
    else if (std::strcmp(argv[i], "--prepare") == 0)
      prepare = true;
    else
      path = argv[i];
  }
  if (path == nullptr) {
    std::fputs("usage: ddssim-render [--quotes] [--prepare] FILE\n", stderr);
    return 2;
  }
  std::string input = path;
  std::optional<zev::platform::TempFile> prepared;
  if (prepare) {
    prepared = zev::platform::TempFile::Create("ddssim-render");
    if (!prepared || !zev::dds::PrepareDdsFile(path, prepared->path())) {
      std::fprintf(stderr, "%s: cannot be prepared\n", path);
      return 1;
    }
    input = prepared->path();
  }
  zev::exits::StdioFile in(input, "rb");
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", path);
    return 1;
  }
  return zev::ddssim::SimulateRecords(in.get(), stdout, options).written ? 0 : 1;
}
