// Fuzz target of the CDB conversions. Any bytes, read as a CDB file, must come
// back byte for byte through the preparation, the 80-column form and the
// conversion back; read as an exported text they must convert without fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "columns80.h"
#include "post_export.h"
#include "pre_parse.h"
#include "zev/platform/message_box.h"

namespace {

// A file holding `content`, positioned at its start.
std::FILE* FileWith(const std::string& content) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) std::abort();
  std::fwrite(content.data(), 1, content.size(), file);
  std::rewind(file);
  return file;
}

std::string ContentOf(std::FILE* file) {
  std::string content;
  std::rewind(file);
  int c;
  while ((c = std::getc(file)) != EOF) content += static_cast<char>(c);
  std::fclose(file);
  return content;
}

// Runs one step from `input` into a new file and returns what it wrote.
template <typename Step>
std::string Through(const std::string& input, Step step) {
  std::FILE* in = FileWith(input);
  std::FILE* out = std::tmpfile();
  if (out == nullptr) std::abort();
  step(in, out);
  std::fclose(in);
  return ContentOf(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    zev::platform::SetBoxPresenter([](const zev::platform::Box& box) { return box.defaultAnswer; });
    return true;
  }();
  (void)quiet;
  const std::string input(reinterpret_cast<const char*>(data), size);

  std::string prepared = Through(input, [](std::FILE* in, std::FILE* out) {
    if (!zev::cdb::PreParseStream(in, out, nullptr)) std::abort();
  });
  std::string columns = Through(prepared, zev::cdb::Split80Stream);
  std::string joined = Through(columns, zev::cdb::Join80Stream);
  std::string binary = Through(joined, [](std::FILE* in, std::FILE* out) {
    if (zev::cdb::PostExportStream(in, out).result != zev::cdb::ExportOutcome::kDone) std::abort();
  });
  if (binary != input) std::abort();

  Through(input, [](std::FILE* in, std::FILE* out) { zev::cdb::PostExportStream(in, out); });
  return 0;
}
