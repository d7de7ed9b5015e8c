// zevhost: a command-line workbench in place of the host. It keeps
// translation folders and runs the suite's markup exits on their documents.
#include <cstdio>
#include <cstring>

#include "commands.h"

namespace zev::zevhost {

void Complain(const std::string& message) {
  std::fprintf(stderr, "zevhost: %s\n", message.c_str());
}

namespace {

void PrintHelp(std::FILE* out) {
  std::fprintf(out,
               "usage: zevhost COMMAND ...\n"
               "  folder create NAME [--source-lang L] [--target-lang L] [--markup M]\n"
               "                            create a translation folder under the system root\n"
               "  call LIBRARY ENTRY ...    run one entry point of an exit (zevhost call --help)\n"
               "  help                      this text\n");
}

}  // namespace
}  // namespace zev::zevhost

int main(int argc, char** argv) {
  using namespace zev::zevhost;
  if (argc < 2) {
    PrintHelp(stderr);
    return kExitUsage;
  }
  std::string command = argv[1];
  if (command == "help" || command == "--help" || command == "-h") {
    PrintHelp(stdout);
    return 0;
  }
  if (command == "folder") return RunFolderCommand(argc, argv);
  if (command == "call") return RunCallCommand(argc, argv);
  Complain("unknown command \"" + command + "\"");
  PrintHelp(stderr);
  return kExitUsage;
}
