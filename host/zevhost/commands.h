// The commands of zevhost. Each returns the program's exit code.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "arguments.h"
#include "zev/exits/segment_markup.h"
#include "zev/host/folder_layout.h"
#include "zev/platform/durable_file.h"
#include "zev/platform/message_box.h"
#include "zev/platform/printable.h"
#include "zev/workbench/document_store.h"
#include "zev/workbench/folder_lock.h"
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
int RunMorphCommand(int argc, char** argv);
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
extern const char* const kMorphUsage;
extern const char* const kCheckUsage;

// Prints "zevhost: <message>" on standard error, control characters shown
// as escapes ("\x1B") so that no text from a file or a command line can
// drive the terminal.
void Complain(const std::string& message);
// A text as it may be printed: control characters as escapes.
using platform::Printable;
// Names (of documents, languages, long names) hold no control characters.
bool IsPrintableName(const std::string& name);

// When an exit fails on a folder whose file system has less room left than
// `needed` bytes, the words that say so ("; only 12 bytes are free on ..."); else
// nothing. Exits report a full disk in words of their own, or not at all.
std::string FullDiskHint(const std::string& folderPath, std::uint64_t needed);

// The command line, for the lock file of a folder the command changes.
void SetCommandLine(int argc, char** argv);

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

// How long a command waits for a folder that another command holds:
// "--wait SECONDS" (every command takes it), else $ZEV_LOCK_WAIT, else 30.
int LockWaitSeconds();

// A folder found by name and locked for the command: shared for reading,
// exclusive for changing it. Locking repairs a folder that an interrupted
// command left half changed, and says so. A command that changes the folder
// has the exits put their temporary files in the folder's work directory,
// so that a crash leaves none behind. False with the complaint made and
// `*code` the exit code.
struct LockedFolder {
  std::string name;
  std::string path;
  workbench::FolderLock lock;
};
bool LockFolder(const std::string& name, workbench::LockMode mode, LockedFolder* folder, int* code);

// A document of a folder that has been imported, with its properties, its
// folder locked.
struct OpenDocument {
  std::string folderName;
  std::string folderPath;
  workbench::FolderLock lock;
  std::string name;
  workbench::DocumentFiles files;
  host::Properties properties;
};
bool ResolveDocument(const std::string& folder, const std::string& document,
                     workbench::LockMode mode, OpenDocument* doc, int* code);

// A document's segmented source and target, held as their files' text with
// a view of each segment, and its translatable units (which point into
// them: the struct stays where it was filled). A segment given new text
// points into `newTexts`.
struct DocumentSegments {
  DocumentSegments() = default;
  DocumentSegments(const DocumentSegments&) = delete;
  DocumentSegments& operator=(const DocumentSegments&) = delete;
  std::string sourceText;
  std::string targetText;
  std::vector<exits::SegmentView> source;
  std::vector<exits::SegmentView> target;
  std::deque<std::string> newTexts;
  std::set<std::uint32_t> translated;
  workbench::DocumentUnits units;
};
bool LoadDocumentSegments(const OpenDocument& doc, const workbench::MarkupTable& table,
                          DocumentSegments* segments);

// Writes an output file of a command: a regular file (or a new one) is
// replaced in one step, so that a failure leaves it as it was; a device or a
// pipe (/dev/stdout) is written to as it is, never replaced.
using OutputProducer = std::function<platform::FileResult(platform::DurableWriter& out)>;
bool WriteOutputFile(const std::string& path, const OutputProducer& produce, std::string* error);
// The same for a copy of a file.
bool CopyToOutputFile(const std::string& from, const std::string& path, std::string* error);

// Whole-file reading; false (with the reason) when the file cannot be read.
bool ReadWholeFile(const std::string& path, std::string* content, std::string* error = nullptr);
// Writes properties to `path`, a copy of the file the user knows as `shown`;
// false with the cause, told on `shown`.
bool WritePropertiesCopy(const std::string& path, const std::string& shown,
                         const host::Properties& properties, std::string* error);

}  // namespace zev::zevhost
