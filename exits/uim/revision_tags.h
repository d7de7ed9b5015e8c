// Revision tags (":REV REFID=x." and ":EREV REFID=x.") only mark changed help
// text; they are removed so that they do not split the host's segments.
#pragma once

#include <string>

#include "zev/platform/code_page.h"

namespace zev::uim {

// Removes every revision tag from the line; true when one was removed.
bool RemoveRevisionTags(std::string* line, const platform::LeadByteTable& lead);

}  // namespace zev::uim
