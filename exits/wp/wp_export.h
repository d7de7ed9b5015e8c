// Export: a (translated) WP code text becomes a WordPerfect 6 document
// again. Characters and named codes are written from their text; every
// other code is copied from the source document by the positions recorded
// at import; note, header, footer and watermark texts go back into their
// packets, around which the document is laid out anew.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "wp_characters.h"
#include "wp_document.h"

namespace zev::wp {

// The source document, held whole while its text is rebuilt.
struct SourceDocument {
  std::vector<std::uint8_t> bytes;
  DocumentHeader header;
};

// What the parse of a WP code text gives: the new text stream and the
// packets whose texts were rebuilt, by packet number.
struct RebuiltDocument {
  std::string body;
  std::map<std::uint32_t, std::vector<std::uint8_t>> packets;
};

struct ExportOptions {
  const CodePageTable* table = nullptr;  // the OEM code page's, when null
  bool doubleByte = false;               // the host runs with a double-byte code page
  const std::int16_t* cancelFlag = nullptr;
};

// Parses a WP code text against its source document: kDone, kBadCode (an
// "[Ovrstk]", a malformed "[SFUNC", "[XChar" or "[Color" text, a text that
// does not begin with the document head of its source), or kCancelled.
int ParseCodeText(std::string_view text, const SourceDocument& source, const ExportOptions& options,
                  RebuiltDocument* rebuilt);

// The document as bytes: the source's header, index and packets (laid out
// anew when a packet was rebuilt), then the new text stream.
std::string AssembleDocument(const SourceDocument& source, const RebuiltDocument& rebuilt);

// The source document of an exported text: its path with the directory
// before the file name replaced by the host's source directory ("SOURCE").
std::string SourceDocumentPath(const std::string& exportPath);

// Rebuilds the document at `exportPath` from the WP code text there, in one
// step: after a failure the file is as it was and the user has been told
// why (a message 817-820 naming the file), unless the user cancelled.
int ExportDocument(const std::string& exportPath, const std::int16_t* cancelFlag);

// Reads a whole file through the host's services.
int ReadWholeFile(const std::string& path, std::vector<std::uint8_t>* bytes);
// Reads a document with its header and index checked.
int ReadSourceDocument(const std::string& path, SourceDocument* source);
// Writes `content` to a new file beside `target` and puts it in the place of
// `target` in one step.
int ReplaceWith(const std::string& target, std::string_view content, const char* extension);

}  // namespace zev::wp
