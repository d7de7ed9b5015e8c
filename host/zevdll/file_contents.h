// Reading a whole file for the calls that take one in at once (segmented
// files, documents to segment). Only a regular file is read: a pipe would
// wait for a writer and a device never ends.
#pragma once

#include <functional>
#include <string>

#include "outcome.h"

namespace zev::zevdll {

// `stopped`, when given, is asked between pieces; a true answer ends the
// read with ZEV_ERROR_STOPPED.
Outcome ReadWholeFile(const std::string& path, std::string* content,
                      const std::function<bool()>& stopped = {});

}  // namespace zev::zevdll
