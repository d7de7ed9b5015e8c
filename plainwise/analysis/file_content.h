// Whole files read and written through the core services, so that their
// locks hold and their failures are shown.
#pragma once

#include <string>

#include "zev/plainwise/zevplw.h"

namespace zev::plainwise {

// Reads a whole file (created empty when missing and `create` is set).
// False with the core services' message shown.
bool ReadContent(const std::string& path, bool create, std::string* content);

// Writes `content` over `target` in one step: into a new file beside it
// first, so that a failed write leaves the target as it was.
bool ReplaceContent(const PlwContext* context, const std::string& target,
                    const std::string& content);

}  // namespace zev::plainwise
