// TAAnalyzeFile (the host's segmentation of a folder document) and ZEVUnSeg
// (the host's unsegmenter).
#include <string>

#include "file_contents.h"
#include "folder_changes.h"
#include "host_messages.h"
#include "object_names.h"
#include "receivers.h"
#include "zev/exits/entry_guard.h"
#include "zev/exits/segment_markup.h"
#include "zev/host/folder_layout.h"
#include "zev/workbench/document_store.h"
#include "zev/workbench/host_segmenter.h"
#include "zev/workbench/markup_table.h"

using zev::exits::GuardEntry;

namespace zev::zevdll {
namespace {

Outcome Analyze(const char* document, ZEVHWND owner, volatile int32_t* stop) {
  ObjectName name;
  if (document == nullptr || !ParseDocumentObject(document, &name))
    return Outcome::Failed(ZEV_ERROR_INVALID_PARAMETER, "it names no document of a folder");
  host::Properties properties = host::ReadDocumentProperties(name.folderPath, name.document);
  if (properties.markup.empty())
    return Outcome::Failed(ZEV_ERROR_INVALID_DATA, "its properties name no markup");
  workbench::MarkupTable table;
  std::string error;
  if (!workbench::LoadMarkupTable(properties.markup, &table, &error))
    return Outcome::Failed(ZEV_ERROR_FILE_NOT_FOUND, error);
  workbench::DocumentFiles files = workbench::FilesOf(name.folderPath, name.document);
  auto stopped = [stop] { return stop != nullptr && __atomic_load_n(stop, __ATOMIC_RELAXED) != 0; };
  std::string source;
  if (Outcome read = ReadWholeFile(files.source, &source, stopped); !read.ok()) return read;

  ZEVRECEIVERS receivers = CurrentReceivers();
  auto progress = [&](int percent) {
    if (receivers.progress != nullptr) receivers.progress(receivers.context, owner, percent);
  };
  std::string segmented;
  if (!workbench::SegmentPreparedText(table, source, progress, stopped, &segmented))
    return Outcome::Failed(ZEV_ERROR_STOPPED, "it was stopped");
  // The numbers of a record of translated segments meant the old segments.
  return ChangeFilesTogether(name.folderPath, "segment " + name.document,
                             {{files.segmentedSource, segmented, false, {}},
                              {files.segmentedTarget, segmented, false, {}},
                              {files.translated, {}, true, {}}});
}

}  // namespace
}  // namespace zev::zevdll

using namespace zev;
using namespace zev::zevdll;

extern "C" uint16_t TAAnalyzeFile(const char* document, ZEVHWND owner, uint16_t, uintptr_t,
                                  volatile int32_t* stop) {
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint16_t {
    Outcome outcome = Analyze(document, owner, stop);
    if (outcome.code == ZEV_ERROR_STOPPED) return outcome.code;
    return Report(outcome, ZEV_REPORT, kMessageCannotSegment,
                  {document != nullptr ? document : ""});
  });
}

extern "C" uint16_t ZEVUnSeg(const char* segmentedFile, const char* target, const void*,
                             uint16_t* count, const char*) {
  uint16_t wanted = count != nullptr ? *count : 1;
  if (count != nullptr) *count = 0;
  if (segmentedFile == nullptr || target == nullptr || wanted == 0)
    return ZEV_ERROR_INVALID_PARAMETER;
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint16_t {
    std::string segmented;
    Outcome outcome = ReadWholeFile(segmentedFile, &segmented);
    if (outcome.ok()) outcome = ReplaceFileContent(target, zev::exits::UnsegmentText(segmented));
    if (!outcome.ok()) return outcome.code;
    if (count != nullptr) *count = 1;
    return ZEV_NO_ERROR;
  });
}
