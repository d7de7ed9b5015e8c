// Fuzz target of the WordPerfect exit: any bytes, read as a document, go
// through the import the exit runs; a document that imports must export from
// its own WP code text and import again. The same bytes, read as a WP code
// text, are exported against a small document. Nothing may crash, and a
// pass that fails leaves its files as they were.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "wp_document.h"
#include "wp_export.h"
#include "wp_import.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/message_box.h"

namespace {

struct Folder {
  std::string root;
  std::string source, target, text;
  Folder() {
    char pattern[] = "/tmp/wp6fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    root = std::string(pattern) + "/FUZZ.F00";
    zev::platform::MakeDirectories(root + "/SOURCE");
    zev::platform::MakeDirectories(root + "/TARGET");
    source = root + "/SOURCE/doc.wpd";
    target = root + "/TARGET/doc.wpd";
    text = root + "/SOURCE/doc.txt";
  }
};

void Write(const std::string& path, const std::string& content) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  std::fwrite(content.data(), 1, content.size(), f);
  if (std::fclose(f) != 0) std::abort();
}

std::string Read(const std::string& path) {
  std::string content;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return content;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
  std::fclose(f);
  return content;
}

// A small document with a note, against which texts are exported.
const std::string kSmall(
    "\xFF\x57\x50\x43\x3A\x00\x00\x00\x01\x0A\x02\x00\x00\x00\x00\x00"
    "\x02\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x08"
    "\x01\x00\x00\x00\x0E\x00\x00\x00\x2C\x00\x00\x00\x01\x00\x0A\x00"
    "\x00\x00\x04\x00\x00\x00\x4E\x6F\x74\x65\x54\x65\x78\x74\xD7\x00"
    "\x0F\x00\x80\x01\x01\x00\x02\x00\x00\x00\x0F\x00\xD7\xD7\x01\x0A"
    "\x00\x00\x00\x00\x0A\x00\xD7\xCC",
    88);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Folder folder = [] {
    zev::platform::SetBoxPresenter([](const zev::platform::Box& box) { return box.defaultAnswer; });
    return Folder();
  }();
  const std::string input(reinterpret_cast<const char*>(data), size);

  Write(folder.source, input);
  int imported = zev::wp::ImportDocument(folder.source, folder.text, nullptr, nullptr);
  if (imported != zev::wp::kDone) {
    if (zev::platform::FileExists(folder.text)) std::abort();  // a failure leaves no output
  } else {
    Write(folder.target, Read(folder.text));
    if (zev::wp::ExportDocument(folder.target, nullptr) != zev::wp::kDone) std::abort();
    Write(folder.source, Read(folder.target));
    if (zev::wp::ImportDocument(folder.source, folder.text, nullptr, nullptr) != zev::wp::kDone)
      std::abort();
  }

  Write(folder.source, kSmall);
  Write(folder.target, input);
  if (zev::wp::ExportDocument(folder.target, nullptr) != zev::wp::kDone &&
      Read(folder.target) != input)
    std::abort();  // a failed export leaves the text as it was
  return 0;
}
