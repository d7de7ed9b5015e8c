// zevhost as a user runs it, and the whole road of one document through it:
// folder create, import, extract, translate, extract again and export, with
// every step's result compared to golden files. Tests of any markup use it
// with their own sample document and translation.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "test_support.h"

namespace zev::test {

struct ZevhostRun {
  int code = -1;
  std::string out;
  std::string err;
};

// A system root of its own, and zevhost run as a program in it.
class Workbench {
 public:
  Workbench();
  // Markup tables of the test are found before the shipped ones.
  void AddMarkupDirectory(const std::string& directory) { markupDirs_.push_back(directory); }
  // Standard input comes from `input`.
  ZevhostRun Run(const std::vector<std::string>& args,
                 const std::string& input = "/dev/null") const;

  std::string root() const { return dir_ / "root"; }
  std::string FolderPath(const std::string& name) const { return root() + "/ZEV/" + name + ".F00"; }
  std::string Scratch(const std::string& name) const { return dir_ / name; }
  // Every file below the root with its content (but the folders' lock
  // files), to see that a command left a folder as it was.
  std::map<std::string, std::string> Snapshot() const;

 private:
  ScratchDir dir_;
  std::vector<std::string> markupDirs_;
};

struct DocumentRoad {
  std::string markup;
  std::string sample;       // the source document
  std::string translation;  // XLIFF or tab-separated file; empty: nothing is translated
  // Directory of the expected files; each one that exists is compared:
  // "SSOURCE" (the segmented source), "extract.xlf" (before translating),
  // "STARGET" (after translating), "translated.xlf" (extracted again), "TARGET"
  // (exported). With ZEV_UPDATE_GOLDEN=1 set they are written instead.
  std::string golden;
  std::string sourceLanguage = "English(U.S.)";
  std::string targetLanguage = "German(national)";
  int translateExitCode = 0;  // 3 when the translation holds refused texts
  std::string codePage;       // the document's, when not the markup's
  // Whether the segmented target starts as a copy of the source (an exit
  // may clean its target after segmentation).
  bool targetStartsAsSource = true;
};

// Runs the road in folder ROAD of the bench; the document is named after the
// sample file.
void RunDocumentRoad(const Workbench& bench, const DocumentRoad& road);

}  // namespace zev::test
