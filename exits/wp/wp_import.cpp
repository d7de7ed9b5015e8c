/*
 * Turns a WordPerfect document into WP code text in a host file, and names documents for the
 * messages that report failures. WpReader reads the document through a byte window and passes its
 * events to a CodeTextWriter. That writer's text goes through a buffered HostWriter into the
 * output file. On failure ImportDocument closes and deletes the output, then tells the user why
 * unless the user cancelled.
 */
#include "wp_import.h"

#include "code_text_writer.h"
#include "wp_document.h"
#include "wp_host_file.h"
#include "wp_progress.h"
#include "wp_reader.h"

namespace zev::wp {
namespace {

class FileTextOutput : public TextOutput {
 public:
  explicit FileTextOutput(HostWriter* writer) : writer_(writer) {}
  void Write(std::string_view bytes) override { writer_->Put(bytes); }

 private:
  HostWriter* writer_;
};

int Import(const std::string& sourcePath, HostFile& out, ZEVHWND progressWindow,
           const std::int16_t* cancelFlag) {
  HostFile in;
  if (std::uint16_t rc = in.OpenToRead(sourcePath)) return rc;
  DocumentHeader header;
  if (int rc = ReadDocumentHeader(in, &header); rc != kDone) return rc;

  HostWriter writer(&out);
  FileTextOutput output(&writer);
  CodeTextWriter text(&output, CodePageTable::Current());
  Progress progress(progressWindow, cancelFlag, header.fileSize);
  text.DocumentHead(header.documentOffset);
  ByteWindow window(&in, header.documentOffset, header.fileSize);
  WpReader reader(&window, &text, ReaderOptions{}, &in, &header, &progress);
  int rc = reader.Run();
  if (rc != kDone) return rc;
  text.Finish();
  // Flush must come before Close so the buffered tail reaches the file. A failure at either step
  // is returned, and ImportDocument then removes the output.
  if (std::uint16_t flushed = writer.Flush()) return flushed;
  if (std::uint16_t closed = out.Close()) return closed;
  if (std::uint16_t closed = in.Close()) return closed;
  progress.Send(100);
  return kDone;
}

}  // namespace

std::string HostDocumentName(const std::string& path) {
  std::size_t last = path.find_last_of("/\\");
  // "/a/b/f.txt" has its last separator at 4 and the one before it at 2, giving "/a" + "/" +
  // "f.txt". A path with one separator, or whose last separator is at position 0, gives empty.
  std::size_t parent = last == std::string::npos || last == 0 ? std::string::npos
                                                              : path.find_last_of("/\\", last - 1);
  if (parent == std::string::npos) return {};
  return path.substr(0, parent) + "/" + UtlGetFnameFromPath(path.c_str());
}

std::string DisplayName(const std::string& path) {
  std::string document = HostDocumentName(path);
  char longName[ZEV_MAX_FILENAME] = {};
  if (!document.empty() &&
      DocQueryInfo2(document.c_str(), nullptr, nullptr, nullptr, longName, ZEV_NOMSG) ==
          ZEV_NO_ERROR &&
      longName[0] != '\0')
    return longName;
  return UtlGetFnameFromPath(path.c_str());
}

void ShowDocumentFailure(int result, const std::string& name) {
  if (result < kWrongVersion || result > kNotWordPerfect) return;
  const char* inserts[] = {name.c_str()};
  UtlError(static_cast<std::uint16_t>(result), ZEV_STYLE_MESSAGE, 1, inserts, ZEV_KIND_ERROR);
}

int ImportDocument(const std::string& sourcePath, const std::string& outputPath,
                   ZEVHWND progressWindow, const std::int16_t* cancelFlag) {
  HostFile out;
  int rc = out.Create(outputPath);
  if (rc == kDone) rc = Import(sourcePath, out, progressWindow, cancelFlag);
  if (rc != kDone) {
    // Assigning an empty HostFile closes the output, so the delete below can remove it.
    out = HostFile();
    UtlDelete(outputPath.c_str(), 0, ZEV_NOMSG);
    // A set cancel flag counts as a cancel even when the failure came back as another code, so no
    // message is shown.
    bool cancelled = rc == kCancelled || (cancelFlag != nullptr && *cancelFlag != 0);
    if (!cancelled) ShowDocumentFailure(rc, DisplayName(sourcePath));
  }
  return rc;
}

}  // namespace zev::wp
