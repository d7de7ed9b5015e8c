// zevhost markup list
#include <cstdio>

#include "commands.h"
#include "zev/workbench/markup_table.h"

namespace zev::zevhost {

// Shown by help and on wrong arguments.
const char* const kMarkupUsage =
    "usage: zevhost markup list\n"
    "\n"
    "Lists the markup tables: name, exit library, who segments (the exit, or the\n"
    "host by the table's rules) and description. Tables are NAME.tbl files in the\n"
    "directories of $ZEV_MARKUPDIR (separated by \":\"), then in markup/ beside the\n"
    "suite's libraries. docs/host.md describes their format.\n";

int RunMarkupCommand(int argc, char** argv) {
  Arguments args;
  int code = 0;
  if (!ParseCommandLine(argc, argv, 2, {}, {}, kMarkupUsage, &args, &code)) return code;
  // The only accepted form is the single word list.
  if (args.positional().size() != 1 || args.positional()[0] != "list") {
    std::fputs(kMarkupUsage, stderr);
    return kExitUsage;
  }
  std::printf("%-12s %-12s %-10s %s\n", "MARKUP", "LIBRARY", "SEGMENTS", "DESCRIPTION");
  int bad = 0;
  // A table that fails to load is reported and skipped, the rest are still listed, and any such
  // failure makes the exit status a failure.
  for (const std::string& name : workbench::ListMarkupTables()) {
    workbench::MarkupTable table;
    std::string error;
    if (!workbench::LoadMarkupTable(name, &table, &error)) {
      Complain(error);
      ++bad;
      continue;
    }
    std::printf("%-12s %-12s %-10s %s\n", table.name.c_str(), table.library.c_str(),
                table.exitSegments ? "exit" : "host", table.description.c_str());
  }
  return bad == 0 ? 0 : kExitFailed;
}

}  // namespace zev::zevhost
