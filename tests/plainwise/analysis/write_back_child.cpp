// A program that writes a folder document back as the style editor does:
// DOC and SEG (its segmented file) go through the library's road, the first
// word of segment 1 is replaced by WORD, and the document is written back.
// The crash test stops it at each of its file steps in turn. Exit code 0
// when the document was written back, 1 when not, 2 when the road failed.
#include <cstdio>
#include <string>
#include <vector>

#include "analysis_runs.h"
#include "zev/plainwise/zevplw.h"
#include "zev/platform/c_buffer.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fputs("usage: plw_write_back_child DOC SEG RESULTS WORD\n", stderr);
    return 2;
  }
  void* block = nullptr;
  if (UtlAlloc(&block, 0, sizeof(PlwContext), ZEV_NOMSG) == 0) return 2;
  auto* context = static_cast<PlwContext*>(block);
  SetupUtils(nullptr, nullptr);
  std::vector<std::string> words = {
      "plw_write_back_child",
      "/FILES=(" + std::string(argv[1]) + "," + argv[2] + "," + argv[3] + ")", "/MARKUP=ZEVANSI",
      "/SRCLNG=English(U.S.)"};
  std::vector<char*> vector;
  for (std::string& w : words) vector.push_back(w.data());
  uint8_t flags = 0;
  int code = 2;
  bool ready =
      CheckCmdLine(static_cast<uint16_t>(vector.size()), vector.data(), context, &flags) != 0 &&
      PLWLockFileList(context) != 0 && PLWHandlers(nullptr) != 0 &&
      PLWCreateFolderStruct(context, PLW_WORKING_FOLDER) != 0;
  // The current triple: the first.
  context->currentTriple = 0;
  context->resultsLockIndex = 2;
  zev::platform::CopyToBuffer(argv[1], context->documentPath, sizeof context->documentPath);
  zev::platform::CopyToBuffer(argv[2], context->workbenchSegFile, sizeof context->workbenchSegFile);
  zev::platform::CopyToBuffer(argv[3], context->resultsPath, sizeof context->resultsPath);
  if (ready && PLWPrepFile(context) != 0 && PLWCopySegFile(context) != 0 &&
      zev::plainwise::LoadWorkingDocument(context)) {
    const ZEVBSEGMENT* first = ZEVBGetSeg(&context->document, 1);
    std::string text = first != nullptr && first->text != nullptr ? first->text : "";
    auto blank = static_cast<uint16_t>(text.find(' '));
    code = PLWUseProposal(context, 1, 0, blank, argv[4], PLW_PROPOSAL_REPLACE) != 0 &&
                   PLWWriteDoc(context) != 0
               ? 0
               : 1;
  }
  PLWUnLockFileList(context);
  PLWFreeContext(context);
  UtlAlloc(&block, 0, 0, ZEV_NOMSG);
  return code;
}
