#include "columns80.h"

#include "zev/exits/produced_file.h"
#include "zev/platform/text_mode.h"

namespace zev::cdb {
namespace {

bool Between(const char* inputPath, const char* outputPath,
             bool (*step)(std::FILE* in, std::FILE* out)) {
  if (inputPath == nullptr || outputPath == nullptr) return false;
  exits::StdioFile in(inputPath, "rb");
  if (!in) return false;
  exits::StdioFile out(outputPath, "wb");
  if (!out) return false;
  bool ok = step(in.get(), out.get());
  return out.Close() && ok;
}

}  // namespace

bool Split80Stream(std::FILE* in, std::FILE* out) {
  bool ok = true;
  int column = 0;
  int c;
  while ((c = platform::GetTextModeChar(in)) != EOF) {
    ok = platform::PutTextModeChar(c, out) && ok;
    if (++column == kColumns) {
      ok = platform::PutTextModeChar('\n', out) && ok;
      column = 0;
    }
  }
  return ok && !std::ferror(in);
}

bool Join80Stream(std::FILE* in, std::FILE* out) {
  bool ok = true;
  int count = 0;
  int c;
  while ((c = platform::GetTextModeChar(in)) != EOF) {
    if (++count == kColumns + 1) {
      count = 0;
      continue;
    }
    ok = platform::PutTextModeChar(c, out) && ok;
  }
  return ok && !std::ferror(in);
}

bool Split80File(const char* inputPath, const char* outputPath) {
  return Between(inputPath, outputPath, Split80Stream);
}

bool Join80File(const char* inputPath, const char* outputPath) {
  return Between(inputPath, outputPath, Join80Stream);
}

}  // namespace zev::cdb
