// PLWFile: the work order of the analysis mode, done by a worker thread while
// a modal progress dialog shows moving dots and offers Cancel.
#include "progress_dialog.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "analysis_runs.h"
#include "context_files.h"
#include "messages.h"
#include "results_store.h"
#include "zev/exits/entry_guard.h"

using zev::exits::GuardEntry;

namespace zev::plainwise {
namespace {

constexpr uint32_t kTickMilliseconds = 250;
constexpr std::size_t kMostDots = 75;
constexpr std::size_t kTrailingBlanks = 33;
constexpr auto kCancelPause = std::chrono::milliseconds(100);
constexpr uint32_t kMagic = 0x504C5750;  // "PLWP"

std::mutex gPresenterMutex;
PLWPROGRESSPRESENTER gPresenter{};
bool gPresenterInstalled = false;

PLWPROGRESSPRESENTER CurrentPresenter() {
  std::lock_guard<std::mutex> lock(gPresenterMutex);
  return gPresenterInstalled ? gPresenter : OwnProgressPresenter();
}

// Guards the context's progressDialog field and every post to an open
// dialog, so that a post from another thread never reaches a dialog that
// has ended.
std::mutex gOpenMutex;

// One run of the dialog: the face the presenter sees first.
struct ProgressDialog {
  PLWPROGRESS face{};
  uint32_t magic = kMagic;
  PLWPROGRESSPRESENTER presenter{};
  std::thread worker;
  bool open = false;  // between CREATE and the end of `run` (gOpenMutex)
  std::size_t dots = 0;
  bool cancelled = false;

  void Post(uint32_t message, intptr_t value) {
    std::lock_guard<std::mutex> lock(gOpenMutex);
    if (open && presenter.post != nullptr) presenter.post(presenter.context, &face, message, value);
  }
  void SetText(uint16_t control, const char* text) {
    if (presenter.setText != nullptr) presenter.setText(presenter.context, &face, control, text);
  }
  void SetTimer(uint32_t milliseconds) {
    if (presenter.setTimer != nullptr) presenter.setTimer(presenter.context, &face, milliseconds);
  }
};

ProgressDialog* DialogOf(PLWPROGRESS* face) {
  auto* dialog = face != nullptr ? static_cast<ProgressDialog*>(face->library) : nullptr;
  return dialog != nullptr && dialog->magic == kMagic ? dialog : nullptr;
}

// After this, nothing more is posted to the dialog.
void Close(ProgressDialog* dialog) {
  std::lock_guard<std::mutex> lock(gOpenMutex);
  dialog->open = false;
  PlwContext* context = dialog->face.context;
  if (context->progressDialog == &dialog->face) context->progressDialog = nullptr;
}

void Open(ProgressDialog* dialog) {
  std::lock_guard<std::mutex> lock(gOpenMutex);
  dialog->open = true;
  dialog->face.context->progressDialog = &dialog->face;
}

void OnStart(ProgressDialog* dialog) {
  PlwContext* context = dialog->face.context;
  dialog->SetText(PLW_PROGRESS_DOCUMENT, context->documentPath);
  dialog->dots = 0;
  dialog->SetTimer(kTickMilliseconds);
  dialog->worker = std::thread([dialog, context] {
    bool done = GuardEntry<bool>(false, [&] { return RunWorkOrder(context); });
    dialog->Post(PLW_PROGRESS_END, done ? 1 : 0);
  });
}

void OnTimer(ProgressDialog* dialog) {
  PlwContext* context = dialog->face.context;
  dialog->dots = dialog->dots >= kMostDots ? 1 : dialog->dots + 1;
  std::string text(dialog->dots, '.');
  text.append(kTrailingBlanks, ' ');
  SetField(context->textBuffer, text);
  dialog->SetText(PLW_PROGRESS_DOTS, context->textBuffer);
}

void OnCancel(ProgressDialog* dialog) {
  PlwContext* context = dialog->face.context;
  if (dialog->cancelled) return;
  if (Ask(context, kMessageStopAnalysis, ZEV_STYLE_YESNO) != ZEV_ANSWER_YES) return;
  dialog->cancelled = true;
  std::atomic_ref<int32_t>(context->continueWord).store(0);
  // The segmenter stops too, leaving the working folder as it was.
  std::atomic_ref<int32_t>(context->segmenterWord).store(1);
  std::this_thread::sleep_for(kCancelPause);
  dialog->Post(PLW_PROGRESS_END, 0);
}

intptr_t Event(ProgressDialog* dialog, uint32_t message, intptr_t value) {
  switch (message) {
    case PLW_PROGRESS_CREATE:
      Open(dialog);
      dialog->Post(PLW_PROGRESS_START, 0);
      return 1;
    case PLW_PROGRESS_START:
      if (!dialog->worker.joinable()) OnStart(dialog);
      return 0;
    case PLW_PROGRESS_TIMER:
      OnTimer(dialog);
      return 0;
    case PLW_PROGRESS_CANCEL:
      OnCancel(dialog);
      return 0;
    case PLW_PROGRESS_END:
      Close(dialog);
      dialog->SetTimer(0);
      if (dialog->presenter.end != nullptr)
        dialog->presenter.end(dialog->presenter.context, &dialog->face,
                              static_cast<int32_t>(value));
      return 0;
    default:
      return 0;
  }
}

int32_t RunDialog(PlwContext* context) {
  ProgressDialog dialog;
  dialog.face.context = context;
  dialog.face.library = &dialog;
  dialog.presenter = CurrentPresenter();
  std::atomic_ref<int32_t>(context->segmenterWord).store(0);
  int32_t shown =
      dialog.presenter.run != nullptr
          ? dialog.presenter.run(dialog.presenter.context, &dialog.face, context->ownerWindow)
          : -1;
  Close(&dialog);
  // A cancelled worker ends within the engine's time for one sentence; the
  // context is not handed back while it still works on it.
  if (dialog.worker.joinable()) dialog.worker.join();
  if (shown == -1) {
    ShowError(context, kMessageNoProgressDialog);
    return 0;
  }
  // A failed or cancelled work order is no success: its own message said why,
  // and the caller must not go on to read a results file that was not made.
  return shown == 1 ? 1 : 0;
}

}  // namespace

bool RunWorkOrder(PlwContext* context) {
  bool ok = true;
  bool loaded = context->document.segmentCount != 0;
  if ((context->analysisMode & PLW_MODE_SEGMENT) != 0) {
    ok = SegmentWorkingCopy(context);
    if (ok) {
      {
        UnlockedEntry unlocked(context, FindListEntry(context, context->workbenchSegFile));
        UtlCopy(context->workingSegFile, context->workbenchSegFile, 1, 0, ZEV_REPORT);
      }
      PLWFreeSegTables(&context->document);
      ok = loaded = LoadWorkingDocument(context);
    }
  }
  if (ok && (context->analysisMode & PLW_MODE_ENGINE) != 0 && context->stop == 0) {
    // The engine reads the document: load it when nobody did before.
    if (!loaded) ok = LoadWorkingDocument(context);
    ok = ok && RunEngine(context, false) && LoadResults(context, context->currentTriple, false);
  }
  return ok;
}

}  // namespace zev::plainwise

using namespace zev::plainwise;

extern "C" int32_t PLWFile(PlwContext* context) {
  if (context == nullptr) return 0;
  return GuardEntry<int32_t>(0, [&] { return RunDialog(context); });
}

extern "C" intptr_t PLWProgressEvent(PLWPROGRESS* face, uint32_t message, intptr_t value) {
  ProgressDialog* dialog = DialogOf(face);
  if (dialog == nullptr) return 0;
  return GuardEntry<intptr_t>(0, [&] { return Event(dialog, message, value); });
}

extern "C" int32_t PLWProgressCancel(PlwContext* context) {
  if (context == nullptr) return 0;
  std::lock_guard<std::mutex> lock(gOpenMutex);
  ProgressDialog* dialog = DialogOf(context->progressDialog);
  if (dialog == nullptr || !dialog->open || dialog->presenter.post == nullptr) return 0;
  dialog->presenter.post(dialog->presenter.context, &dialog->face, PLW_PROGRESS_CANCEL, 0);
  return 1;
}

extern "C" void PLWSetProgressPresenter(const PLWPROGRESSPRESENTER* presenter) {
  std::lock_guard<std::mutex> lock(gPresenterMutex);
  gPresenterInstalled = presenter != nullptr;
  gPresenter = presenter != nullptr ? *presenter : PLWPROGRESSPRESENTER{};
}
