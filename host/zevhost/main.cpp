// zevhost: a command-line workbench in place of the host. It keeps
// translation folders, takes documents through their markup exits, and
// exchanges their segments with translators as XLIFF.
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <vector>

#include "commands.h"
#include "exit_session.h"

namespace zev::zevhost {

// Built once on first call; the order is the order of the help listing, and the names are matched
// exactly.
const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"folder", "create, list, delete or repair translation folders", kFolderUsage,
       RunFolderCommand},
      {"properties", "show or set folder and document properties", kPropertiesUsage,
       RunPropertiesCommand},
      {"markup", "list the markup tables", kMarkupUsage, RunMarkupCommand},
      {"import", "put a document into a folder through its markup exit", kImportUsage,
       RunImportCommand},
      {"extract", "write a document's segments as XLIFF (or a tab-separated list)", kExtractUsage,
       RunExtractCommand},
      {"translate", "take translations back, checked by the exit", kTranslateUsage,
       RunTranslateCommand},
      {"export", "write the translated document in its own form", kExportUsage, RunExportCommand},
      {"show", "preview the panel of a segment (ZEVSHOW)", kShowUsage, RunShowCommand},
      {"toc", "print a document's table of contents (ZEVTOCGOTO)", kTocUsage, RunTocCommand},
      {"check", "check a document's English against the controlled-English rules", kCheckUsage,
       RunCheckCommand},
      {"call", "run one entry point of an exit", kCallUsage, RunCallCommand},
      {"morph", "ask a morphology module about words", kMorphUsage, RunMorphCommand},
  };
  return commands;
}

namespace {

void PrintHelp(std::FILE* out) {
  std::fprintf(out,
               "usage: zevhost COMMAND ...\n"
               "The road of a document: folder create, import, extract, translate, export.\n\n");
  // Each command name is padded to 11 columns before its summary.
  for (const Command& c : Commands()) std::fprintf(out, "  %-11s %s\n", c.name, c.summary);
  std::fprintf(out,
               "\nzevhost help COMMAND (or zevhost COMMAND --help) describes a command.\n"
               "Folders lie under the system root: $ZEV_ROOT, else the Drive key of the host\n"
               "profile, else ~/.local/share/zev. A command waits up to --wait SECONDS\n"
               "(default $ZEV_LOCK_WAIT, else 30) for a folder another command holds.\n");
}

}  // namespace
}  // namespace zev::zevhost

namespace {

int Run(int argc, char** argv) {
  using namespace zev::zevhost;
  // Without a command, help goes to stderr with the usage status.
  if (argc < 2) {
    PrintHelp(stderr);
    return kExitUsage;
  }
  // "-o FILE" is the short form of "--output FILE".
  std::vector<char*> words(argv, argv + argc);
  // A static writable array: the pointer stored in words must stay valid while the command runs
  // and be a plain char*.
  static char output[] = "--output";
  for (int i = 2; i < argc; ++i)
    if (std::strcmp(argv[i], "--") == 0)
      break;
    else if (std::strcmp(argv[i], "-o") == 0)
      words[i] = output;
  argv = words.data();

  std::string command = argv[1];
  // Help is answered before interrupts are caught or the command line is recorded.
  if (command == "help" || command == "--help" || command == "-h") {
    if (argc > 2) {
      // "help extract" prints that command's usage on stdout.
      for (const Command& c : Commands()) {
        if (argv[2] == std::string(c.name)) {
          std::fputs(c.usage, stdout);
          return 0;
        }
      }
      Complain(std::string("unknown command \"") + argv[2] + "\"");
      return kExitUsage;
    }
    PrintHelp(stdout);
    return 0;
  }
  CatchInterrupt();
  SetCommandLine(argc, argv);
  for (const Command& c : Commands())
    if (command == c.name) return c.run(argc, argv);
  Complain("unknown command \"" + command + "\"");
  PrintHelp(stderr);
  return kExitUsage;
}

}  // namespace

// No exception leaves the program: whatever escapes a command is reported
// as a failure, and the next command that opens the folder rolls back what
// the command left unfinished.
int main(int argc, char** argv) {
  using namespace zev::zevhost;
  // A caught exception always ends with kExitFailed.
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    Complain("out of memory; the folder is left as it was");
  } catch (const std::exception& e) {
    Complain(std::string("internal error: ") + e.what() + "; the folder is left as it was");
  } catch (...) {
    Complain("internal error; the folder is left as it was");
  }
  return kExitFailed;
}
