// The host's handler windows and the start-up calls of a windowed program.
// The handlers' work (folder lists, properties, tag tables) is done by the
// calls of this library itself, so a handler here is a registered name that
// answers every message with 0; other windows belong to the program.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "lifecycle.h"
#include "receivers.h"
#include "zev/exits/entry_guard.h"
#include "zev/platform/c_buffer.h"
#include "zev/platform/library.h"
#include "zev/platform/text_case.h"
#include "zev/zevdll.h"

using zev::exits::GuardEntry;

namespace zev::zevdll {
namespace {

// Class names, matched without regard to case, that WinCreateWindow creates here instead of
// handing to the program.
constexpr const char* kHandlerClasses[] = {
    "ZevObjectManager",  "ZevPropertyHandler", "ZevGenericHandler", "ZevGenericList",
    "ZevGenericProcess", "ZevDocumentHandler", "ZevAnalysisHandler"};

constexpr uint16_t kGenericHandlerDataSize = 6;

struct HandlerWindow {
  std::string className;
  ZEVHANDLERCALLBACK callback = nullptr;  // of a generic handler
};

// One registry per process, guarded by `mutex`: windows and modules are owned here and keyed by
// their own addresses, which become the handles given out.
struct Registry {
  std::mutex mutex;
  std::map<ZEVHWND, std::unique_ptr<HandlerWindow>> windows;
  ZEVHWND objectManager = nullptr;
  std::map<ZEVHMODULE, std::unique_ptr<platform::Library>> modules;
};

// A function-local static, made on first use; its initialization is thread-safe since C++11.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

bool IsHandlerClass(const char* name) {
  for (const char* c : kHandlerClasses)
    if (platform::EqualsNoCase(c, name)) return true;
  return false;
}

// Returns null, registering nothing, when a generic handler's create data is missing or too small.
// The first ZevObjectManager becomes the one ZevQueryObjectManager answers; later ones are
// registered but not answered.
ZEVHWND CreateHandler(const char* className, const void* createData) {
  auto window = std::make_unique<HandlerWindow>();
  window->className = className;
  if (platform::EqualsNoCase(className, "ZevGenericHandler")) {
    // A packed 16-bit size, then the callback's address.
    uint16_t size = 0;
    if (createData == nullptr) return nullptr;
    std::memcpy(&size, createData, sizeof size);
    // Callers written for the host put 6 there (a 32-bit address); the
    // callback that follows is a whole pointer either way.
    if (size < kGenericHandlerDataSize) return nullptr;
    // Copied byte by byte from offset 2, because a pointer behind a 16-bit field is not aligned.
    std::memcpy(&window->callback, static_cast<const char*>(createData) + 2,
                sizeof window->callback);
  }
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto handle = reinterpret_cast<ZEVHWND>(window.get());
  if (platform::EqualsNoCase(className, "ZevObjectManager") && r.objectManager == nullptr)
    r.objectManager = handle;
  r.windows.emplace(handle, std::move(window));
  return handle;
}

}  // namespace

// Clears windows, the object manager and modules under the lock; handles given out before then are
// no longer found, and the Library objects are destroyed.
void ForgetWindowsAndModules() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.windows.clear();
  r.objectManager = nullptr;
  r.modules.clear();
}

}  // namespace zev::zevdll

using namespace zev;
using namespace zev::zevdll;

extern "C" ZEVHWND WinCreateWindow(ZEVHWND parent, const char* className, const char* title,
                                   uint32_t style, int32_t, int32_t, int32_t, int32_t,
                                   ZEVHWND owner, ZEVHWND, uint32_t id, const void* createData,
                                   const void*) {
  // A null class name is refused before GuardEntry; the position and size arguments and the last
  // pointer are ignored.
  if (className == nullptr) return nullptr;
  return GuardEntry<ZEVHWND>(nullptr, [&]() -> ZEVHWND {
    if (IsHandlerClass(className)) return CreateHandler(className, createData);
    // Other classes go to the program's receivers; without a createWindow receiver no window is
    // made.
    ZEVRECEIVERS r = CurrentReceivers();
    if (r.createWindow == nullptr) return nullptr;
    return r.createWindow(r.context, parent, className, title, style, owner, id, createData);
  });
}

extern "C" ZEVHWND ZevQueryObjectManager(void) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.objectManager;
}

// Each window procedure defined by this macro answers every message with 0.
#define ZEV_HANDLER_WINDOW(name)                                     \
  extern "C" intptr_t name(ZEVHWND, uint32_t, uintptr_t, intptr_t) { \
    return 0;                                                        \
  }
ZEV_HANDLER_WINDOW(OBJECTMANAGERWP)
ZEV_HANDLER_WINDOW(PROPERTYHANDLERWP)
ZEV_HANDLER_WINDOW(GENERICLISTWP)
ZEV_HANDLER_WINDOW(GENERICPROCESSWP)
ZEV_HANDLER_WINDOW(DOCUMENTHANDLERWP)
ZEV_HANDLER_WINDOW(ANALYSISHANDLERWP)

// A generic handler hands its messages to the callback it was created with.
extern "C" intptr_t GENERICHANDLERWP(ZEVHWND window, uint32_t message, uintptr_t first,
                                     intptr_t second) {
  // The callback is read under the lock but called after it is released, so it may call back into
  // the registry, say to create a window, without blocking on the non-recursive mutex. An unknown
  // window, or one without a callback, gets 0.
  ZEVHANDLERCALLBACK callback = nullptr;
  {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.windows.find(window);
    if (it != r.windows.end()) callback = it->second->callback;
  }
  if (callback == nullptr) return 0;
  // The window is passed as both window arguments.
  return callback(window, window, message, first, second);
}

#define ZEV_HANDLER_CALLBACK(name)                                          \
  extern "C" intptr_t name(void*, ZEVHWND, uint32_t, uintptr_t, intptr_t) { \
    return 0;                                                               \
  }
ZEV_HANDLER_CALLBACK(FolderListHandlerCallBack)
ZEV_HANDLER_CALLBACK(FolderHandlerCallBack)
ZEV_HANDLER_CALLBACK(TagListHandlerCallBack)
ZEV_HANDLER_CALLBACK(MemListHandlerCallBack)

extern "C" uint16_t DosLoadModule(char* failedName, uint32_t failedSize, const char* name,
                                  ZEVHMODULE* module) {
  // `*module` is cleared before the work so a failure leaves no stale handle; on a failed load the
  // name is copied into `failedName`, bounded by `failedSize`.
  if (module == nullptr || name == nullptr) return ZEV_ERROR_INVALID_PARAMETER;
  *module = nullptr;
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint16_t {
    auto library = std::make_unique<zev::platform::Library>(zev::platform::Library::Load(name));
    if (!*library) {
      zev::platform::CopyToBuffer(name, failedName, failedSize);
      return ZEV_ERROR_FILE_NOT_FOUND;
    }
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The handle is the Library object's address; it is found until ForgetWindowsAndModules.
    auto handle = reinterpret_cast<ZEVHMODULE>(library.get());
    r.modules.emplace(handle, std::move(library));
    *module = handle;
    return ZEV_NO_ERROR;
  });
}

// This and the next two calls answer success without doing anything.
extern "C" uint16_t QDAMInit(void) {
  return ZEV_NO_ERROR;
}

extern "C" uint16_t UtlRegisterZevHelp(ZEVHMODULE) {
  return ZEV_NO_ERROR;
}

extern "C" uint16_t ZORSetFontCharacteristics(void) {
  return ZEV_NO_ERROR;
}

// Answers 1 without registering anything.
extern "C" int32_t RegisterProgressControl(ZEVHMODULE) {
  return 1;
}
