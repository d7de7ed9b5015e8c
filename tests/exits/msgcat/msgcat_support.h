// Helpers of the message-catalogue exit tests: running the exits as the host
// does, the host folder layout around an export, the outside programs used as
// oracles (gencat, localedef) and reading compiled catalogues back.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "test_support.h"
#include "vorxpg4.h"
#include "zev/platform/library.h"

namespace zev::test {

// The host's side of vorxpg4: import with ZEVPRESEG2, export with ZEVPREUNSEG2
// from the "STARGET" directory of a folder whose "SSOURCE" holds the
// segmented source.
class Xpg4Host {
 public:
  Xpg4Host() : exit_("vorxpg4") {}
  const ExitLibrary& exit() const { return exit_; }
  const ScratchDir& dir() const { return dir_; }

  // The segmented file the import produces from `catalogue`.
  std::string Import(const std::string& catalogue, ZEVHWND window = nullptr);
  // The segmented file the export produces from `target`, with `source` as
  // the segmented source beside it.
  std::string Export(const std::string& target, const std::string& source);
  // Import, export and the host's removal of the markup; `translate` may
  // change the segmented target in between.
  std::string RoundTrip(const std::string& catalogue,
                        const std::vector<std::pair<std::string, std::string>>& translations = {});

 private:
  ExitLibrary exit_;
  ScratchDir dir_;
};

// Replaces each translatable segment whose text, without its trailing
// whitespace, is a key of `translations`; the trailing whitespace stays, as
// the host keeps a segment's line end. Fails the test for an unused entry.
std::string Translate(const std::string& segmented,
                      const std::vector<std::pair<std::string, std::string>>& translations);

// The texts of the translatable segments, in order.
std::vector<std::string> TranslatableTexts(const std::string& segmented);

struct ProgramRun {
  int status = -1;
  std::string output;       // standard output
  std::string diagnostics;  // standard error
};

// Runs a program with arguments and extra environment entries ("NAME=value"),
// without a shell.
ProgramRun RunProgram(const std::vector<std::string>& argv,
                      const std::vector<std::string>& environment = {});

// Compiles a catalogue source with gencat under `environment`.
struct Catalogue {
  int status = -1;
  std::string binary;
  std::string diagnostics;
};
Catalogue Gencat(const std::string& source, const std::string& workDir,
                 const std::vector<std::string>& environment);

// The environment under which gencat reads Shift-JIS sources: a locale built
// in `dir`. Empty when it could not be built.
std::vector<std::string> ShiftJisEnvironment(const std::string& dir);
std::vector<std::string> Utf8Environment();

// Messages read back from a compiled catalogue; "<missing>" for an absent one.
std::string CatGets(const std::string& catalogue, int set, int number);

std::string DataFile(const std::string& name);

// Text written in UTF-8 as the bytes of code page 932.
std::string Cp932(const std::string& utf8);

}  // namespace zev::test
