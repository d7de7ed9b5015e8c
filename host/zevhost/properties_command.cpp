// zevhost properties FOLDER [DOC] [--markup M] [--source-lang L] ...
#include <cstdio>

#include "commands.h"
#include "zev/workbench/folder_transaction.h"
#include "zev/workbench/text_encoding.h"

namespace zev::zevhost {

// The usage text is printed to standard error on a wrong operand count, and is passed to
// ParseCommandLine for its own complaints.
const char* const kPropertiesUsage =
    "usage: zevhost properties FOLDER [DOC] [--markup M] [--source-lang L]\n"
    "                          [--target-lang L] [--long-name TEXT] [--code-page CP]\n"
    "\n"
    "Prints the properties of a folder, or of one of its documents, after setting\n"
    "those given. A document's value that is not set comes from its folder. The\n"
    "exits read the languages through the exit API (ZEVGETSOURCELANG,\n"
    "ZEVGETTARGETLANG). --code-page sets the code page the folder's imports take\n"
    "by default; a document's code page is fixed at its import (import --replace\n"
    "--code-page changes it). Properties lie in PROPERTY/folder.ini and\n"
    "PROPERTY/DOC.prop.\n";

// Validates everything it can before locking the folder. It then reads the folder's or document's
// own properties, lays the given options over them and writes them back in one transaction.
// Finally it reads the properties again and prints them. It returns kExitUsage for bad operands,
// options or names and kExitFailed when the write fails; otherwise it returns 0, or whatever code
// ParseCommandLine or LockFolder hand back.
int RunPropertiesCommand(int argc, char** argv) {
  Arguments args;
  int code = 0;
  if (!ParseCommandLine(argc, argv, 2, {},
                        {"markup", "source-lang", "target-lang", "long-name", "code-page"},
                        kPropertiesUsage, &args, &code))
    return code;
  const std::vector<std::string>& words = args.positional();
  // One operand names the folder alone; a second names a document in it.
  if (words.empty() || words.size() > 2) {
    std::fputs(kPropertiesUsage, stderr);
    return kExitUsage;
  }
  bool document = words.size() == 2;
  // A name with a directory part would reach files outside PROPERTY.
  if (document && (!host::IsValidDocumentName(words[1]) || words[1][0] == '.')) {
    Complain("invalid document name \"" + words[1] + "\"");
    return kExitUsage;
  }
  // Presence alone counts, so an option given with an empty value still makes this a change. That
  // choice picks the exclusive lock and the write below.
  bool changing = false;
  for (const char* option : {"markup", "source-lang", "target-lang", "long-name", "code-page"})
    changing = changing || args.Has(option);
  // Refused before any lock is taken, so a document's call with --code-page touches nothing.
  if (document && args.Has("code-page")) {
    Complain(
        "a document keeps the code page it was imported in (import --replace --code-page "
        "CP imports it again in another)");
    return kExitUsage;
  }
  // --code-page is left out of this check because ParseCodePage validates it below.
  for (const char* option : {"markup", "source-lang", "target-lang", "long-name"}) {
    if (args.Has(option) && !IsPrintableName(args.Value(option))) {
      Complain("--" + std::string(option) + " \"" + args.Value(option) +
               "\" holds a control character");
      return kExitUsage;
    }
  }
  std::string codePage;
  if (args.Has("code-page") && !args.Value("code-page").empty()) {
    int number = 0;
    std::string error;
    if (!workbench::ParseCodePage(args.Value("code-page"), &number, &error)) {
      Complain(error);
      return kExitUsage;
    }
    codePage = std::to_string(number);
  }
  LockedFolder folder;
  // Writing needs the exclusive lock; a pure read shares it. The existence check and both reads
  // below run under this lock.
  if (!LockFolder(words[0], changing ? workbench::LockMode::Exclusive : workbench::LockMode::Shared,
                  &folder, &code))
    return code;
  if (document && !workbench::DocumentExists(folder.path, words[1])) {
    Complain("folder " + words[0] + " has no document " + words[1]);
    return kExitUsage;
  }
  // A document's values as the exits see them; setting one writes them all
  // into the document's own file.
  host::Properties own = document ? host::ReadDocumentProperties(folder.path, words[1])
                                  : host::ReadFolderProperties(folder.path);
  // An absent option keeps the value read from the file; a present one replaces it, even when it
  // is empty.
  auto set = [&](const char* option, std::string* field) {
    if (args.Has(option)) *field = args.Value(option);
  };
  set("markup", &own.markup);
  set("source-lang", &own.sourceLanguage);
  set("target-lang", &own.targetLanguage);
  set("long-name", &own.longName);
  if (args.Has("code-page")) own.codePage = codePage;
  if (changing) {
    std::string target = document ? host::DocumentPropertyPath(folder.path, words[1])
                                  : host::FolderPropertyPath(folder.path);
    workbench::FolderTransaction changes(folder.lock, "properties " + words.back());
    std::string error;
    // The && chain skips Commit when Edit fails, and error holds the message of whichever step
    // failed.
    bool ok = changes.Edit(
                  target,
                  [&](const std::string& path, std::string* why) {
                    return WritePropertiesCopy(path, target, own, why);
                  },
                  &error) &&
              changes.Commit(&error);
    if (!ok) {
      Complain("cannot write the properties: " + error);
      return kExitFailed;
    }
  }
  // Reads the properties again instead of printing `own`, so the output is what the read functions
  // give after the write.
  host::Properties shown = document ? host::ReadDocumentProperties(folder.path, words[1])
                                    : host::ReadFolderProperties(folder.path);
  // Printable keeps control characters in stored values from reaching the terminal as raw bytes.
  std::printf("Markup=%s\nSourceLanguage=%s\nTargetLanguage=%s\nLongName=%s\nCodePage=%s\n",
              Printable(shown.markup).c_str(), Printable(shown.sourceLanguage).c_str(),
              Printable(shown.targetLanguage).c_str(), Printable(shown.longName).c_str(),
              Printable(shown.codePage).c_str());
  return 0;
}

}  // namespace zev::zevhost
