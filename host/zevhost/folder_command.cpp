// zevhost folder create|list|delete
#include <cerrno>
#include <cstdio>
#include <optional>

#include "commands.h"
#include "zev/exits/segment_markup.h"
#include "zev/platform/directory.h"
#include "zev/platform/durable_file.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/temp_file.h"
#include "zev/workbench/text_encoding.h"

namespace zev::zevhost {

// Shown by help, on a missing verb, after a bad create, and handed to ParseCommandLine.
const char* const kFolderUsage =
    "usage: zevhost folder create NAME [--source-lang L] [--target-lang L] [--markup M]\n"
    "                                   [--code-page CP]\n"
    "       zevhost folder list [NAME]\n"
    "       zevhost folder delete NAME\n"
    "       zevhost folder repair NAME\n"
    "\n"
    "create  makes the folder <root>/ZEV/NAME.F00 with SOURCE, TARGET, SSOURCE,\n"
    "        STARGET and PROPERTY; the options are the folder's properties, which\n"
    "        its documents take unless they have their own.\n"
    "list    without NAME lists the folders with their languages; with NAME lists\n"
    "        the folder's documents with markup and translated segments.\n"
    "delete  removes the folder with everything in it.\n"
    "repair  rolls back a change that a crash or kill cut short and removes the\n"
    "        files it left; every command that opens the folder does it first,\n"
    "        this one only reports it.\n"
    "\n"
    "A command that changes a folder locks it; another one waits up to --wait\n"
    "SECONDS (default: $ZEV_LOCK_WAIT, else 30) for it, then gives up.\n"
    "\n"
    "Folder names are letters, digits, \"_\", \"-\" and \"$\" (at most 64).\n";

namespace {

// Checks the name and property values, then builds the folder under a temporary name in the parent
// directory and renames it into place.
int CreateFolder(const Arguments& args) {
  if (args.positional().size() != 1) {
    Complain("folder create takes one NAME");
    std::fputs(kFolderUsage, stderr);
    return kExitUsage;
  }
  const std::string& name = args.positional()[0];
  if (!host::IsValidFolderName(name)) {
    Complain("invalid folder name \"" + name +
             "\": use letters, digits, \"_\", \"-\" and \"$\" (at most 64)");
    return kExitUsage;
  }
  host::Properties properties;
  properties.sourceLanguage = args.Value("source-lang");
  properties.targetLanguage = args.Value("target-lang");
  properties.markup = args.Value("markup");
  // The three text properties are checked alike; a control character in any of them stops creation
  // before anything is written.
  for (const std::string* value :
       {&properties.sourceLanguage, &properties.targetLanguage, &properties.markup}) {
    if (!IsPrintableName(*value)) {
      Complain("\"" + *value + "\" holds a control character");
      return kExitUsage;
    }
  }
  // The code page is stored only when given, and always as its number: a named code page such as
  // Shift-JIS is parsed to its number, then written in decimal.
  if (args.Has("code-page")) {
    int codePage = 0;
    std::string error;
    if (!workbench::ParseCodePage(args.Value("code-page"), &codePage, &error)) {
      Complain(error);
      return kExitUsage;
    }
    properties.codePage = std::to_string(codePage);
  }
  std::string folder = host::FolderPath(name);
  std::string parent = platform::DirectoryOf(folder);
  // This early check gives the plain message; a folder that appears after it is still caught by
  // the rename below.
  if (platform::PathExists(folder)) {
    Complain("folder " + name + " already exists: " + folder);
    return kExitFailed;
  }
  // The folder is made whole beside its place and moved in at once, so that
  // nobody ever sees it half made.
  platform::FileResult r = platform::MakeDirectoryPath(parent);
  // No staging directory is attempted when the parent could not be made; its name starts with a
  // period.
  std::optional<std::string> staging =
      r ? platform::CreateTempDirectory(".zevnew-", parent) : std::nullopt;
  // errno still holds the cause of the failed CreateTempDirectory.
  if (r && !staging) r = platform::FileResult::Failure(errno, "creating a directory in", parent);
  // Each step runs only while r is still good, so r keeps the first failure and the steps after it
  // are skipped.
  for (const char* directory : host::kFolderDirectories)
    if (r) r = platform::MakeDirectoryPath(*staging + "/" + directory);
  if (r && !host::WriteFolderProperties(*staging, properties))
    r = platform::FileResult::Failure(EIO, "cannot write the properties in " + *staging);
  // The staging tree is synced before the rename and the parent after it, so the finished contents
  // are written before the folder appears under its name, and the rename itself is then written.
  if (r) r = platform::SyncPath(*staging);
  if (r) r = platform::RenameNoReplace(*staging, folder);
  if (r) r = platform::SyncPath(parent);
  if (!r) {
    // Only the staging tree is removed; an existing folder at the target path is never touched.
    if (staging) platform::RemoveTree(*staging);
    // RenameNoReplace fails with EEXIST or ENOTEMPTY when a folder of that name appeared since the
    // check above.
    if (r.error() == EEXIST || r.error() == ENOTEMPTY) {
      Complain("folder " + name + " already exists: " + folder);
      return kExitFailed;
    }
    Complain("cannot create folder " + name + ": " + r.message());
    return kExitFailed;
  }
  std::printf("%s\n", folder.c_str());
  return 0;
}

// A dash keeps the columns filled for an empty property.
std::string OrDash(const std::string& text) {
  return text.empty() ? "-" : text;
}

// Without locks: a folder that is being changed is listed as it is found.
int ListFolders() {
  std::string root = host::SystemRoot() + "/ZEV";
  std::printf("%-20s %-22s %-22s %s\n", "FOLDER", "SOURCE LANGUAGE", "TARGET LANGUAGE",
              "DOCUMENTS");
  for (const platform::DirEntry& e : platform::ListDirectory(root, "*.F00")) {
    // Only directories whose names do not start with a period are listed.
    if (!e.isDirectory || e.name[0] == '.') continue;
    // The 4-character ".F00" suffix is cut off: "BOOK.F00" lists as BOOK.
    std::string name = e.name.substr(0, e.name.size() - 4);
    std::string path = root + "/" + e.name;
    host::Properties p = host::ReadFolderProperties(path);
    std::printf("%-20s %-22s %-22s %zu\n", Printable(name).c_str(),
                Printable(OrDash(p.sourceLanguage)).c_str(),
                Printable(OrDash(p.targetLanguage)).c_str(), workbench::ListDocuments(path).size());
  }
  return 0;
}

// Under a shared lock; TRANSLATED shows translated segments over translatable ones, e.g. "12/40".
int ListDocuments(const std::string& name) {
  LockedFolder folder;
  int code = 0;
  if (!LockFolder(name, workbench::LockMode::Shared, &folder, &code)) return code;
  std::printf("%-24s %-10s %-12s %-9s %s\n", "DOCUMENT", "MARKUP", "TRANSLATED", "EXPORTED",
              "CODE PAGE");
  for (const std::string& document : workbench::ListDocuments(folder.path)) {
    workbench::DocumentFiles files = workbench::FilesOf(folder.path, document);
    host::Properties p = host::ReadDocumentProperties(folder.path, document);
    std::string segmented;
    std::size_t translatable = 0;
    // When the segmented source cannot be read, the translatable count stays 0.
    if (ReadWholeFile(files.segmentedSource, &segmented))
      for (const exits::SegmentView& s : exits::ParseSegmentedViews(segmented))
        translatable += s.translatable();
    std::string done = std::to_string(workbench::ReadTranslatedSegments(files).size()) + "/" +
                       std::to_string(translatable);
    std::printf("%-24s %-10s %-12s %-9s %s\n", Printable(document).c_str(),
                Printable(OrDash(p.markup)).c_str(), done.c_str(),
                platform::FileExists(files.target) ? "yes" : "no",
                Printable(OrDash(p.codePage)).c_str());
  }
  return 0;
}

// Under an exclusive lock, the folder is renamed to a hidden name beside it, then removed.
int DeleteFolder(const Arguments& args) {
  if (args.positional().size() != 1) {
    Complain("folder delete takes one NAME");
    return kExitUsage;
  }
  LockedFolder folder;
  int code = 0;
  if (!LockFolder(args.positional()[0], workbench::LockMode::Exclusive, &folder, &code))
    return code;
  // Moved out of sight first, so that a delete cut short leaves no half
  // folder that commands would open.
  std::string gone =
      platform::DirectoryOf(folder.path) + "/." + platform::FileNameOf(folder.path) + ".deleted";
  // A leftover of an earlier delete under the same name is removed first, so the rename has a free
  // target.
  platform::RemoveTree(gone);
  platform::FileResult r = platform::RenamePath(folder.path, gone);
  // The parent is synced so that the rename is on disk before the files go.
  if (r) r = platform::SyncPath(platform::DirectoryOf(folder.path));
  if (!r) {
    Complain("cannot delete folder " + folder.name + ": " + r.message());
    return kExitFailed;
  }
  // The tree is removed after the lock is released; by then the folder no longer exists under its
  // name.
  folder.lock.Release();
  // The folder stays deleted even when removal fails; only its hidden tree is left, and its path
  // is reported.
  if (!platform::RemoveTree(gone)) {
    Complain("folder " + folder.name +
             " is deleted, but not all of its files could be removed: " + gone);
    return kExitFailed;
  }
  std::printf("deleted %s\n", folder.path.c_str());
  return 0;
}

// Taking the exclusive lock performs any pending repair; repairs() tells whether there was one.
int RepairFolder(const Arguments& args) {
  if (args.positional().size() != 1) {
    Complain("folder repair takes one NAME");
    return kExitUsage;
  }
  LockedFolder folder;
  int code = 0;
  if (!LockFolder(args.positional()[0], workbench::LockMode::Exclusive, &folder, &code))
    return code;
  if (folder.lock.repairs().empty())
    std::printf("folder %s is in order\n", folder.name.c_str());
  else
    std::printf("folder %s repaired\n", folder.name.c_str());
  return 0;
}

}  // namespace

// argv[2] is the verb; each branch parses options from argv[3] on, and only create takes valued
// options.
int RunFolderCommand(int argc, char** argv) {
  if (argc < 3) {
    std::fputs(kFolderUsage, stderr);
    return kExitUsage;
  }
  std::string verb = argv[2];
  Arguments args;
  int code = 0;
  if (verb == "create") {
    if (!ParseCommandLine(argc, argv, 3, {}, {"source-lang", "target-lang", "markup", "code-page"},
                          kFolderUsage, &args, &code))
      return code;
    return CreateFolder(args);
  }
  if (verb == "list" || verb == "delete" || verb == "repair") {
    if (!ParseCommandLine(argc, argv, 3, {}, {}, kFolderUsage, &args, &code)) return code;
    if (verb == "delete") return DeleteFolder(args);
    if (verb == "repair") return RepairFolder(args);
    if (args.positional().size() > 1) {
      Complain("folder list takes at most one NAME");
      return kExitUsage;
    }
    // Without NAME the folders are listed; with one, that folder's documents.
    return args.positional().empty() ? ListFolders() : ListDocuments(args.positional()[0]);
  }
  // Help goes to stdout with success, unlike a missing verb, which prints usage on stderr.
  if (verb == "--help" || verb == "help") {
    std::fputs(kFolderUsage, stdout);
    return 0;
  }
  Complain("unknown folder command \"" + verb + "\" (create, list, delete, repair)");
  return kExitUsage;
}

}  // namespace zev::zevhost
