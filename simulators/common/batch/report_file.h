// The listing report of a run on its way to the report file. The listing is
// written to a temporary file first, and only a whole one reaches the
// report: without /A it takes the report's place in one step, with /A it is
// appended in one piece under a lock. A run that fails, is interrupted or
// runs beside another on the same report never leaves a cut or mixed report
// behind, and an old report stays as it was until the new one is complete.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "zev/exits/produced_file.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/temp_file.h"

namespace zev::simulators {

class ReportFile {
 public:
  // False when no listing can be written for `path` (a directory or a
  // device of that name, no room for the temporary file).
  bool Open(const std::string& path, bool append);
  std::FILE* get() const { return out_.get(); }
  // The temporary file that holds the listing so far.
  const std::string& temporaryPath() const;
  // Closes the listing and puts it into the report; false, with the cause
  // in `why`, when that failed (the report is then as it was).
  bool Commit(std::string* why);

 private:
  std::string path_;
  bool append_ = false;
  std::optional<platform::ReplacementFile> replacement_;  // without /A
  std::optional<platform::TempFile> piece_;               // with /A
  exits::StdioFile out_;
};

}  // namespace zev::simulators
