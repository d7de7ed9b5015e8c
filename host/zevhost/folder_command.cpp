// zevhost folder create NAME [--source-lang L] [--target-lang L] [--markup M]
#include <cstdio>

#include "commands.h"
#include "zev/host/folder_layout.h"
#include "zev/platform/file_ops.h"

namespace zev::zevhost {
namespace {

int CreateFolder(const Arguments& args) {
  if (args.positional().size() != 1) {
    Complain("usage: zevhost folder create NAME [--source-lang L] [--target-lang L] [--markup M]");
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

}  // namespace

int RunFolderCommand(int argc, char** argv) {
  if (argc < 3) {
    Complain("usage: zevhost folder create NAME ...");
    return kExitUsage;
  }
  std::string verb = argv[2];
  Arguments args(argc, argv, 3, {});
  if (!args.ok()) {
    Complain(args.error());
    return kExitUsage;
  }
  if (verb == "create") {
    for (const std::string& unknown : args.Unknown({"source-lang", "target-lang", "markup"})) {
      Complain("unknown option --" + unknown);
      return kExitUsage;
    }
    return CreateFolder(args);
  }
  Complain("unknown folder command \"" + verb + "\"");
  return kExitUsage;
}

}  // namespace zev::zevhost
