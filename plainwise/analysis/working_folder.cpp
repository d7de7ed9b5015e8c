// The working folder "$$PLW$$.F00": its creation and removal, the copy of the
// document in it (PLWPrepFile) and its segmented file (PLWCopySegFile).
#include <cstring>
#include <string>

#include "context_files.h"
#include "messages.h"
#include "zev/exits/entry_guard.h"

using zev::exits::GuardEntry;

namespace zev::plainwise {
namespace {

// Property objects are created afresh: properties left by an earlier run
// are deleted first.
ZEVHPROP CreateAfresh(const std::string& object, uint16_t propClass) {
  // Tries to create first. A null handle leads to a delete of any earlier properties under the
  // same name and one more create. The second attempt's handle, null or not, is what the caller
  // gets, and the error codes are not read.
  uint16_t error = 0;
  ZEVHPROP handle = CreateProperties(object.c_str(), nullptr, propClass, &error);
  if (handle != nullptr) return handle;
  DeleteProperties(object.c_str(), nullptr, &error);
  return CreateProperties(object.c_str(), nullptr, propClass, &error);
}

// Makes the source, segmented source, segmented target and property directories for folderName,
// holds the working folder, then saves a folder properties record named by the system path plus
// "/" plus folderName. It returns 1 only when that record is both put and saved. Any earlier
// failure returns 0 and leaves the directories already made in place.
int32_t CreateFolderStruct(PlwContext* context, const char* folderName) {
  for (uint16_t kind :
       {ZEV_PATH_SOURCE, ZEV_PATH_SEGSOURCE, ZEV_PATH_SEGTARGET, ZEV_PATH_PROPERTY}) {
    char path[ZEV_MAX_PATH];
    if (UtlMakeZEVPath(path, 0, kind, folderName) == nullptr) {
      ShowError(context, kMessageNoProperties, {folderName});
      return 0;
    }
    // This branch shows no message of its own, because ZEV_REPORT is handed to the directory call.
    if (UtlMkMultDir(path, ZEV_REPORT) != ZEV_NO_ERROR) return 0;
  }
  char folder[ZEV_MAX_PATH];
  // The folder must be held before its properties are written. When holding fails, nothing is
  // written.
  if (UtlMakeZEVPath(folder, 0, ZEV_PATH_SYSTEM, folderName) == nullptr ||
      !HoldWorkingFolder(context, folder))
    return 0;
  // The record is zeroed, so every field not set below stays empty.
  auto* record = AllocateZeroed<ZEVPROPERTIES>(sizeof(ZEVPROPERTIES));
  if (record == nullptr) return 0;
  char system[ZEV_MAX_PATH];
  UtlMakeZEVPath(system, 0, ZEV_PATH_SYSTEM, nullptr);
  record->kind = ZEV_PROP_CLASS_FOLDER;
  SetField(record->name, folderName);
  SetField(record->path, system);
  SetField(record->markup, context->markup);
  SetField(record->memory, UtlGetFnameFromPath(context->memory));
  SetField(record->sourceLanguage, context->sourceLanguage);
  SetField(record->targetLanguage, context->sourceLanguage);

  int32_t result = 0;
  std::string object = std::string(system) + "/" + folderName;
  ZEVHPROP handle = CreateAfresh(object, ZEV_PROP_CLASS_FOLDER);
  if (handle == nullptr) {
    ShowError(context, kMessageNoProperties, {folderName});
  } else {
    uint16_t error = 0;
    if (PutAllProperties(handle, record, &error) == ZEV_NO_ERROR &&
        SaveProperties(handle, &error) == ZEV_NO_ERROR)
      result = 1;
    else
      ShowError(context, kMessagePropertiesNotSaved);
    // The handle is closed without the save flag, because SaveProperties has already saved it when
    // that could be done.
    CloseProperties(handle, 0, &error);
  }
  // Every path that reaches the allocation frees the record here, whether the save worked or not.
  Release(record);
  return result;
}

// The result reflects only the directory removal. The property delete is tried either way and its
// error is ignored.
int32_t RemoveFolderStruct(const char* folderName) {
  char path[ZEV_MAX_PATH];
  if (UtlMakeZEVPath(path, 0, ZEV_PATH_SYSTEM, folderName) == nullptr) return 0;
  bool removed = UtlRemoveDir(path, ZEV_REPORT) == ZEV_NO_ERROR;
  uint16_t error = 0;
  DeleteProperties(path, nullptr, &error);
  return removed ? 1 : 0;
}

// Returns 1 when the file is found and then rewrites the name part of the caller's buffer in
// place, which is why path is not const. For example, "report.TXT" found as "Report.txt" becomes
// "Report.txt".
int32_t FileExist(char* path) {
  std::optional<ZEVFINDDATA> found = FindFile(path);
  if (!found) return 0;
  // The same name in the file system's spelling: the same length, as only
  // letter case may differ.
  char* name = const_cast<char*>(UtlGetFnameFromPath(path));
  std::size_t length = std::strlen(name);
  // When the lengths differ, the name is left as the caller gave it.
  if (std::strlen(found->name) == length) std::memcpy(name, found->name, length);
  return 1;
}

// Runs in order: the document must exist, which also sets its name's spelling; its short name is
// stored in the context; document properties are created afresh in the working folder; and the
// document is copied into the source folder under the short name. Only a successful copy returns
// 1.
int32_t PrepFile(PlwContext* context) {
  if (FileExist(context->documentPath) == 0) {
    ShowError(context, kMessageFileMissing, {context->documentPath});
    return 0;
  }
  const char* longName = UtlGetFnameFromPath(context->documentPath);
  char shortName[ZEV_SHORT_NAME_BUFFER] = "";
  if (FolLongToShortDocName(longName, shortName) != ZEV_NO_ERROR) {
    ShowError(context, kMessageNoProperties, {longName});
    return 0;
  }
  SetField(context->shortName, shortName);

  std::string folder = WorkingFolderPath(ZEV_PATH_SYSTEM);
  ZEVHPROP handle = CreateAfresh(folder + "/" + shortName, ZEV_PROP_CLASS_DOCUMENT);
  if (handle == nullptr) {
    ShowError(context, kMessageNoProperties, {shortName});
    return 0;
  }
  auto* record = AllocateZeroed<ZEVPROPERTIES>(sizeof(ZEVPROPERTIES));
  uint16_t error = 0;
  bool saved = false;
  if (record != nullptr) {
    record->kind = ZEV_PROP_CLASS_DOCUMENT;
    SetField(record->markup, context->markup);
    SetField(record->longName, longName);
    saved = PutAllProperties(handle, record, &error) == ZEV_NO_ERROR;
  }
  // CloseProperties is evaluated before `saved`, so the handle is closed even when the record
  // could not be put. The result is true only when both the put and the close succeeded.
  saved = CloseProperties(handle, ZEV_PROP_SAVE, &error) == ZEV_NO_ERROR && saved;
  Release(record);
  if (!saved) {
    ShowError(context, kMessageNoProperties, {shortName});
    return 0;
  }
  std::string copy = WorkingFolderPath(ZEV_PATH_SOURCE) + "/" + shortName;
  // The copy replaces the earlier one in one step, whatever its attributes.
  return UtlCopy(context->documentPath, copy.c_str(), 1, 0, ZEV_REPORT) == ZEV_NO_ERROR ? 1 : 0;
}

// Whether the workbench's segmented file is older than the document. Files
// that cannot be found count as equal.
bool SegmentedFileIsOlder(const PlwContext* context) {
  std::optional<ZEVFINDDATA> segmented = FindFile(context->workbenchSegFile);
  std::optional<ZEVFINDDATA> document = FindFile(context->documentPath);
  if (!segmented || !document) return false;
  // FAT dates and times sort as numbers when the date leads: compared whole,
  // so that no difference overflows.
  auto stamp = [](const ZEVFILESTATUS& s) {
    // The date goes to the high 16 bits and the time to the low ones. For example, date 0x5A21 and
    // time 0x6000 give 0x5A216000, which compares correctly across both days and times.
    return (static_cast<uint32_t>(s.writeDate) << 16) | s.writeTime;
  };
  // The comparison is strict, so equal stamps count as not older and the workbench file is copied.
  return stamp(segmented->status) < stamp(document->status);
}

// The working path is stored in the context before anything else, so it is set even when the
// document is segmented anew. A workbench file that is not older is copied in. When it is older,
// or the copy fails, PLWFile segments the document again.
int32_t CopySegFile(PlwContext* context) {
  std::string working = WorkingFolderPath(ZEV_PATH_SEGSOURCE) + "/" + context->shortName;
  SetField(context->workingSegFile, working);
  bool copied = false;
  if (!SegmentedFileIsOlder(context)) {
    // Entry currentTriple + 1 is the workbench file's entry. Its lock is lifted only for the scope
    // of this block.
    UnlockedEntry unlocked(context, context->currentTriple + 1);
    // ZEV_NOMSG keeps a failed copy silent, because the fallback below follows it.
    copied = UtlCopy(context->workbenchSegFile, working.c_str(), 1, 0, ZEV_NOMSG) == ZEV_NO_ERROR;
  }
  if (copied) return 1;
  // A context without a results file (a find-and-change one) has nowhere to
  // put findings: it wants the segments only.
  context->analysisMode = PLW_MODE_SEGMENT;
  // For example, a context with a results path runs in segment mode plus engine mode, while one
  // without a results path runs in segment mode only.
  if (context->resultsPath[0] != '\0') context->analysisMode |= PLW_MODE_ENGINE;
  return PLWFile(context);
}

}  // namespace
}  // namespace zev::plainwise

using namespace zev::plainwise;

// Each exported entry returns 0 for a null argument before anything runs. GuardEntry then runs the
// inner function with 0 as its fallback result.
extern "C" int32_t PLWCreateFolderStruct(PlwContext* context, const char* folderName) {
  if (context == nullptr || folderName == nullptr) return 0;
  return GuardEntry<int32_t>(0, [&] { return CreateFolderStruct(context, folderName); });
}

extern "C" int32_t PLWRemoveFolderStruct(const char* folderName) {
  if (folderName == nullptr) return 0;
  return GuardEntry<int32_t>(0, [&] { return RemoveFolderStruct(folderName); });
}

extern "C" int32_t PLWFileExist(char* path) {
  if (path == nullptr) return 0;
  return GuardEntry<int32_t>(0, [&] { return FileExist(path); });
}

extern "C" int32_t PLWPrepFile(PlwContext* context) {
  if (context == nullptr) return 0;
  return GuardEntry<int32_t>(0, [&] { return PrepFile(context); });
}

extern "C" int32_t PLWCopySegFile(PlwContext* context) {
  if (context == nullptr) return 0;
  return GuardEntry<int32_t>(0, [&] { return CopySegFile(context); });
}
