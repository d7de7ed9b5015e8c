/*
 * Inserts a line feed after every 80 characters and removes it again, reading and writing through
 * the platform's text-mode character functions. The file variants run the same loops between two
 * paths.
 */
#include "columns80.h"

#include "zev/exits/file_pass.h"
#include "zev/platform/text_mode.h"

namespace zev::cdb {

bool Split80Stream(std::FILE* in, std::FILE* out) {
  bool ok = true;
  int column = 0;
  int c;
  while (ok && (c = platform::GetTextModeChar(in)) != EOF) {
    ok = platform::PutTextModeChar(c, out) && ok;
    // After 80 characters the count reaches 80, a line feed is written and the count restarts, so
    // 160 characters become two lines with two line feeds.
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
  while (ok && (c = platform::GetTextModeChar(in)) != EOF) {
    // Every 81st character read is dropped, taken to be the line feed that Split80Stream inserted.
    if (++count == kColumns + 1) {
      count = 0;
      continue;
    }
    ok = platform::PutTextModeChar(c, out) && ok;
  }
  return ok && !std::ferror(in);
}

platform::FileResult Split80File(const std::string& inputPath, const std::string& outputPath) {
  return exits::RunFilePass(inputPath, outputPath, Split80Stream);
}

platform::FileResult Join80File(const std::string& inputPath, const std::string& outputPath) {
  return exits::RunFilePass(inputPath, outputPath, Join80Stream);
}

}  // namespace zev::cdb
