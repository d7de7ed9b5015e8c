// Entry points are C functions: no exception may cross them. A failure that
// surfaces as an exception (memory exhausted) becomes the entry point's
// failure result; every resource is released on the way out by its owner.
#pragma once

#include <cstdint>

namespace zev::exits {

template <typename Body>
std::int32_t GuardEntry(std::int32_t onFailure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return onFailure;
  }
}

}  // namespace zev::exits
