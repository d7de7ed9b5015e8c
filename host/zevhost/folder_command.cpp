// zevhost folder create|list|delete
#include <cstdio>

#include "commands.h"
#include "zev/exits/segment_markup.h"
#include "zev/platform/directory.h"
#include "zev/platform/file_ops.h"

namespace zev::zevhost {

const char* const kFolderUsage =
    "usage: zevhost folder create NAME [--source-lang L] [--target-lang L] [--markup M]\n"
    "       zevhost folder list [NAME]\n"
    "       zevhost folder delete NAME\n"
    "\n"
    "create  makes the folder <root>/ZEV/NAME.F00 with SOURCE, TARGET, SSOURCE,\n"
    "        STARGET and PROPERTY; the options are the folder's properties, which\n"
    "        its documents take unless they have their own.\n"
    "list    without NAME lists the folders with their languages; with NAME lists\n"
    "        the folder's documents with markup and translated segments.\n"
    "delete  removes the folder with everything in it.\n"
    "\n"
    "Folder names are letters, digits, \"_\", \"-\" and \"$\" (at most 64).\n";

namespace {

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
  std::string folder = host::FolderPath(name);
  if (platform::DirectoryExists(folder)) {
    Complain("folder " + name + " already exists: " + folder);
    return kExitFailed;
  }
  for (const char* directory : host::kFolderDirectories) {
    if (!platform::MakeDirectories(folder + "/" + directory)) {
      Complain("cannot create " + folder + "/" + directory);
      platform::RemoveTree(folder);
      return kExitFailed;
    }
  }
  host::Properties properties;
  properties.sourceLanguage = args.Value("source-lang");
  properties.targetLanguage = args.Value("target-lang");
  properties.markup = args.Value("markup");
  if (!host::WriteFolderProperties(folder, properties)) {
    Complain("cannot write the properties of " + folder);
    platform::RemoveTree(folder);
    return kExitFailed;
  }
  std::printf("%s\n", folder.c_str());
  return 0;
}

std::string OrDash(const std::string& text) {
  return text.empty() ? "-" : text;
}

int ListFolders() {
  std::string root = host::SystemRoot() + "/ZEV";
  std::printf("%-20s %-22s %-22s %s\n", "FOLDER", "SOURCE LANGUAGE", "TARGET LANGUAGE",
              "DOCUMENTS");
  for (const platform::DirEntry& e : platform::ListDirectory(root, "*.F00")) {
    if (!e.isDirectory) continue;
    std::string name = e.name.substr(0, e.name.size() - 4);
    std::string path = root + "/" + e.name;
    host::Properties p = host::ReadFolderProperties(path);
    std::printf("%-20s %-22s %-22s %zu\n", name.c_str(), OrDash(p.sourceLanguage).c_str(),
                OrDash(p.targetLanguage).c_str(), workbench::ListDocuments(path).size());
  }
  return 0;
}

int ListDocuments(const std::string& name) {
  std::string folder;
  if (!ResolveFolder(name, &folder)) return kExitUsage;
  std::printf("%-24s %-10s %-12s %s\n", "DOCUMENT", "MARKUP", "TRANSLATED", "EXPORTED");
  for (const std::string& document : workbench::ListDocuments(folder)) {
    workbench::DocumentFiles files = workbench::FilesOf(folder, document);
    host::Properties p = host::ReadDocumentProperties(folder, document);
    std::string segmented;
    std::size_t translatable = 0;
    if (ReadWholeFile(files.segmentedSource, &segmented))
      for (const exits::MarkedSegment& s : exits::ParseSegmentedText(segmented))
        translatable += s.translatable();
    std::string done = std::to_string(workbench::ReadTranslatedSegments(files).size()) + "/" +
                       std::to_string(translatable);
    std::printf("%-24s %-10s %-12s %s\n", document.c_str(), OrDash(p.markup).c_str(), done.c_str(),
                platform::FileExists(files.target) ? "yes" : "no");
  }
  return 0;
}

int DeleteFolder(const Arguments& args) {
  if (args.positional().size() != 1) {
    Complain("folder delete takes one NAME");
    return kExitUsage;
  }
  std::string folder;
  if (!ResolveFolder(args.positional()[0], &folder)) return kExitUsage;
  if (!platform::RemoveTree(folder)) {
    Complain("cannot remove all of " + folder);
    return kExitFailed;
  }
  std::printf("deleted %s\n", folder.c_str());
  return 0;
}

}  // namespace

int RunFolderCommand(int argc, char** argv) {
  if (argc < 3) {
    std::fputs(kFolderUsage, stderr);
    return kExitUsage;
  }
  std::string verb = argv[2];
  Arguments args;
  int code = 0;
  if (verb == "create") {
    if (!ParseCommandLine(argc, argv, 3, {}, {"source-lang", "target-lang", "markup"}, kFolderUsage,
                          &args, &code))
      return code;
    return CreateFolder(args);
  }
  if (verb == "list" || verb == "delete") {
    if (!ParseCommandLine(argc, argv, 3, {}, {}, kFolderUsage, &args, &code)) return code;
    if (verb == "delete") return DeleteFolder(args);
    if (args.positional().size() > 1) {
      Complain("folder list takes at most one NAME");
      return kExitUsage;
    }
    return args.positional().empty() ? ListFolders() : ListDocuments(args.positional()[0]);
  }
  if (verb == "--help" || verb == "help") {
    std::fputs(kFolderUsage, stdout);
    return 0;
  }
  Complain("unknown folder command \"" + verb + "\" (create, list, delete)");
  return kExitUsage;
}

}  // namespace zev::zevhost
