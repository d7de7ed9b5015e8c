/*
 * Runs the exit's import and export passes on documents and texts held in strings, through a
 * folder whose SOURCE and TARGET directories hold the files, and asks wpd2text for a second
 * reading. RoundTrip uses one folder for both passes, so the export finds the source the import
 * read.
 */
#include "wp_test_support.h"

#include <cstdlib>

#include "wp_document.h"
#include "wp_export.h"
#include "wp_import.h"
#include "zev/platform/code_page.h"
#include "zev/platform/file_ops.h"

namespace zev::test::wp {

// dir_ is declared before folder_, so the scratch directory exists when folder_ is built from it.
WpFolder::WpFolder() : folder_(dir_ / "DOCS.F00") {
  platform::MakeDirectories(folder_ + "/SOURCE");
  platform::MakeDirectories(folder_ + "/TARGET");
}

std::vector<std::string> WpFolder::Names(const std::string& directory) const {
  return ListNames(folder_ + "/" + directory);
}

ImportResult ImportBytes(const std::string& document, const WpFolder& folder,
                         const std::string& name) {
  WriteFile(folder.Source(name), document);
  std::string output = folder.Source("produced.txt");
  ImportResult result;
  result.code = zev::wp::ImportDocument(folder.Source(name), output, nullptr, nullptr);
  // When the import writes no output, text stays empty; the output is removed so the folder can
  // take another import.
  if (platform::FileExists(output)) {
    result.text = ReadFile(output);
    platform::RemoveFile(output);
  }
  return result;
}

ImportResult ImportBytes(const std::string& document) {
  WpFolder folder;
  return ImportBytes(document, folder);
}

ExportResult ExportText(const std::string& source, const std::string& text, const WpFolder& folder,
                        const std::string& name) {
  WriteFile(folder.Source(name), source);
  // Source and code text share one name in SOURCE and TARGET; the export rebuilds the target file
  // in place, and that file is read back whatever the code.
  WriteFile(folder.Target(name), text);
  ExportResult result;
  result.code = zev::wp::ExportDocument(folder.Target(name), nullptr);
  result.document = ReadFile(folder.Target(name));
  return result;
}

ExportResult ExportText(const std::string& source, const std::string& text) {
  WpFolder folder;
  return ExportText(source, text, folder);
}

std::string RoundTrip(const std::string& source) {
  WpFolder folder;
  ImportResult imported = ImportBytes(source, folder);
  // Failures come back as text, so a test comparing bytes sees which pass failed and with what
  // code.
  if (imported.code != zev::wp::kDone) return "import failed: " + std::to_string(imported.code);
  ExportResult exported = ExportText(source, imported.text, folder);
  if (exported.code != zev::wp::kDone) return "export failed: " + std::to_string(exported.code);
  return exported.document;
}

bool HaveWpdText() {
  return std::system("wpd2text --version >/dev/null 2>&1") == 0 ||
         std::system("command -v wpd2text >/dev/null 2>&1") == 0;
}

std::string WpdText(const std::string& document) {
  ScratchDir dir;
  WriteFile(dir / "doc.wpd", document);
  // 2>&1 sends error output into out.txt as well, so a failure's message is returned.
  std::string command = "wpd2text " + (dir / "doc.wpd") + " > " + (dir / "out.txt") + " 2>&1";
  int rc = std::system(command.c_str());
  std::string out = ReadFile(dir / "out.txt");
  return rc == 0 ? out : "wpd2text failed: " + out;
}

OemCodePage::OemCodePage(int codePage) {
  platform::SetOemCodePage(codePage);
}

OemCodePage::~OemCodePage() {
  // Sets the code page to 0 when the scope ends.
  platform::SetOemCodePage(0);
}

}  // namespace zev::test::wp
