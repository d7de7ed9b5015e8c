// Where a document's files lie in a translation folder, and which of its
// segments have been translated.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace zev::workbench {

struct DocumentFiles {
  std::string source;           // SOURCE/<name>: the document as imported
  std::string segmentedSource;  // SSOURCE/<name>
  std::string segmentedTarget;  // STARGET/<name>
  std::string target;           // TARGET/<name>: the exported translation
  std::string sourceExport;     // SOURCE.EXP/<name>: the source exported again
  std::string properties;       // PROPERTY/<name>.prop
  std::string translated;       // PROPERTY/<name>.translated: numbers of translated segments
};

DocumentFiles FilesOf(const std::string& folderPath, const std::string& name);

// A document exists once it has been imported: its segmented source is there.
bool DocumentExists(const std::string& folderPath, const std::string& name);

// Names of the folder's documents, sorted.
std::vector<std::string> ListDocuments(const std::string& folderPath);

// "1-3,7": rising numbers, runs as ranges; an empty set is an empty text.
std::string FormatNumberSet(const std::set<std::uint32_t>& numbers);
bool ParseNumberSet(const std::string& text, std::set<std::uint32_t>* numbers);

// The translated segments of a document (empty when none are recorded).
std::set<std::uint32_t> ReadTranslatedSegments(const DocumentFiles& files);

}  // namespace zev::workbench
