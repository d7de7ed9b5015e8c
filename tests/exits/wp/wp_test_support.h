// Running the WordPerfect exit's passes on documents and texts held in
// strings, in a scratch folder laid out as the host's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "test_support.h"
#include "wp_documents.h"

namespace zev::test::wp {

// A scratch folder "<dir>/DOCS.F00" with SOURCE and TARGET directories.
class WpFolder {
 public:
  WpFolder();
  std::string Source(const std::string& name) const { return folder_ + "/SOURCE/" + name; }
  std::string Target(const std::string& name) const { return folder_ + "/TARGET/" + name; }
  const std::string& folder() const { return folder_; }
  // Names in a directory of the folder.
  std::vector<std::string> Names(const std::string& directory) const;

 private:
  ScratchDir dir_;
  std::string folder_;
};

struct ImportResult {
  int code = -1;
  std::string text;  // the WP code text
};

// Imports a document's bytes; the output (removed afterwards) is read back.
ImportResult ImportBytes(const std::string& document, const WpFolder& folder,
                         const std::string& name = "doc.wpd");
ImportResult ImportBytes(const std::string& document);

struct ExportResult {
  int code = -1;
  std::string document;  // the rebuilt document, or what stood there after a failure
};

// Exports a WP code text against its source document.
ExportResult ExportText(const std::string& source, const std::string& text, const WpFolder& folder,
                        const std::string& name = "doc.wpd");
ExportResult ExportText(const std::string& source, const std::string& text);

// The document a code text made from a source becomes again.
std::string RoundTrip(const std::string& source);

// What libwpd's wpd2text makes of a document (the test oracle), or an error
// text when it cannot read it.
bool HaveWpdText();
std::string WpdText(const std::string& document);

// Sets the OEM code page for a scope.
class OemCodePage {
 public:
  explicit OemCodePage(int codePage);
  ~OemCodePage();
  OemCodePage(const OemCodePage&) = delete;
  OemCodePage& operator=(const OemCodePage&) = delete;
};

}  // namespace zev::test::wp
