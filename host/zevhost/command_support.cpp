// What the commands share: option parsing with help, scripted answers, and
// finding folders and documents.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "commands.h"
#include "exit_session.h"
#include "zev/platform/durable_file.h"
#include "zev/platform/file_ops.h"

namespace zev::zevhost {

namespace {

// Stays -1 until a valid --wait is parsed. ParseCommandLine then stores 0 to 86400 here, and
// LockWaitSeconds prefers that value over the environment.
int gLockWait = -1;
// The text handed to FolderLock::Acquire when a folder is locked. It stays "zevhost" until
// SetCommandLine rebuilds it.
std::string gCommandLine = "zevhost";

}  // namespace

// True only when escaping changes nothing. A name holding an ESC byte would come back with "\x1B"
// in its place, so it compares unequal and is rejected.
bool IsPrintableName(const std::string& name) {
  return Printable(name) == name;
}

// Empty when the free space cannot be learned or is at least `needed`. With 12 bytes free and 4096
// needed, it gives "; only 12 bytes are free on the file system of PATH, less than the 4096 the
// document needs".
std::string FullDiskHint(const std::string& folderPath, std::uint64_t needed) {
  std::optional<std::uint64_t> free = platform::FreeSpace(folderPath);
  if (!free || *free >= needed) return {};
  return "; only " + std::to_string(*free) + " bytes are free on the file system of " + folderPath +
         ", less than the " + std::to_string(needed) + " the document needs";
}

void Complain(const std::string& message) {
  std::fprintf(stderr, "zevhost: %s\n", Printable(message).c_str());
}

// Keeps at most the first four words after the program name, since i runs from 1 to 4. "zevhost
// export PROJ DOC -o out.txt" becomes "zevhost export PROJ DOC -o", and the whole line is escaped
// after joining.
void SetCommandLine(int argc, char** argv) {
  gCommandLine = "zevhost";
  for (int i = 1; i < argc && i < 5; ++i) gCommandLine += std::string(" ") + argv[i];
  gCommandLine = Printable(gCommandLine);
}

int LockWaitSeconds() {
  if (gLockWait >= 0) return gLockWait;
  const char* env = std::getenv("ZEV_LOCK_WAIT");
  char* end = nullptr;
  // strtol is only called when the variable is set, so `end` is never read while it is null.
  long seconds = env != nullptr ? std::strtol(env, &end, 10) : -1;
  // The environment value counts only if it is non-empty, fully consumed by strtol, and within 0
  // to 86400. For example, "45s", "", "-1" and "90000" each fall back to 30.
  return env != nullptr && *env != '\0' && *end == '\0' && seconds >= 0 && seconds <= 86400
             ? static_cast<int>(seconds)
             : 30;
}

// "help" is always accepted as a flag, and "wait" as an option. Checks run in a fixed order: parse
// errors, then --help, then --wait, then unknown options. So --help answers even when --wait or
// another option is bad.
bool ParseCommandLine(int argc, char** argv, int first, const std::vector<std::string>& flags,
                      const std::vector<std::string>& options, const char* usage, Arguments* args,
                      int* exitCode) {
  std::vector<std::string> allFlags = flags;
  allFlags.push_back("help");
  *args = Arguments(argc, argv, first, allFlags);
  if (!args->ok()) {
    Complain(args->error());
    *exitCode = kExitUsage;
    return false;
  }
  // Returning false with exit code 0 makes the caller stop and exit successfully after printing
  // usage to standard output.
  if (args->Has("help")) {
    std::fputs(usage, stdout);
    *exitCode = 0;
    return false;
  }
  if (args->Has("wait")) {
    std::string text = args->Value("wait");
    std::uint64_t seconds = 0;
    if (!ParseNumber(text, 0, 86400, &seconds)) {
      Complain("--wait takes a number of seconds (0 to 86400), not \"" + text + "\"");
      *exitCode = kExitUsage;
      return false;
    }
    // A global, so every later LockFolder call in this process waits this long.
    gLockWait = static_cast<int>(seconds);
  }
  std::vector<std::string> known = allFlags;
  known.push_back("wait");
  known.insert(known.end(), options.begin(), options.end());
  // The loop returns on the first unknown option, so only one is reported.
  for (const std::string& unknown : args->Unknown(known)) {
    Complain("unknown option --" + unknown);
    std::fputs(usage, stderr);
    *exitCode = kExitUsage;
    return false;
  }
  return true;
}

// Answers are appended in the order given. On the first unrecognised name it returns false, and
// any answers already appended stay in `answers`.
bool ScriptedAnswers(const Arguments& args, std::vector<platform::BoxAnswer>* answers) {
  for (const std::string& answer : args.Values("answer")) {
    platform::BoxAnswer a;
    if (!platform::AnswerFromName(answer, &a)) {
      Complain("unknown answer \"" + answer + "\" (ok, cancel, yes, no, retry)");
      return false;
    }
    answers->push_back(a);
  }
  return true;
}

bool ResolveFolder(const std::string& name, std::string* folderPath) {
  std::string plain = name;
  // Strips a single trailing ".F00" only when something precedes it: "PROJ.F00" becomes "PROJ",
  // while ".F00" alone is left to fail validation. The complaint quotes the name as the user typed
  // it.
  if (plain.size() > 4 && plain.compare(plain.size() - 4, 4, ".F00") == 0)
    plain.resize(plain.size() - 4);
  if (!host::IsValidFolderName(plain)) {
    Complain("invalid folder name \"" + name + "\"");
    return false;
  }
  *folderPath = host::FolderPath(plain);
  if (!platform::DirectoryExists(*folderPath)) {
    Complain("no folder " + plain + " (" + *folderPath + "); zevhost folder create " + plain +
             " makes one");
    return false;
  }
  return true;
}

// `*code` starts as the usage code so that a name that cannot be resolved reports a usage error.
// Only a failed lock gives kExitFailed, and success gives 0.
bool LockFolder(const std::string& name, workbench::LockMode mode, LockedFolder* folder,
                int* code) {
  *code = kExitUsage;
  if (!ResolveFolder(name, &folder->path)) return false;
  folder->name = name;
  workbench::LockWait wait;
  wait.seconds = LockWaitSeconds();
  // Waiting messages go to standard error, and Ctrl-C (through Interrupted) can end the wait.
  wait.waiting = [](const std::string& message) { Complain(message); };
  wait.cancelled = Interrupted;
  std::string error;
  if (!workbench::FolderLock::Acquire(folder->path, mode, wait, gCommandLine, &folder->lock,
                                      &error)) {
    Complain(error + "; nothing was done");
    *code = kExitFailed;
    return false;
  }
  for (const std::string& repair : folder->lock.repairs())
    Complain("folder " + name + ": " + repair);
  // Only exclusive locks set TMPDIR, replacing any earlier value for the rest of the process.
  // Shared readers keep the caller's temporary directory.
  if (mode == workbench::LockMode::Exclusive)
    setenv("TMPDIR", workbench::FolderWorkDirectory(folder->path).c_str(), 1);
  *code = 0;
  return true;
}

bool ResolveDocument(const std::string& folder, const std::string& document,
                     workbench::LockMode mode, OpenDocument* doc, int* code) {
  // The name is checked before locking, so a bad name never waits for a folder. Names starting
  // with '.' are refused here even if IsValidDocumentName allows them.
  if (!host::IsValidDocumentName(document) || document[0] == '.') {
    *code = kExitUsage;
    Complain("invalid document name \"" + document + "\"");
    return false;
  }
  LockedFolder locked;
  if (!LockFolder(folder, mode, &locked, code)) return false;
  doc->folderPath = locked.path;
  // The lock moves into `doc` before the document checks. Even on the failing returns below, the
  // caller's `doc` holds the folder lock until it is destroyed.
  doc->lock = std::move(locked.lock);
  doc->folderName = folder;
  *code = kExitUsage;
  if (!workbench::DocumentExists(doc->folderPath, document)) {
    Complain("folder " + folder + " has no document " + document + " (zevhost folder list " +
             folder + " shows its documents)");
    return false;
  }
  doc->name = document;
  doc->files = workbench::FilesOf(doc->folderPath, document);
  doc->properties = host::ReadDocumentProperties(doc->folderPath, document);
  if (doc->properties.markup.empty()) {
    Complain("document " + document + " has no markup (zevhost properties " + folder + " " +
             document + " --markup NAME sets one)");
    return false;
  }
  *code = 0;
  return true;
}

bool WriteOutputFile(const std::string& path, const OutputProducer& produce, std::string* error) {
  std::optional<platform::ReplacementFile> replacement;
  // A replacement file is used when the path is a regular file or does not exist yet. An existing
  // path that is neither (a device or a pipe) is written directly.
  if (platform::FileExists(path) || !platform::PathExists(path)) {
    replacement = platform::ReplacementFile::For(path);
    if (!replacement) {
      *error = "cannot create a file beside " + path;
      return false;
    }
  }
  platform::DurableWriter out(replacement ? replacement->path() : path);
  platform::FileResult r = out.Open();
  // Each step runs only if the previous one succeeded: open, produce, finish, then commit the
  // replacement. Commit failure is reported from errno.
  if (r) r = produce(out);
  if (r) r = out.Finish();
  if (r && replacement && !replacement->Commit())
    r = platform::FileResult::Failure(errno, "replacing", path);
  if (!r) {
    // The message names the file the user gave, not the one beside it.
    *error = r.message();
    if (replacement) {
      // Only the first occurrence of the replacement's path is swapped for the user's path.
      std::size_t at = error->find(replacement->path());
      if (at != std::string::npos) error->replace(at, replacement->path().size(), path);
    }
  }
  return r.ok();
}

bool CopyToOutputFile(const std::string& from, const std::string& path, std::string* error) {
  return WriteOutputFile(
      path, [&from](platform::DurableWriter& out) { return platform::WriteFileContent(from, out); },
      error);
}

bool WritePropertiesCopy(const std::string& path, const std::string& shown,
                         const host::Properties& properties, std::string* error) {
  // Cleared so that a failure that sets no errno gives "cannot write SHOWN" rather than a stale
  // cause from an earlier call.
  errno = 0;
  if (host::WritePropertiesFile(path, properties)) return true;
  int cause = errno;
  *error = cause != 0 ? std::string(std::strerror(cause)) + " writing " + shown
                      : "cannot write " + shown;
  return false;
}

bool ReadWholeFile(const std::string& path, std::string* content, std::string* error) {
  platform::FileResult r = platform::ReadFileWhole(path, content);
  // `error` is optional. The content is left as ReadFileWhole left it.
  if (!r && error != nullptr) *error = r.message();
  return r.ok();
}

}  // namespace zev::zevhost

namespace zev::zevhost {

// The source is read first; if it fails, the target is not read. The segment views are parsed out
// of sourceText and targetText, so they point into those strings. Reading must therefore come
// before parsing, and the struct cannot be copied. Indexing then ties the source, the target and
// the translated set together against the markup table.
bool LoadDocumentSegments(const OpenDocument& doc, const workbench::MarkupTable& table,
                          DocumentSegments* segments) {
  std::string error;
  if (!ReadWholeFile(doc.files.segmentedSource, &segments->sourceText, &error) ||
      !ReadWholeFile(doc.files.segmentedTarget, &segments->targetText, &error)) {
    Complain(error);
    return false;
  }
  segments->source = exits::ParseSegmentedViews(segments->sourceText);
  segments->target = exits::ParseSegmentedViews(segments->targetText);
  segments->translated = workbench::ReadTranslatedSegments(doc.files);
  if (!segments->units.Index(table, segments->source, segments->target, segments->translated,
                             &error)) {
    Complain(doc.name + ": " + error);
    return false;
  }
  return true;
}

}  // namespace zev::zevhost
