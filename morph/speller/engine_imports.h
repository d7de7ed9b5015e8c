// The engine's imports, bound by ordinal: Linux has no ordinals, so the
// engine exports each under one fixed name ("EFLNL26W_<ordinal>") and the
// module looks each up once, into a table indexed by ordinal.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "zev/eflnl26w/request_block.h"
#include "zev/platform/library.h"

namespace zev::speller {

struct EngineImports {
  platform::Library library;
  std::array<void*, eflnl26w::kHighestOrdinal + 1> byOrdinal{};

  template <typename Fn>
  Fn At(int ordinal) const {
    return reinterpret_cast<Fn>(byOrdinal[static_cast<std::size_t>(ordinal)]);
  }
  // Import 1: the request block.
  int Request(unsigned char* block) const { return At<EflRequestFn>(1)(block); }

  // Loads the engine library by name and binds every import; nothing, with
  // `error`, when the library or one of its imports is missing.
  static std::unique_ptr<EngineImports> Bind(std::string& error);
};

}  // namespace zev::speller
