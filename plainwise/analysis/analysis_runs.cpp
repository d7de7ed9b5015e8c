// PLWAnalyseFile, PLWAnalyse and PLWTermCollect.
#include "analysis_runs.h"

#include <atomic>
#include <string>

#include "context_files.h"
#include "engine_calls.h"
#include "engine_input.h"
#include "messages.h"
#include "zev/exits/entry_guard.h"

using zev::exits::GuardEntry;

namespace zev::plainwise {
namespace {

// Checked between steps, so a stop set during one step ends the run before the next step starts.
bool Stopped(const PlwContext* context) {
  return context->stop != 0;
}

// Releases the document's segments and its own tag table, keeping nothing.
void ClearDocument(PlwContext* context) {
  PLWFreeDoc(&context->document);
  // Zeroing leaves document.tagTable null, so the next LoadWorkingDocument loads the markup's tag
  // table again.
  context->document = ZEVBDOCUMENT{};
}

}  // namespace

bool SegmentWorkingCopy(PlwContext* context) {
  std::string copy = WorkingFolderPath(ZEV_PATH_SYSTEM) + "/" + context->shortName;
  bool ok = TAAnalyzeFile(copy.c_str(), context->ownerWindow, 0, 0, &context->segmenterWord) ==
            ZEV_NO_ERROR;
  std::string segmented = WorkingFolderPath(ZEV_PATH_SEGSOURCE) + "/" + context->shortName;
  // The segmenter can report success and still leave no segmented file. Setting stop here makes
  // later steps on this context end as well.
  if (ok && !Stopped(context) && !FindFile(segmented)) {
    context->stop = 1;
    ok = false;
  }
  if (ok) SetField(context->workingSegFile, segmented);
  return ok;
}

bool LoadWorkingDocument(PlwContext* context) {
  // The system tag table is loaded only once per context. A failed load leaves it null and does
  // not end the run.
  if (context->systemTagTable == nullptr &&
      TALoadTagTable("QFTAGS", &context->systemTagTable, 0, ZEV_REPORT) != ZEV_NO_ERROR)
    context->systemTagTable = nullptr;
  ZEVBDOCUMENT& document = context->document;
  if (document.tagTable == nullptr) {
    if (TALoadTagTable(context->markup, &document.tagTable, 0, ZEV_REPORT) != ZEV_NO_ERROR) {
      document.tagTable = nullptr;
      return false;
    }
    // The protect table is prepared only on a fresh load, not for a table kept from an earlier
    // run.
    TAPrepProtectTable(document.tagTable);
  }
  if (Stopped(context)) return false;
  if (FindFile(context->workingSegFile) &&
      ZEVBFileRead(context->workingSegFile, &document) == ZEV_NO_ERROR)
    return true;
  // No message is shown when the run was stopped, because a stop is not a missing file.
  if (!Stopped(context)) ShowError(context, kMessageFileMissing, {context->workingSegFile});
  return false;
}

bool RunEngine(PlwContext* context, bool terms) {
  if (Stopped(context) || !WriteEngineInput(context)) return false;
  // With /NODEL, analysis keeps a copy of the engine input, named by appending "PLW" to the
  // results path ("out.xml" becomes "out.xmlPLW"). Term collection keeps none.
  if (context->keepInput != 0 && !terms) {
    std::string kept = std::string(context->resultsPath) + "PLW";
    if (UtlCopy(context->engineInputFile, kept.c_str(), 1, 0, ZEV_REPORT) != ZEV_NO_ERROR)
      return false;
  }
  if (Stopped(context)) return false;
  // Stored atomically because the engine is given this word's address.
  std::atomic_ref<int32_t>(context->continueWord).store(1);
  EngineCalls engine = Engine();
  uint16_t flags = 0;
  std::string cause;
  {
    // FindListEntry gives -1 when the results file is not in the list, and then nothing is
    // unlocked. Otherwise the lock is taken back when this scope ends, before the flags are
    // reported.
    UnlockedEntry unlocked(context, FindListEntry(context, context->resultsPath));
    flags =
        terms ? engine.terms(&context->continueWord, context->engineInputFile, context->resultsPath,
                             context->dictionary, context->termFile)
              : engine.file(&context->continueWord, context->engineInputFile, context->resultsPath,
                            context->profile, context->dictionary, context->termFile);
    // The cause belongs to this thread's call.
    if (flags != 0 && engine.lastError != nullptr) cause = engine.lastError();
  }
  ReportEngineFlags(context, flags, cause);
  // Any nonzero flag word counts as failure, even after the report.
  return flags == 0;
}

}  // namespace zev::plainwise

using namespace zev::plainwise;

extern "C" int32_t PLWAnalyseFile(PlwContext* context) {
  if (context == nullptr) return 0;
  // A null context gives 0 before any work is done.
  return GuardEntry<int32_t>(0, [&] { return SegmentWorkingCopy(context) ? 1 : 0; });
}

extern "C" int32_t PLWAnalyse(PlwContext* context) {
  if (context == nullptr) return 0;
  return GuardEntry<int32_t>(0, [&] {
    bool loaded = LoadWorkingDocument(context);
    return loaded && RunEngine(context, false) ? 1 : 0;
  });
}

extern "C" int32_t PLWTermCollect(PlwContext* context) {
  if (context == nullptr) return 0;
  return GuardEntry<int32_t>(0, [&] {
    // Term collection always starts from a freshly read document and tag table. It does not reuse
    // one left by PLWAnalyse.
    ClearDocument(context);
    bool loaded = LoadWorkingDocument(context);
    return loaded && RunEngine(context, true) ? 1 : 0;
  });
}
