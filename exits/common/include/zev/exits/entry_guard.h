// Entry points are C functions: no exception may cross them. A failure that
// surfaces as an exception (memory exhausted) becomes the entry point's
// failure result; every resource is released on the way out by its owner.
#pragma once

namespace zev::exits {

template <typename Result, typename Body>
Result GuardEntry(Result onFailure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return onFailure;
  }
}

}  // namespace zev::exits
