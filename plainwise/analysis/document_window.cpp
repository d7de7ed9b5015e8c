// PLWVisualStart and the analysis document window's messages. The window
// itself is the program's: the view receiver makes and draws it, and hands
// its messages to PLWDocumentMessage; the library keeps the document model
// and carries out what the messages ask.
#include <map>
#include <mutex>
#include <string>

#include "analysis_runs.h"
#include "context_files.h"
#include "document_window.h"
#include "zev/exits/entry_guard.h"

using zev::exits::GuardEntry;

namespace zev::plainwise {
namespace {

// This is handed to ZEVBFuncChangeFocusLine each time a window is started.
constexpr uint16_t kFocusLine = 10;
// These are the sizes in bytes of the document's two work buffers, index for index.
constexpr uint32_t kWorkBufferSizes[2] = {8000, 16};
// Process-wide number 2: the window that F1 asks for help.
constexpr uint16_t kHelpWindowId = 2;

// This is process-wide state shared by every document window: the program's view callbacks and the
// context each open window shows, both guarded by the mutex.
struct Views {
  std::mutex mutex;
  PLWVIEWRECEIVER receiver{};
  // The window's user data: the context it shows.
  std::map<ZEVHWND, PlwContext*> contexts;
};

Views& TheViews() {
  static Views views;
  return views;
}

// Receiver hands out a copy, so the callbacks run without the mutex held. A callback that calls
// back into this file would otherwise block on the same non-recursive mutex.
PLWVIEWRECEIVER Receiver() {
  Views& v = TheViews();
  std::lock_guard<std::mutex> lock(v.mutex);
  return v.receiver;
}

// Gives null for a window that was never attached or has already been closed.
PlwContext* ContextOf(ZEVHWND window) {
  Views& v = TheViews();
  std::lock_guard<std::mutex> lock(v.mutex);
  auto it = v.contexts.find(window);
  return it == v.contexts.end() ? nullptr : it->second;
}

void Attach(ZEVHWND window, PlwContext* context) {
  Views& v = TheViews();
  std::lock_guard<std::mutex> lock(v.mutex);
  v.contexts[window] = context;
}

void CloseWindow(PlwContext* context) {
  CloseDocumentWindow(&context->document);
}

// The title is the loaded string, or "Document" when there is no loader or it returns 0. A blank
// and the file name of the document's path follow it.
std::string Title(const PLWVIEWRECEIVER& r, const PlwContext* context) {
  char text[256] = "";
  if (r.loadString == nullptr || r.loadString(r.context, context->resourceModule,
                                              PLW_DOCUMENT_TITLE_STRING, text, sizeof text) == 0)
    SetField(text, "Document");
  return std::string(text) + " " + UtlGetFnameFromPath(context->documentPath);
}

// The display of an analysis document, from the editor's settings.
void PrepareDisplay(ZEVBDOCUMENT* document) {
  document->type = ZEVB_TYPE_ANALYSIS;
  document->displayFlags |= ZEVB_DISPLAY_ANALYSIS;
  ZEVBUSERSETTINGS* settings = ZEVBGetUserSettings();
  if (settings != nullptr) {
    settings->softLineFeeds = 1;
    for (int i = 0; i < 2; ++i) {
      SetField(document->markerTexts[i], settings->markerTexts[i]);
      document->cursorShape[i] = settings->cursorShape[i];
    }
  }
  ZEVBGetColors();
}

// Only missing buffers are allocated, so a restart keeps the ones it already has. On failure, a
// buffer already made stays with the document until PLWFreeDoc releases it.
bool AllocateWorkBuffers(ZEVBDOCUMENT* document) {
  for (int i = 0; i < 2; ++i)
    if (document->workBuffers[i] == nullptr) {
      document->workBuffers[i] = AllocateZeroed<char>(kWorkBufferSizes[i]);
      if (document->workBuffers[i] == nullptr) return false;
    }
  return true;
}

// The engine is set up and the display prepared first. Any earlier window is then closed, so a
// restart does not leave two. The new window is attached before buffers and loading, so a failure
// after that still leaves a window that PLWVisualEnd or PLWFreeDoc closes. The result is false on
// any failure.
bool Start(ZEVHWND owner, PlwContext* context, const PLWVIEWRECEIVER& r) {
  ZEVBInit();
  ZEVBFuncChangeFocusLine(kFocusLine);
  ZEVBDOCUMENT* document = &context->document;
  PrepareDisplay(document);
  // Without a view there is nothing to show the document in.
  if (r.open == nullptr) return false;
  CloseWindow(context);
  ZEVHWND window = r.open(r.context, context, owner, Title(r, context).c_str());
  if (window == nullptr) return false;
  document->window = window;
  Attach(window, context);
  if (!AllocateWorkBuffers(document)) return false;
  ZEVBSoftLFInsert(document);
  if (!LoadWorkingDocument(context)) return false;
  // The read took the file's own values; the display is the analysis one.
  PrepareDisplay(document);
  // The window is set again for the same reason the display is prepared again.
  document->window = window;
  // The cursor goes to segment 1 only when moving to the top of the document worked.
  if (ZEVBFuncTopDoc(document) == ZEV_NO_ERROR) ZEVBGotoSeg(document, 1, 1);
  return true;
}

}  // namespace

// The entry is taken out under the mutex, and the view's close is called after the mutex is
// released. A window not in the map keeps its handle, and the view is not called.
void CloseDocumentWindow(ZEVBDOCUMENT* document) {
  ZEVHWND window = document->window;
  if (window == nullptr) return;
  PlwContext* context = nullptr;
  {
    Views& v = TheViews();
    std::lock_guard<std::mutex> lock(v.mutex);
    auto it = v.contexts.find(window);
    if (it == v.contexts.end()) return;  // not one of the document windows
    context = it->second;
    v.contexts.erase(it);
  }
  document->window = nullptr;
  PLWVIEWRECEIVER r = Receiver();
  if (r.close != nullptr) r.close(r.context, context, window);
}

}  // namespace zev::plainwise

using namespace zev::plainwise;

extern "C" void PLWSetViewReceiver(const PLWVIEWRECEIVER* receiver) {
  Views& v = TheViews();
  std::lock_guard<std::mutex> lock(v.mutex);
  // A null receiver clears every callback, after which nothing is shown.
  v.receiver = receiver != nullptr ? *receiver : PLWVIEWRECEIVER{};
}

// Redraw is switched off around Start and back on even when Start fails. A failure also sets the
// context's stop flag.
extern "C" void PLWVisualStart(ZEVHMODULE, ZEVHWND owner, PlwContext* context) {
  if (context == nullptr) return;
  GuardEntry<int>(0, [&] {
    PLWVIEWRECEIVER r = Receiver();
    if (r.redraw != nullptr) r.redraw(r.context, owner, 0);
    bool ok = Start(owner, context, r);
    if (r.redraw != nullptr) r.redraw(r.context, owner, 1);
    if (!ok) context->stop = 1;
    return 0;
  });
}

extern "C" void PLWVisualEnd(PlwContext* context) {
  if (context == nullptr) return;
  GuardEntry<int>(0, [&] {
    CloseWindow(context);
    return 0;
  });
}

// Messages of a window that shows no context go to ZEVBDispClass, as do messages not listed below.
extern "C" intptr_t PLWDocumentMessage(ZEVHWND window, uint32_t message, uintptr_t first,
                                       intptr_t second) {
  return GuardEntry<intptr_t>(0, [&]() -> intptr_t {
    PlwContext* context = ContextOf(window);
    if (context == nullptr) return ZEVBDispClass(window, message, first, second);
    ZEVBDOCUMENT* document = &context->document;
    PLWVIEWRECEIVER r = Receiver();
    switch (message) {
      case PLW_WM_ACTIVATE:
        if (r.focus != nullptr) r.focus(r.context, window);
        return 0;
      case PLW_WM_MOUSEACTIVATE:
        if (r.focus != nullptr) r.focus(r.context, window);
        return 1;
      case PLW_WM_SETFOCUS:
        // Caret shape 0 is used in insert mode, shape 1 otherwise.
        if (r.caret != nullptr)
          r.caret(r.context, window, 1, document->cursorShape[document->insertMode != 0 ? 0 : 1]);
        return 0;
      case PLW_WM_KILLFOCUS:
        if (r.caret != nullptr) r.caret(r.context, window, 0, 0);
        return 0;
      case PLW_WM_KEYDOWN:
        // Key-downs with the Alt bit in the second parameter are swallowed.
        if ((static_cast<uintptr_t>(second) & PLW_KEY_ALT) != 0) return 0;
        if (first == PLW_VK_F1) {
          // F1 posts the help message to the window whose handle the core services hold under
          // number 2.
          ZEVHWND help = reinterpret_cast<ZEVHWND>(UtlQueryULong(kHelpWindowId));
          if (r.post != nullptr)
            r.post(r.context, help, PLW_DOCUMENT_HELP_MESSAGE, 0, PLW_DOCUMENT_HELP_VALUE);
          return 0;
        }
        return HandlePLWWMChar(window, message, first, second, document);
      case PLW_WM_CHAR:
      case PLW_WM_SYSKEYDOWN:
      case PLW_WM_SYSCHAR:
        return HandlePLWWMChar(window, message, first, second, document);
      case PLW_WM_COMMAND:
        // The command number is the first parameter's low 16 bits.
        return ZEVBGenProcessing(window, document, static_cast<uint16_t>(first & 0xFFFF));
      case PLW_WM_MENUSELECT:
      case PLW_WM_MENUCHAR:
        return r.toOwner != nullptr
                   ? r.toOwner(r.context, context->ownerWindow, message, first, second)
                   : 0;
      case PLW_WM_RBUTTONDOWN:
        // The click's x and y are the second parameter's low and high words, taken as signed.
        if (r.popupMenu != nullptr)
          r.popupMenu(r.context, window, PLW_DOCUMENT_MENU, PLW_DOCUMENT_SUBMENU,
                      static_cast<int16_t>(second & 0xFFFF),
                      static_cast<int16_t>((second >> 16) & 0xFFFF));
        return 0;
      default:
        return ZEVBDispClass(window, message, first, second);
    }
  });
}
