// The commands of zevhost. Each returns the program's exit code.
#pragma once

#include <string>
#include <vector>

#include "arguments.h"
#include "zev/exits/segment_markup.h"
#include "zev/host/folder_layout.h"
#include "zev/platform/message_box.h"
#include "zev/workbench/document_store.h"
#include "zev/workbench/translation_units.h"

namespace zev::zevhost {

// Exit codes: the entry point or command failed; the command line or its
// inputs were wrong (nothing was done); translations were refused and left
// out (the others were taken).
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitRefused = 3;

struct Command {
  const char* name;
  const char* summary;
  const char* usage;  // the whole help text
  int (*run)(int argc, char** argv);
};

const std::vector<Command>& Commands();

int RunFolderCommand(int argc, char** argv);
int RunCallCommand(int argc, char** argv);
int RunImportCommand(int argc, char** argv);
int RunExtractCommand(int argc, char** argv);
int RunTranslateCommand(int argc, char** argv);
int RunExportCommand(int argc, char** argv);
int RunShowCommand(int argc, char** argv);
int RunTocCommand(int argc, char** argv);
int RunPropertiesCommand(int argc, char** argv);
int RunMarkupCommand(int argc, char** argv);
int RunCheckCommand(int argc, char** argv);

extern const char* const kFolderUsage;
extern const char* const kCallUsage;
extern const char* const kImportUsage;
extern const char* const kExtractUsage;
extern const char* const kTranslateUsage;
extern const char* const kExportUsage;
extern const char* const kShowUsage;
extern const char* const kTocUsage;
extern const char* const kPropertiesUsage;
extern const char* const kMarkupUsage;
extern const char* const kCheckUsage;

// Prints "zevhost: <message>" on standard error.
void Complain(const std::string& message);

// Parses the words after the command; false (with the complaint made) on an
// unknown option or a missing value. "--help" prints the usage: then
// `*exitCode` is 0 and the caller returns it.
bool ParseCommandLine(int argc, char** argv, int first, const std::vector<std::string>& flags,
                      const std::vector<std::string>& options, const char* usage, Arguments* args,
                      int* exitCode);

// Scripted answers for the exits' boxes from "--answer" options.
bool ScriptedAnswers(const Arguments& args, std::vector<platform::BoxAnswer>* answers);

// A folder given by name ("PROJ" or "PROJ.F00"); false with the complaint
// made when it is no folder.
bool ResolveFolder(const std::string& name, std::string* folderPath);

// A document of a folder that has been imported, with its properties.
struct OpenDocument {
  std::string folderName;
  std::string folderPath;
  std::string name;
  workbench::DocumentFiles files;
  host::Properties properties;
};
bool ResolveDocument(const std::string& folder, const std::string& document, OpenDocument* doc);

// A document's segmented source and target and its translatable units.
struct DocumentSegments {
  std::vector<exits::MarkedSegment> source;
  std::vector<exits::MarkedSegment> target;
  std::set<std::uint32_t> translated;
  std::vector<workbench::Unit> units;
};
bool LoadDocumentSegments(const OpenDocument& doc, const workbench::MarkupTable& table,
                          DocumentSegments* segments);

// Whole-file reading; false when the file cannot be read.
bool ReadWholeFile(const std::string& path, std::string* content);

}  // namespace zev::zevhost
