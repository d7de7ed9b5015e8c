// Window messages sent to a window the host named (a progress window). There
// is no window system: the program that loaded the components installs a
// receiver and decides what a message means to it; without one a message is
// answered with 0.
#pragma once

#include <cstdint>
#include <functional>

#include "zev/platform/api.h"

namespace zev::platform {

// The progress message of the host: the first parameter is the percentage.
inline constexpr std::uint32_t kProgressMessage = 2120;

using WindowMessageReceiver = std::function<std::intptr_t(
    void* window, std::uint32_t message, std::uintptr_t first, std::intptr_t second)>;

// Sends a message to `window` through the installed receiver.
ZEV_PLATFORM_API std::intptr_t SendWindowMessage(void* window, std::uint32_t message,
                                                 std::uintptr_t first, std::intptr_t second);

// Installs a receiver (an empty one removes it) and returns the one it
// replaces, so that a scope can put it back.
ZEV_PLATFORM_API WindowMessageReceiver SetWindowMessageReceiver(WindowMessageReceiver receiver);

}  // namespace zev::platform
