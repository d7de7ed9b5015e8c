// PLWWriteDoc: the changed working document written back to the document
// file and to the workbench's segmented file. Both new files are made beside
// their targets first and put in place one after the other; when the second
// cannot be put in place, the first gets its old content back, so that a
// failure leaves the two as they were and in step with each other.
#include <optional>
#include <string>

#include "context_files.h"
#include "messages.h"
#include "zev/exits/entry_guard.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/temp_file.h"

namespace zev::plainwise {
namespace {

// A new file beside `target`, removed unless it was put in place.
std::optional<platform::TempFile> StageBeside(const PlwContext* context,
                                              const std::string& target) {
  std::optional<std::string> path =
      platform::CreateSiblingTempFileName(platform::DirectoryOf(target));
  if (!path) {
    ShowError(context, kMessageCannotWrite, {target, "no new file can be made in its directory"});
    return std::nullopt;
  }
  return platform::TempFile(*path);
}

// Puts a staged file in the target's place in one step, the target's lock
// released meanwhile. The core services refuse a target that another
// program holds.
bool PutInPlace(PlwContext* context, int index, const std::string& staged,
                const std::string& target) {
  UnlockedEntry unlocked(context, index);
  return UtlCopy(staged.c_str(), target.c_str(), 1, 0, ZEV_REPORT) == ZEV_NO_ERROR;
}

bool WriteBack(PlwContext* context) {
  const std::string document = context->documentPath;
  const std::string workbench = context->workbenchSegFile;
  const std::string working = context->workingSegFile;
  if (ZEVBFileWrite(working.c_str(), &context->document) != ZEV_NO_ERROR) {
    ShowError(context, kMessageCannotWrite, {working, "the document cannot be written"});
    return false;
  }
  std::optional<platform::TempFile> newDocument = StageBeside(context, document);
  if (!newDocument) return false;
  uint16_t count = 1;
  if (ZEVUnSeg(working.c_str(), newDocument->path().c_str(), nullptr, &count, PLW_WORKING_FOLDER) !=
          ZEV_NO_ERROR ||
      count == 0) {
    ShowError(context, kMessageCannotWrite, {document, "it cannot be rebuilt from its segments"});
    return false;
  }
  std::optional<platform::TempFile> newSegmented = StageBeside(context, workbench);
  if (!newSegmented ||
      UtlCopy(working.c_str(), newSegmented->path().c_str(), 1, 0, ZEV_REPORT) != ZEV_NO_ERROR)
    return false;
  // The document as it was, to be put back when the segmented file fails.
  std::optional<platform::TempFile> oldDocument = StageBeside(context, document);
  if (!oldDocument) return false;
  bool hadDocument = platform::FileExists(document);
  if (hadDocument &&
      UtlCopy(document.c_str(), oldDocument->path().c_str(), 1, 0, ZEV_REPORT) != ZEV_NO_ERROR)
    return false;

  int documentIndex = context->currentTriple;
  int workbenchIndex = context->currentTriple + 1;
  if (documentIndex >= context->fileCount) documentIndex = -1;
  if (workbenchIndex >= context->fileCount) workbenchIndex = -1;
  if (!PutInPlace(context, documentIndex, newDocument->path(), document)) return false;
  if (PutInPlace(context, workbenchIndex, newSegmented->path(), workbench)) return true;
  // Back as it was: the old document, or none when there was none.
  if (hadDocument)
    PutInPlace(context, documentIndex, oldDocument->path(), document);
  else
    UtlDelete(document.c_str(), 0, ZEV_REPORT);
  return false;
}

}  // namespace
}  // namespace zev::plainwise

using namespace zev::plainwise;

extern "C" int32_t PLWWriteDoc(PlwContext* context) {
  if (context == nullptr) return 0;
  bool changed = (context->document.changed & ZEVB_CHANGED) != 0 ||
                 (context->changed & PLW_CHANGED_PROPOSAL) != 0;
  if (!changed) return 1;
  return zev::exits::GuardEntry<int32_t>(0, [&]() -> int32_t {
    if (WriteBack(context)) return 1;
    // Written to the working file perhaps, but not back: still to be saved.
    context->document.changed |= ZEVB_CHANGED;
    return 0;
  });
}
