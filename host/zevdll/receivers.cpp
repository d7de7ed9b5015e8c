#include "receivers.h"

#include <mutex>

namespace zev::zevdll {
namespace {

std::mutex gMutex;
ZEVRECEIVERS gReceivers{};

}  // namespace

ZEVRECEIVERS CurrentReceivers() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gReceivers;
}

}  // namespace zev::zevdll

extern "C" void ZevSetReceivers(const ZEVRECEIVERS* receivers) {
  std::lock_guard<std::mutex> lock(zev::zevdll::gMutex);
  zev::zevdll::gReceivers = receivers != nullptr ? *receivers : ZEVRECEIVERS{};
}

extern "C" void UtlDispatch(void) {
  ZEVRECEIVERS r = zev::zevdll::CurrentReceivers();
  if (r.dispatch != nullptr) r.dispatch(r.context);
}
