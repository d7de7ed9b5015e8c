// zevhost properties FOLDER [DOC] [--markup M] [--source-lang L] ...
#include <cstdio>

#include "commands.h"

namespace zev::zevhost {

const char* const kPropertiesUsage =
    "usage: zevhost properties FOLDER [DOC] [--markup M] [--source-lang L]\n"
    "                          [--target-lang L] [--long-name TEXT]\n"
    "\n"
    "Prints the properties of a folder, or of one of its documents, after setting\n"
    "those given. A document's value that is not set comes from its folder. The\n"
    "exits read the languages through the exit API (ZEVGETSOURCELANG,\n"
    "ZEVGETTARGETLANG). Properties lie in PROPERTY/folder.ini and PROPERTY/DOC.prop.\n";

int RunPropertiesCommand(int argc, char** argv) {
  Arguments args;
  int code = 0;
  if (!ParseCommandLine(argc, argv, 2, {}, {"markup", "source-lang", "target-lang", "long-name"},
                        kPropertiesUsage, &args, &code))
    return code;
  const std::vector<std::string>& words = args.positional();
  if (words.empty() || words.size() > 2) {
    std::fputs(kPropertiesUsage, stderr);
    return kExitUsage;
  }
  std::string folder;
  if (!ResolveFolder(words[0], &folder)) return kExitUsage;
  bool document = words.size() == 2;
  if (document && !workbench::DocumentExists(folder, words[1])) {
    Complain("folder " + words[0] + " has no document " + words[1]);
    return kExitUsage;
  }
  // A document's values as the exits see them; setting one writes them all
  // into the document's own file.
  host::Properties own = document ? host::ReadDocumentProperties(folder, words[1])
                                  : host::ReadFolderProperties(folder);
  bool changed = false;
  auto set = [&](const char* option, std::string* field) {
    if (!args.Has(option)) return;
    *field = args.Value(option);
    changed = true;
  };
  set("markup", &own.markup);
  set("source-lang", &own.sourceLanguage);
  set("target-lang", &own.targetLanguage);
  set("long-name", &own.longName);
  if (changed) {
    bool ok = document ? host::WriteDocumentProperties(folder, words[1], own)
                       : host::WriteFolderProperties(folder, own);
    if (!ok) {
      Complain("cannot write the properties");
      return kExitFailed;
    }
  }
  host::Properties shown = document ? host::ReadDocumentProperties(folder, words[1])
                                    : host::ReadFolderProperties(folder);
  std::printf("Markup=%s\nSourceLanguage=%s\nTargetLanguage=%s\nLongName=%s\n",
              shown.markup.c_str(), shown.sourceLanguage.c_str(), shown.targetLanguage.c_str(),
              shown.longName.c_str());
  return 0;
}

}  // namespace zev::zevhost
