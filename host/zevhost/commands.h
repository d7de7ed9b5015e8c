// The commands of zevhost. Each returns the program's exit code.
#pragma once

#include "arguments.h"

namespace zev::zevhost {

// Exit codes: the entry point or command failed; the command line or its
// inputs were wrong (nothing was done).
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

int RunFolderCommand(int argc, char** argv);
int RunCallCommand(int argc, char** argv);

// Prints "zevhost: <message>" on standard error.
void Complain(const std::string& message);

}  // namespace zev::zevhost
