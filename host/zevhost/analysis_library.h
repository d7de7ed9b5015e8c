// The analysis library (zevplw.so, with its engine intrnplw.so) as zevhost
// uses it: loaded when a command needs it, so that the other commands work
// where the analysis is not installed.
#pragma once

#include <string>

#include "zev/plainwise/zevplw.h"

namespace zev::zevhost {

// The entry points of zevplw that zevhost calls.
struct AnalysisLibrary {
  decltype(&SetupUtils) setupUtils;
  decltype(&CheckCmdLine) checkCmdLine;
  decltype(&PLWLockFileList) lockFileList;
  decltype(&PLWUnLockFileList) unlockFileList;
  decltype(&PLWHandlers) handlers;
  decltype(&PLWCreateFolderStruct) createFolderStruct;
  decltype(&PLWPrepFile) prepFile;
  decltype(&PLWCopySegFile) copySegFile;
  decltype(&PLWLoadPLWResults) loadResults;
  decltype(&PLWSavePLWResults) saveResults;
  decltype(&PLWConvertToSourcePos) convertToSourcePos;
  decltype(&PLWGetExcptFromType) ruleTitle;
  decltype(&PLWUseProposal) useProposal;
  decltype(&PLWWriteDoc) writeDoc;
  decltype(&PLWProgressCancel) progressCancel;
  decltype(&PLWFreeContext) freeContext;
};

// Loads the library once for the process and keeps it; null with `error`
// saying what is missing when it cannot be loaded.
const AnalysisLibrary* LoadAnalysisLibrary(std::string* error);

}  // namespace zev::zevhost
