// The working document's state for the style editor (changes, selection,
// display style), and the release of documents and contexts.
#include "context_files.h"
#include "document_window.h"
#include "engine_calls.h"
#include "messages.h"
#include "results_store.h"
#include "string_pool.h"
#include "zev/exits/entry_guard.h"

using zev::exits::GuardEntry;
using namespace zev::plainwise;

// Yes lets the caller go on: it is given when there is no context, or when neither the document's
// changed bit nor the proposal bit is set. Otherwise the user is asked, with the document's path
// named, and GuardEntry is handed Cancel as its fallback answer.
extern "C" uint16_t PLWQueryChanges(PlwContext* context) {
  if (context == nullptr) return ZEV_ANSWER_YES;
  bool changed = (context->document.changed & ZEVB_CHANGED) != 0 ||
                 (context->changed & PLW_CHANGED_PROPOSAL) != 0;
  if (!changed) return ZEV_ANSWER_YES;
  return GuardEntry<uint16_t>(ZEV_ANSWER_CANCEL, [&] {
    return Ask(context, kMessageSaveChanges, ZEV_STYLE_YESNOCANCEL, {context->documentPath});
  });
}

// Gives 1 only when the document holds segments and a mark of non-zero length; a null context
// gives 0.
extern "C" int32_t PLWCutCopyEnabled(PlwContext* context) {
  return context != nullptr && context->document.segmentCount != 0 &&
                 context->document.markLength != 0
             ? 1
             : 0;
}

extern "C" uint16_t PLWGetStyle(ZEVBDOCUMENT* document) {
  return document != nullptr ? document->displayStyle : 0;
}

extern "C" void PLWFreeSegTables(ZEVBDOCUMENT* document) {
  if (document != nullptr) ZEVBFreeSegs(document);
}

// The window is closed before the document's tables go. The tag table pointer and both work
// buffers are cleared as they are released, so a later call finds nothing of them to release.
extern "C" void PLWFreeDoc(ZEVBDOCUMENT* document) {
  if (document == nullptr) return;
  GuardEntry<int>(0, [&] {
    CloseDocumentWindow(document);
    return 0;
  });
  if (document->tagTable != nullptr) TAFreeTagTable(document->tagTable);
  document->tagTable = nullptr;
  ZEVBFreeSegs(document);
  Release(document->workBuffers[0]);
  Release(document->workBuffers[1]);
}

// The order matters. The window closes first, and every entry is unlocked while lockHandles still
// exists; only then are the lists released and fileCount set to 0. PLWFreeDoc then finds no
// window, and the sentence result goes back through the engine's freeBuf.
extern "C" void PLWFreeContext(PlwContext* context) {
  if (context == nullptr) return;
  GuardEntry<int>(0, [&] {
    PLWVisualEnd(context);
    for (std::size_t i = 0; i < context->fileCount; ++i) UnlockEntry(context, i);
    ReleaseWorkingFolder(context);
    FreeResults(context);
    FreePool(context);
    Release(context->fileList);
    Release(context->lockHandles);
    Release(context->lockCreated);
    Release(context->commandLine);
    context->fileCount = 0;
    PLWFreeDoc(&context->document);
    if (context->tagTable != nullptr) TAFreeTagTable(context->tagTable);
    if (context->systemTagTable != nullptr) TAFreeTagTable(context->systemTagTable);
    context->tagTable = nullptr;
    context->systemTagTable = nullptr;
    Release(context->tokens);
    if (context->sentenceResult != nullptr) Engine().freeBuf(context->sentenceResult);
    context->sentenceResult = nullptr;
    return 0;
  });
}
