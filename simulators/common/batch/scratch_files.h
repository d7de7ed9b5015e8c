// The screen image and listing files of a run. Without /T they are safe
// temporary files, removed at the end of the run, also when it fails or is
// interrupted (Ctrl-C, SIGTERM, SIGHUP, SIGQUIT, or SIGPIPE when the console
// is piped into a program that stopped reading); with /T they carry the fixed names
// STEM.001, STEM.002 ... in the report directory and are kept. Other files
// of the run (the report on its way) may be removed at an interrupt too.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "zev/platform/removal_at_signal.h"
#include "zev/platform/temp_file.h"

namespace zev::simulators {

class ScratchFiles {
 public:
  ScratchFiles(std::string stem, bool keep, std::string reportDirectory);
  ~ScratchFiles();
  ScratchFiles(const ScratchFiles&) = delete;
  ScratchFiles& operator=(const ScratchFiles&) = delete;

  // Creates file `number` (1 to 99) empty and returns its path; empty when it
  // cannot be created.
  std::string Create(int number);
  // The path of a file made by Create (empty before).
  std::string Path(int number) const;

  // A file of the run that an interrupt removes until the end of the run
  // (its owner removes it otherwise).
  void RemoveAtInterrupt(const std::string& path);

 private:
  platform::RemovalAtSignal removal_;
  std::string stem_;
  bool keep_;
  std::string directory_;
  std::map<int, platform::TempFile> temporary_;
  std::map<int, std::string> fixed_;
};

}  // namespace zev::simulators
