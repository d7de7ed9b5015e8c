// The result of an internal step: a zevdll return code and, on failure, why
// (the system's words for the cause), so that the C entry point can show it.
#pragma once

#include <cstdint>
#include <string>

#include "zev/zevdll.h"

namespace zev::zevdll {

struct [[nodiscard]] Outcome {
  std::uint16_t code = ZEV_NO_ERROR;
  std::string why;

  static Outcome Ok() { return {}; }
  static Outcome Failed(std::uint16_t code, std::string why) { return {code, std::move(why)}; }
  // The code and the system's message for an errno value.
  static Outcome FromErrno(int error);
  bool ok() const { return code == ZEV_NO_ERROR; }
};

// The zevdll code for an errno value.
std::uint16_t CodeFromErrno(int error);

}  // namespace zev::zevdll
