// PLWWriteDoc: the changed working document written back to the document
// file and to the workbench's segmented file. Both new files are made in the
// working folder first. Inside a translation folder the core services put
// them in place together under the folder's lock and journal, so that a
// crash between the two leaves neither changed. Elsewhere they are put in
// place one after the other; when the second cannot be, the first gets its
// old content back, so that a failure leaves the two as they were.
#include <optional>
#include <string>

#include "context_files.h"
#include "file_content.h"
#include "messages.h"
#include "zev/exits/entry_guard.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/temp_file.h"

namespace zev::plainwise {
namespace {

// A new file in `directory` for what is to become `target`, removed when it
// goes out of scope.
std::optional<platform::TempFile> Stage(const PlwContext* context, const std::string& directory,
                                        const std::string& target) {
  std::optional<std::string> path = platform::CreateSiblingTempFileName(directory);
  if (!path) {
    ShowError(context, kMessageCannotWrite, {target, "no new file can be made in " + directory});
    return std::nullopt;
  }
  return platform::TempFile(*path);
}

// The new files are made in the working folder, which this context keeps to
// itself, not beside their targets: taking a translation folder's lock
// sweeps its directories of such files, and the core services copy them in
// place anyway. One left by a crash is swept when the working folder is
// next segmented.
std::optional<platform::TempFile> StageNew(const PlwContext* context, const std::string& target) {
  return Stage(context, WorkingFolderPath(ZEV_PATH_SOURCE), target);
}

// Puts a staged file in the target's place in one step, the target's lock
// released meanwhile. The core services refuse a target that another
// program holds.
bool PutInPlace(PlwContext* context, int index, const std::string& staged,
                const std::string& target) {
  UnlockedEntry unlocked(context, index);
  return UtlCopy(staged.c_str(), target.c_str(), 1, 0, ZEV_REPORT) == ZEV_NO_ERROR;
}

// The working folder's copy of the document, as it was prepared or last
// written back; "" when there is none.
std::string WorkingCopy(const PlwContext* context) {
  std::string directory = WorkingFolderPath(ZEV_PATH_SOURCE);
  if (directory.empty() || context->shortName[0] == '\0') return "";
  std::string copy = directory + "/" + context->shortName;
  return platform::FileExists(copy) ? copy : "";
}

// Whether another program changed the document since it was prepared. One
// that keeps no file locks (a zevhost command, or any program while a
// find-and-change context, which holds no locks, is open) may have; writing
// over it would lose its change.
bool ChangedElsewhere(const PlwContext* context, const std::string& document,
                      const std::string& copy) {
  if (copy.empty() || !platform::FileExists(document)) return false;
  std::string now, prepared;
  if (!ReadContent(document, false, &now) || !ReadContent(copy, false, &prepared)) return true;
  if (now == prepared) return false;
  ShowError(context, kMessageCannotWrite,
            {document, "another program changed it since it was read"});
  return true;
}

// The document as written back becomes the working folder's copy, for the
// next write-back to compare with. The document is written back already:
// should the copy fail, it goes, so that a later write-back is not refused
// for a change nobody made.
bool KeepCopy(const std::string& document, const std::string& copy) {
  if (!copy.empty() && UtlCopy(document.c_str(), copy.c_str(), 1, 0, ZEV_NO_REPORT) != 0)
    UtlDelete(copy.c_str(), 0, ZEV_NO_REPORT);
  return true;
}

bool WriteBack(PlwContext* context) {
  const std::string document = context->documentPath;
  const std::string workbench = context->workbenchSegFile;
  const std::string working = context->workingSegFile;
  const std::string copy = WorkingCopy(context);
  if (ChangedElsewhere(context, document, copy)) return false;
  if (ZEVBFileWrite(working.c_str(), &context->document) != ZEV_NO_ERROR) {
    ShowError(context, kMessageCannotWrite, {working, "the document cannot be written"});
    return false;
  }
  std::optional<platform::TempFile> newDocument = StageNew(context, document);
  if (!newDocument) return false;
  uint16_t count = 1;
  if (ZEVUnSeg(working.c_str(), newDocument->path().c_str(), nullptr, &count, PLW_WORKING_FOLDER) !=
          ZEV_NO_ERROR ||
      count == 0) {
    ShowError(context, kMessageCannotWrite, {document, "it cannot be rebuilt from its segments"});
    return false;
  }
  std::optional<platform::TempFile> newSegmented = StageNew(context, workbench);
  if (!newSegmented ||
      UtlCopy(working.c_str(), newSegmented->path().c_str(), 1, 0, ZEV_REPORT) != ZEV_NO_ERROR)
    return false;
  int documentIndex = context->currentTriple;
  int workbenchIndex = context->currentTriple + 1;
  if (documentIndex >= context->fileCount) documentIndex = -1;
  if (workbenchIndex >= context->fileCount) workbenchIndex = -1;
  {
    UnlockedEntry unlockedDocument(context, documentIndex);
    UnlockedEntry unlockedWorkbench(context, workbenchIndex);
    const char* sources[] = {newDocument->path().c_str(), newSegmented->path().c_str()};
    const char* targets[] = {document.c_str(), workbench.c_str()};
    uint16_t together = UtlCopyFilesTogether(2, sources, targets, ZEV_REPORT);
    if (together != ZEV_ERROR_INVALID_PARAMETER)
      return together == ZEV_NO_ERROR && KeepCopy(document, copy);
  }

  // Not in one folder. The document as it was, to be put back when the
  // segmented file fails.
  std::optional<platform::TempFile> oldDocument =
      Stage(context, platform::DirectoryOf(document), document);
  if (!oldDocument) return false;
  bool hadDocument = platform::FileExists(document);
  if (hadDocument &&
      UtlCopy(document.c_str(), oldDocument->path().c_str(), 1, 0, ZEV_REPORT) != ZEV_NO_ERROR)
    return false;
  if (!PutInPlace(context, documentIndex, newDocument->path(), document)) return false;
  if (PutInPlace(context, workbenchIndex, newSegmented->path(), workbench))
    return KeepCopy(document, copy);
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
