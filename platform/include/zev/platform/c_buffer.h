// Text handed out through a C interface into a caller's buffer of a fixed
// size: cut to the size less one and always terminated.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace zev::platform {

inline void CopyToBuffer(std::string_view text, char* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return;
  std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

}  // namespace zev::platform
