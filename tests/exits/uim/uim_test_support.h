// Helpers for the UIM exit's tests: running a pass over a text, loading the
// exit, and a scoped ANSI code page.
#pragma once

#include <string>

#include "zev/exits/exit_contract.h"
#include "zev/platform/code_page.h"
#include "zev/platform/library.h"

namespace zev::test {

std::string UimData(const std::string& name);

// The preparation and the export rewrite over a text, through files.
std::string PrepareText(const std::string& source);
std::string ExportText(const std::string& translated);

}  // namespace zev::test
