/*
 * Holds the one installed message receiver in a static guarded by a mutex. SendWindowMessage
 * copies the receiver under the lock and calls the copy after releasing it, so a receiver may
 * replace itself or send further messages without deadlock.
 */
#include "zev/platform/window_message.h"

#include <mutex>

namespace zev::platform {
namespace {

std::mutex& ReceiverMutex() {
  static std::mutex mutex;
  return mutex;
}

WindowMessageReceiver& Receiver() {
  static WindowMessageReceiver receiver;
  return receiver;
}

}  // namespace

std::intptr_t SendWindowMessage(void* window, std::uint32_t message, std::uintptr_t first,
                                std::intptr_t second) {
  WindowMessageReceiver receiver;
  {
    std::lock_guard<std::mutex> lock(ReceiverMutex());
    receiver = Receiver();
  }
  return receiver ? receiver(window, message, first, second) : 0;
}

WindowMessageReceiver SetWindowMessageReceiver(WindowMessageReceiver receiver) {
  std::lock_guard<std::mutex> lock(ReceiverMutex());
  WindowMessageReceiver previous = std::move(Receiver());
  Receiver() = std::move(receiver);
  return previous;
}

}  // namespace zev::platform
